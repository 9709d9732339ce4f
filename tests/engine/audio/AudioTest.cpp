// Audio's sound table and its backends: names checked before any file is touched, one
// number per sound, the recorder's view of plays and music, and a backend change that
// keeps what was loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"

namespace {

using eng::Audio;

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::Reset();
        eng::Log::SetConsole(false);
    }
    void TearDown() override {
        Audio::Reset();
        eng::Log::SetConsole(true);
    }
};

TEST_F(AudioTest, UnsafeNamesLoadNothingAndPlayNothing) {
    eng::RecordingAudio& r = Audio::UseRecordingBackend();
    for (const char* name : {"../secret", "a/b", "", "x.ogg", "sounds\\x"}) {
        EXPECT_EQ(Audio::Load(name), eng::kNoSound) << name;
        EXPECT_EQ(Audio::Play(Audio::Load(name)), 0u) << name;
        Audio::PlayMusic(name);
        EXPECT_EQ(Audio::Music(), "") << name;
    }
    EXPECT_TRUE(r.names.empty());
    EXPECT_TRUE(r.played.empty());
}

TEST_F(AudioTest, ASoundHasOneNumberAndTheRecorderSeesEachPlay) {
    eng::RecordingAudio& r = Audio::UseRecordingBackend();
    const eng::SoundId a = Audio::Load("Button", 2);
    EXPECT_EQ(Audio::Load("Button", 2), a);
    EXPECT_NE(Audio::Load("Gem"), a);
    EXPECT_NE(Audio::Play(a, 0.5f, 1.25f), 0u);
    Audio::PlayMusic("MusicRace");
    Audio::PlayMusic("MusicRace");  // already playing: goes on as it is
    ASSERT_EQ(r.played.size(), 2u);
    EXPECT_EQ(r.played[0].name, "Button");
    EXPECT_FLOAT_EQ(r.played[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(r.played[0].pitch, 1.25f);
    EXPECT_TRUE(r.played[1].music);
    EXPECT_EQ(Audio::Music(), "MusicRace");
    // Not-a-number volume or pitch plays at the defaults.
    Audio::Play(a, NAN, INFINITY);
    EXPECT_FLOAT_EQ(r.played.back().volume, 1.0f);
    EXPECT_FLOAT_EQ(r.played.back().pitch, 1.0f);
}

TEST_F(AudioTest, ANewBackendGetsTheLoadedSoundsAndTheMusic) {
    Audio::UseRecordingBackend();
    const eng::SoundId a = Audio::Load("Button");
    Audio::PlayMusic("MusicScreens");
    eng::RecordingAudio& next = Audio::UseRecordingBackend();
    ASSERT_GT(next.names.size(), static_cast<std::size_t>(a));
    EXPECT_EQ(next.names[static_cast<std::size_t>(a)], "Button");
    EXPECT_EQ(next.music, "MusicScreens");
}

// The shipped sounds through the real device backend (SDL's dummy driver in the tests):
// every file decodes at the mixer's rate, and the music streams.
TEST_F(AudioTest, EveryShippedSoundDecodesOnTheDevice) {
    if (!Audio::OpenDevice()) GTEST_SKIP() << "no SDL audio driver here";
    EXPECT_STREQ(Audio::Backend().Name(), "SDL");
    int files = 0;
    for (const auto& f : std::filesystem::directory_iterator(eng::Assets::Root() + "/sounds")) {
        if (f.path().extension() != ".ogg") continue;
        const std::string name = f.path().stem().string();
        if (name.rfind("Music", 0) == 0) continue;
        ++files;
        EXPECT_NE(Audio::Play(Audio::Load(name)), 0u) << name;
    }
    EXPECT_GT(files, 20);
    EXPECT_EQ(Audio::Play(Audio::Load("NoSuchSound")), 0u);
    Audio::PlayMusic("MusicRace");
    EXPECT_EQ(Audio::Music(), "MusicRace");
    Audio::PlayMusic("MusicScreens");
    EXPECT_EQ(Audio::Music(), "MusicScreens");
    Audio::PlayMusic("NoSuchMusic");
    EXPECT_EQ(Audio::Music(), "");
}

}  // namespace

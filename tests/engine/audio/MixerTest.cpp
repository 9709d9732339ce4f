// The software mixer: voice limits, pitch, loops, stale handles, ducking and the limiter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/Mixer.h"

namespace {

using eng::AudioClip;
using eng::Mixer;

// With the same value in each sample, the mixed level depends on gain alone and not on how far a
// voice has played.
AudioClip Constant(int frames, float value, int channels = 1) {
    AudioClip c;
    c.channels = channels;
    c.samples.assign(static_cast<std::size_t>(frames * channels), value);
    return c;
}

// Frames mixed until the voice ends (at most limit).
int FramesUntilSilent(Mixer& m, eng::VoiceId v, int limit) {
    // Room for one stereo frame. Mixing a frame at a time makes the count exact, and a result
    // equal to limit normally means the voice is still going.
    std::vector<float> out(2);
    for (int i = 0; i < limit; ++i) {
        if (!m.IsSounding(v)) return i;
        m.Mix(out.data(), 1);
    }
    return limit;
}

TEST(Mixer, ABurstOfOneSoundKeepsToItsVoiceLimitAndTheOldestGivesWay) {
    Mixer m;
    const AudioClip gem = Constant(44100, 0.1f);
    std::vector<eng::VoiceId> voices;
    // After the clip come the sound's number, volume, pitch, loop flag and voice limit. Nothing is
    // mixed in between, so "oldest" means the order of the starts: with a limit of 4, the first
    // six of ten give way.
    for (int i = 0; i < 10; ++i) voices.push_back(m.Start(&gem, 7, 1, 1, false, 4));
    EXPECT_EQ(m.Sounding(7), 4);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(m.IsSounding(voices[i])) << i;
    for (int i = 6; i < 10; ++i) EXPECT_TRUE(m.IsSounding(voices[i])) << i;
    // Another sound is not limited by this one's count.
    const eng::VoiceId other = m.Start(&gem, 8, 1, 1, false, 1);
    EXPECT_TRUE(m.IsSounding(other));
    EXPECT_EQ(m.Sounding(7), 4);
    m.StopSound(7);
    EXPECT_EQ(m.Sounding(7), 0);
    EXPECT_TRUE(m.IsSounding(other));
}

TEST(Mixer, EveryVoiceBusyTheOldestOfAllGivesWay) {
    Mixer m;
    const AudioClip c = Constant(1000, 0.01f);
    const eng::VoiceId first = m.Start(&c, 0, 1, 1, false, 0);
    // Each voice gets its own sound number, so no per-sound limit comes into play and the extra
    // start has to take the slot of the oldest voice overall.
    for (int i = 1; i < Mixer::kVoices; ++i) m.Start(&c, i, 1, 1, false, 0);
    const eng::VoiceId extra = m.Start(&c, 99, 1, 1, false, 0);
    EXPECT_FALSE(m.IsSounding(first));
    EXPECT_TRUE(m.IsSounding(extra));
    // The old handle names a reused slot: stopping it leaves the new voice alone.
    m.Stop(first);
    EXPECT_TRUE(m.IsSounding(extra));
}

TEST(Mixer, PitchSetsTheSpeedAndLoopsGoOnUntilStopped) {
    struct Case {
        float pitch;
        int frames;
    };
    for (const Case c : {Case{1.0f, 1000}, Case{2.0f, 500}, Case{0.5f, 2000}}) {
        Mixer m;
        const AudioClip clip = Constant(1000, 0.1f);
        const eng::VoiceId v = m.Start(&clip, 0, 1, c.pitch, false, 1);
        // A voice lasts the clip's frames divided by the pitch: 1000 / 2 is 500 and 1000 / 0.5 is
        // 2000. The tolerance allows for the rounding at the clip's end.
        EXPECT_NEAR(FramesUntilSilent(m, v, 5000), c.frames, 2) << c.pitch;
    }
    Mixer m;
    const AudioClip clip = Constant(100, 0.1f);
    const eng::VoiceId loop = m.Start(&clip, 0, 1, 1, true, 1);
    // Played once, the clip would end after 100 frames. Reaching the limit means it went round
    // some 50 times.
    EXPECT_EQ(FramesUntilSilent(m, loop, 5000), 5000);
    m.Stop(loop);
    EXPECT_FALSE(m.IsSounding(loop));
    // A pitch that is no speed starts nothing.
    EXPECT_EQ(m.Start(&clip, 0, 1, 0.0f, false, 1), 0u);
    EXPECT_EQ(m.Start(&clip, 0, 1, NAN, false, 1), 0u);
}

TEST(Mixer, MonoGoesToBothSidesAtItsVolume) {
    Mixer m;
    const AudioClip clip = Constant(64, 0.5f);
    m.Start(&clip, 0, 0.5f, 1, false, 1);
    std::vector<float> out(2 * 32);
    m.Mix(out.data(), 32);
    // Sample 0.5 times volume 0.5. The 32 frames lie within the 64 of the clip, so no silence gets
    // into the buffer.
    for (float v : out) EXPECT_NEAR(v, 0.25f, 1e-6f);
}

class SteadyMusic final : public eng::MusicStream {
public:
    // Two floats a frame, left and right, and it never runs out, so a change in the output can
    // only come from the mixer.
    void Read(float* out, int frames) override { std::fill(out, out + 2 * frames, 0.5f); }
};

TEST(Mixer, MusicDucksUnderAStingerAndComesBack) {
    Mixer m;
    SteadyMusic music;
    m.SetMusic(&music);
    std::vector<float> out(2 * 4410);
    m.Mix(out.data(), 4410);
    EXPECT_NEAR(out.back(), 0.5f, 1e-6f);
    // The gain comes first, then the seconds it holds: 0.5 * 0.25 gives the 0.125 below. The tests
    // read the last sample of a block, where the ramp has ended.
    m.Duck(0.25f, 0.5f);
    m.Mix(out.data(), 4410);  // 0.1 s: ramped down
    EXPECT_NEAR(out.back(), 0.125f, 1e-4f);
    // With the block before, this makes 0.7 s since the duck began, which leaves 0.2 s for the
    // ramp back up.
    for (int i = 0; i < 6; ++i) m.Mix(out.data(), 4410);  // past the half second
    EXPECT_NEAR(out.back(), 0.5f, 1e-4f);
}

TEST(Mixer, TheSumNeverPassesFullScale) {
    Mixer m;
    const AudioClip loud = Constant(44100, 0.9f);
    // Different sound numbers keep the limit of 1 from cutting voices. Sixteen at 0.9 would add up
    // to 14.4, far over full scale.
    for (int i = 0; i < 16; ++i) m.Start(&loud, i, 1, 1, false, 1);
    std::vector<float> out(2 * 1024);
    for (int b = 0; b < 4; ++b) {
        m.Mix(out.data(), 1024);
        for (float v : out) ASSERT_LE(std::fabs(v), 1.0f);
    }
    // The clips outlast the 4096 frames mixed here, so the last sample is still under full load.
    EXPECT_GT(out.back(), 0.9f) << "limited, not silenced";
}

}  // namespace

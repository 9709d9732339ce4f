// The player's settings in the progress store: on for a new player, kept across a close
// and reopen of the store file, a damaged value read as on, and the change event.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/PlayerSettings.h"
#include "tests/game/GameTestEnv.h"

namespace {

class PlayerSettingsTest : public gametest::GameTest {};

TEST_F(PlayerSettingsTest, SettingsStartOnAndSurviveAStoreReopen) {
    const std::string file = (_root / "progress.db").string();
    ASSERT_TRUE(Prefs::Open(file));
    PlayerSettings::Init();
    EXPECT_EQ(PlayerSettings::Current(), (SoundSettings{true, true, true}));
    // Init leaves the store untouched for a new player: a missing key is read as on, and a key
    // appears once its setting is changed.
    EXPECT_FALSE(Prefs::HasKey(PlayerSettings::KeySoundOn)) << "nothing written unasked";
    PlayerSettings::SetSoundOn(false);
    PlayerSettings::SetVibrationOn(false);
    Prefs::Close();

    // Clears the values held in memory, so what the next Init reports must come from the file.
    PlayerSettings::Reset();
    ASSERT_TRUE(Prefs::Open(file));
    PlayerSettings::Init();
    // The fields stand in the order sound, music, vibration; music was never set and stays on.
    EXPECT_EQ(PlayerSettings::Current(), (SoundSettings{false, true, false}));
    PlayerSettings::SetVibrationOn(true);
    Prefs::Close();
    PlayerSettings::Reset();
    ASSERT_TRUE(Prefs::Open(file));
    PlayerSettings::Init();
    EXPECT_EQ(PlayerSettings::Current(), (SoundSettings{false, true, true}));
    Prefs::Close();
}

// Only a stored 0 turns a setting off. Values such as 2 or -1 count as on and log an error naming
// the key, while 0 and 1 load silently.
TEST_F(PlayerSettingsTest, AStoredValueOtherThanZeroOrOneIsReadAsOnWithALine) {
    const struct {
        int stored;
        bool on;
        bool line;
    } cases[] = {{0, false, false}, {1, true, false}, {2, true, true}, {-1, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Prefs::OpenInMemory();
        PlayerSettings::Reset();
        Prefs::SetInt(PlayerSettings::KeyMusicOn, c.stored);
        LogCapture log;
        PlayerSettings::Init();
        EXPECT_EQ(PlayerSettings::MusicOn(), c.on);
        EXPECT_EQ(log.HasError("\"MusicOn\""), c.line);
    }
}

TEST_F(PlayerSettingsTest, AChangeIsStoredBeforeItsEventAndTheSameValueRaisesNothing) {
    Prefs::OpenInMemory();
    PlayerSettings::Init();
    std::vector<SoundSettings> heard;
    std::vector<int> stored;
    PlayerSettings::SettingsChanged.Add(this, 0, [&](SoundSettings s) {
        heard.push_back(s);
        // Reads the store from inside the event, which shows that the write came first; -1 would
        // mean that the key was not there yet.
        stored.push_back(Prefs::GetInt(PlayerSettings::KeyMusicOn, -1));
    });
    PlayerSettings::SetMusicOn(false);
    PlayerSettings::SetMusicOn(false);
    PlayerSettings::SetMusicOn(true);
    // Three calls give two events, because the second call repeats the value false.
    EXPECT_EQ(heard, (std::vector<SoundSettings>{{true, false, true}, {true, true, true}}));
    EXPECT_EQ(stored, (std::vector<int>{0, 1}));
}

}  // namespace

/*
 * Runs the static PlayerData state against a small level catalogue and the Prefs store, and checks
 * what is loaded, repaired, announced and saved. A typical test writes the catalogue first,
 * because the list sizes and the replay index decide which level indices are valid. It then seeds
 * Prefs, calls Init to load, and compares the getters with what the store now holds. PlayerData
 * and Prefs are shared by all code in the process, so tests that seed the store again call Reset
 * before the next Init.
 */
#include "game/core/PlayerData.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/game/LevelFixture.h"

namespace {

// One save writes all seven keys together, so tests walk this list to see that either all or none
// are present. A new stored field has to be added here too, or those checks pass without looking
// at it.
const char* const kAllKeys[] = {
    PlayerData::KeyCurrentLevel,        PlayerData::KeyCurrentLevelIndexGenerator,
    PlayerData::KeyCountСrystals,       PlayerData::KeySneakerSelected,
    PlayerData::KeySkinSelected,        PlayerData::KeyBonusLevelIndexGenerated,
    PlayerData::KeyAnalyticsLevelIndex,
};

class PlayerDataTest : public gametest::GameTest {
protected:
    /// A catalogue of `normal` Easy levels and `bonus` bonus levels with a replay index.
    void Catalogue(int normal, int bonus, int replay) {
        // A single one-platform lane is enough, as these tests depend on how many levels are
        // listed and not on what is in them.
        const std::string kLevel = gametest::LevelJson({gametest::Lane("Player", 1)});
        std::string easy, bonuses;
        for (int i = 0; i < normal; ++i) {
            Put("levels", "N" + std::to_string(i), kLevel);
            // The comma goes before each name but the first, so three levels give "N0","N1","N2"
            // and zero levels give an empty, still valid, JSON array.
            easy += (i ? "," : "") + ("\"N" + std::to_string(i) + "\"");
        }
        for (int i = 0; i < bonus; ++i) {
            Put("levels", "B" + std::to_string(i), kLevel);
            bonuses += (i ? "," : "") + ("\"B" + std::to_string(i) + "\"");
        }
        Put("configs", "LevelStorage",
            R"({"_levelConfig":[{"LevelComplexity":"Easy","Levels":[)" + easy +
                R"(]}],"_bonusLevels":[)" + bonuses + R"(],"_levelIndexRegenerated":)" +
                std::to_string(replay) + "}");
        // A test may call this again with the same asset names and other sizes. Both caches are
        // dropped so that the next read sees the new catalogue and not the lists of the previous
        // one.
        eng::Assets::ClearCache();
        LevelCasher::Reset();
    }
};

// Stored progress is looked up by the exact bytes of these names. Changing one, even the leading
// space of the bonus key, would leave a player's saved value unread under the old name.
TEST_F(PlayerDataTest, KeysAreSpelledAsStoredProgressExpects) {
    // A hex escape runs on for as long as hex digits follow; it ends after A1 here because "r" is
    // not one.
    EXPECT_STREQ(PlayerData::KeyCountСrystals, "\xD0\xA1rystal");  // Cyrillic Es, then Latin
    EXPECT_EQ(std::strlen(PlayerData::KeyCountСrystals), 8u);      // 7 characters, 8 bytes
    EXPECT_STREQ(PlayerData::KeyBonusLevelIndexGenerated, " BonusLevelIndexGenerated");
}

TEST_F(PlayerDataTest, FirstStartGivesDefaultsAndWritesEveryKey) {
    Catalogue(3, 2, 1);
    // The analytics index is 0 until Init has run and starts at 1 afterwards, which tells the
    // unloaded state from a new player's.
    EXPECT_EQ(PlayerData::AnalyticsLevelIndex(), 0);  // before loading
    PlayerData::Init();
    EXPECT_EQ(PlayerData::CurrentLevel(), 1);
    EXPECT_EQ(PlayerData::CurrentLevelIndexGenerator(), 0);
    EXPECT_EQ(PlayerData::CountСrystals(), 0);
    EXPECT_EQ(PlayerData::SneakerSelected(), RewardKey::Boots1);
    EXPECT_EQ(PlayerData::SkinSelected(), RewardKey::SkinNone);
    EXPECT_EQ(PlayerData::BonusLevelIndexGenerated(), 0);
    EXPECT_EQ(PlayerData::AnalyticsLevelIndex(), 1);
    for (const char* key : kAllKeys) EXPECT_TRUE(Prefs::HasKey(key)) << '"' << key << '"';
    EXPECT_EQ(Prefs::GetInt(PlayerData::KeyAnalyticsLevelIndex), 1);
    // Reward keys are stored as their numbers, so this pins SkinNone to 12. Renumbering the enum
    // would change the meaning of values already saved.
    EXPECT_EQ(Prefs::GetInt(PlayerData::KeySkinSelected), 12);
}

TEST_F(PlayerDataTest, InitAnnouncesLoadedValuesInOrder) {
    Catalogue(3, 2, 1);
    Prefs::SetInt("SneakerSelected", 5);
    Prefs::SetInt("levelIndex", 7);
    Prefs::SetInt("\xD0\xA1rystal", 40);
    Prefs::SetInt("SkinSelected", 13);
    // All four listeners append to one list, which makes the order between different events
    // visible as well as their values. Level 7 is announced unchanged although the catalogue has
    // three levels: the level number is not bounded by the list.
    std::vector<std::string> seen;
    PlayerData::SneakerSelectedChanged.Add(
        this, 1, [&](RewardKey k) { seen.push_back("sneaker " + std::to_string(int(k))); });
    PlayerData::CurrentLevelChanged.Add(
        this, 2, [&](int v) { seen.push_back("level " + std::to_string(v)); });
    PlayerData::CountСrystalsChanged.Add(
        this, 3, [&](int v) { seen.push_back("crystals " + std::to_string(v)); });
    PlayerData::SkinSelectedChanged.Add(
        this, 4, [&](RewardKey k) { seen.push_back("skin " + std::to_string(int(k))); });
    PlayerData::Init();
    EXPECT_EQ(seen, (std::vector<std::string>{"sneaker 5", "level 7", "crystals 40", "skin 13"}));
}

TEST_F(PlayerDataTest, CrystalsAreFoundOnlyUnderTheCyrillicKey) {
    Catalogue(3, 2, 1);
    Prefs::SetInt("Crystal", 50);  // Latin C: another key
    PlayerData::Init();
    EXPECT_EQ(PlayerData::CountСrystals(), 0);
    PlayerData::Reset();
    Prefs::SetInt("\xD0\xA1rystal", 50);
    PlayerData::Init();
    EXPECT_EQ(PlayerData::CountСrystals(), 50);
}

// An index at or past the end of the list becomes the replay index, not a remainder: with 20
// levels and replay 3, setting 25 stores 3 and not 5. If the replay index is itself outside the
// list, as 25 is, the result is 0.
TEST_F(PlayerDataTest, GeneratorIndexWrapsToTheReplayIndex) {
    struct Case {
        int levels, replay, set, stored;
    } cases[] = {
        {20, 3, 19, 19}, {20, 3, 20, 3},   {20, 3, 25, 3},
        {20, 25, 20, 0}, {20, 19, 20, 19}, {20, 3, -1, -1},  // negatives are left alone
    };
    for (const Case& c : cases) {
        // The catalogue is rebuilt before Init and the setter, since both the list size and the
        // replay index change between cases.
        Catalogue(c.levels, 1, c.replay);
        PlayerData::Init();
        PlayerData::SetCurrentLevelIndexGenerator(c.set);
        EXPECT_EQ(PlayerData::CurrentLevelIndexGenerator(), c.stored) << c.replay << " " << c.set;
        EXPECT_EQ(Prefs::GetInt(PlayerData::KeyCurrentLevelIndexGenerator), c.stored);
    }
}

// Loading applies the setter's rule for the generator: 9 is past four levels, so it becomes the
// replay index 1. The bonus index has no replay value and falls back to 0.
TEST_F(PlayerDataTest, StoredIndicesBeyondShortenedListsAreCorrectedAtStart) {
    Catalogue(4, 2, 1);
    Prefs::SetInt("indexGenerator", 9);
    Prefs::SetInt(" BonusLevelIndexGenerated", 5);
    PlayerData::Init();
    EXPECT_EQ(PlayerData::CurrentLevelIndexGenerator(), 1);
    EXPECT_EQ(PlayerData::BonusLevelIndexGenerated(), 0);
    EXPECT_EQ(Prefs::GetInt("indexGenerator"), 1);  // written back at once
    EXPECT_EQ(Prefs::GetInt(" BonusLevelIndexGenerated"), 0);
}

// Loading is stricter than the setter, which keeps a negative index as given. A negative one found
// in the store becomes 0, the start of the list, and not the replay index, which is 1 here.
TEST_F(PlayerDataTest, AStoredNegativeGeneratorIndexStartsTheListAgain) {
    Catalogue(4, 2, 1);
    for (int stored : {-1, -7, INT32_MIN}) {
        PlayerData::Reset();
        Prefs::SetInt("indexGenerator", stored);
        PlayerData::Init();
        EXPECT_EQ(PlayerData::CurrentLevelIndexGenerator(), 0) << stored;
        // The default of -99 keeps a missing key from passing as a repaired 0.
        EXPECT_EQ(Prefs::GetInt("indexGenerator", -99), 0) << "repaired in the store";
    }
}

// Hand-edited counts come back into range at the start, each with one line naming its key,
// and the store holds the corrected value.
TEST_F(PlayerDataTest, StoredCountsOutOfRangeAreClampedOnLoadWithALineNamingTheKey) {
    Catalogue(4, 2, 1);
    struct Case {
        const char* key;
        int stored, loaded;
        // A plain function pointer: lambdas without captures convert to it, so the two enum
        // getters can sit in the table beside the int ones.
        int (*get)();
    };
    // Each row gives a key, a bad stored value, the value expected after loading and the getter to
    // read it. Sneakers accept 3 to 11 and skins 12 to 15, so 13 is refused as a sneaker and 5 as
    // a skin although both are valid reward numbers; each field falls back to its own default.
    const Case cases[] = {
        {PlayerData::KeyCountСrystals, -1000, 0, &PlayerData::CountСrystals},
        {PlayerData::KeyCountСrystals, INT32_MIN, 0, &PlayerData::CountСrystals},
        {PlayerData::KeyCurrentLevel, 0, 1, &PlayerData::CurrentLevel},
        {PlayerData::KeyCurrentLevel, -40, 1, &PlayerData::CurrentLevel},
        {PlayerData::KeyAnalyticsLevelIndex, -5, 1, &PlayerData::AnalyticsLevelIndex},
        {PlayerData::KeyCurrentLevelIndexGenerator, -7, 0, &PlayerData::CurrentLevelIndexGenerator},
        {PlayerData::KeyBonusLevelIndexGenerated, 5, 0, &PlayerData::BonusLevelIndexGenerated},
        {PlayerData::KeyBonusLevelIndexGenerated, -1, 0, &PlayerData::BonusLevelIndexGenerated},
        {PlayerData::KeySneakerSelected, 99, 3, [] { return int(PlayerData::SneakerSelected()); }},
        {PlayerData::KeySneakerSelected, 13, 3, [] { return int(PlayerData::SneakerSelected()); }},
        {PlayerData::KeySkinSelected, -4, 12, [] { return int(PlayerData::SkinSelected()); }},
        {PlayerData::KeySkinSelected, 5, 12, [] { return int(PlayerData::SkinSelected()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        PlayerData::Reset();
        // With the store emptied, the seeded key is the only bad value, which is what allows the
        // count of exactly one error below.
        Prefs::DeleteAll();
        Prefs::SetInt(c.key, c.stored);
        LogCapture log;
        PlayerData::Init();
        EXPECT_EQ(c.get(), c.loaded);
        EXPECT_EQ(Prefs::GetInt(c.key, -99), c.loaded) << "written back at once";
        // The two counts work together: there is one error in total, and that same line holds the
        // quoted key followed by the rejected value, such as "levelIndex" -40.
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 1) << ::testing::PrintToString(log.Errors());
        EXPECT_EQ(log.Count(eng::LogLevel::Error,
                            "\"" + std::string(c.key) + "\" " + std::to_string(c.stored)),
                  1);
    }
    // In range, nothing is said: the saturated balance and the last bonus level included.
    PlayerData::Reset();
    Prefs::DeleteAll();
    Prefs::SetInt(PlayerData::KeyCountСrystals, INT32_MAX);
    // Index 1 is the last of two bonus levels, and 11 and 15 below are the highest sneaker and
    // skin numbers, so these values sit on the upper edges of their ranges.
    Prefs::SetInt(PlayerData::KeyBonusLevelIndexGenerated, 1);
    Prefs::SetInt(PlayerData::KeyCurrentLevel, 1000);
    Prefs::SetInt(PlayerData::KeySneakerSelected, 11);
    Prefs::SetInt(PlayerData::KeySkinSelected, 15);
    LogCapture quiet;
    PlayerData::Init();
    EXPECT_EQ(PlayerData::CountСrystals(), INT32_MAX);
    EXPECT_EQ(PlayerData::BonusLevelIndexGenerated(), 1);
    EXPECT_EQ(PlayerData::CurrentLevel(), 1000);
    EXPECT_EQ(PlayerData::SneakerSelected(), RewardKey::Boots9);
    EXPECT_EQ(PlayerData::SkinSelected(), RewardKey::FAKE);
    EXPECT_EQ(quiet.Count(eng::LogLevel::Error), 0);
}

TEST_F(PlayerDataTest, BonusIndexOutOfRangeBecomesZero) {
    Catalogue(3, 3, 1);
    PlayerData::Init();
    // Setting 2 first makes the next step a real change, from 2 to 0. Unlike the generator's
    // setter, this one turns a negative index into 0.
    for (auto [set, stored] : std::vector<std::pair<int, int>>{{2, 2}, {3, 0}, {-1, 0}, {1, 1}}) {
        PlayerData::SetBonusLevelIndexGenerated(set);
        EXPECT_EQ(PlayerData::BonusLevelIndexGenerated(), stored) << set;
    }
}

TEST_F(PlayerDataTest, EqualValuesRaiseAndWriteNothing) {
    Catalogue(3, 2, 1);
    PlayerData::Init();
    int events = 0;
    PlayerData::CountСrystalsChanged.Add(this, 1, [&](int) { ++events; });
    PlayerData::CurrentLevelChanged.Add(this, 2, [&](int) { ++events; });
    PlayerData::SneakerSelectedChanged.Add(this, 3, [&](RewardKey) { ++events; });
    PlayerData::SkinSelectedChanged.Add(this, 4, [&](RewardKey) { ++events; });
    // Empties the store while PlayerData keeps its values in memory, so a write by one of the
    // setters below would show up as a key that exists again.
    Prefs::DeleteAll();
    PlayerData::SetCountСrystals(0);
    PlayerData::SetCurrentLevel(1);
    PlayerData::SetSneakerSelected(RewardKey::Boots1);
    PlayerData::SetSkinSelected(RewardKey::SkinNone);
    EXPECT_EQ(events, 0);
    for (const char* key : kAllKeys) EXPECT_FALSE(Prefs::HasKey(key)) << key;
    // Any change rewrites all seven.
    PlayerData::SetAnalyticsLevelIndex(1);
    for (const char* key : kAllKeys) EXPECT_TRUE(Prefs::HasKey(key)) << key;
}

// A crystal listener that reads Prefs still sees the old balance, 0 while 30 is being set, and has
// to use its argument instead. Level and sneaker listeners find the new value already stored.
TEST_F(PlayerDataTest, CrystalEventComesBeforeTheWriteOthersAfter) {
    Catalogue(3, 2, 1);
    PlayerData::Init();
    // No expected value is -1, so a listener that is never called fails the test.
    int storedAtCrystalEvent = -1, storedAtLevelEvent = -1, storedAtSneakerEvent = -1;
    PlayerData::CountСrystalsChanged.Add(
        this, 1, [&](int) { storedAtCrystalEvent = Prefs::GetInt(PlayerData::KeyCountСrystals); });
    PlayerData::CurrentLevelChanged.Add(
        this, 2, [&](int) { storedAtLevelEvent = Prefs::GetInt(PlayerData::KeyCurrentLevel); });
    PlayerData::SneakerSelectedChanged.Add(this, 3, [&](RewardKey) {
        storedAtSneakerEvent = Prefs::GetInt(PlayerData::KeySneakerSelected);
    });
    PlayerData::SetCountСrystals(30);
    PlayerData::SetCurrentLevel(4);
    PlayerData::SetSneakerSelected(RewardKey::Boots4);
    EXPECT_EQ(storedAtCrystalEvent, 0);
    EXPECT_EQ(storedAtLevelEvent, 4);
    EXPECT_EQ(storedAtSneakerEvent, 6);
    EXPECT_EQ(Prefs::GetInt(PlayerData::KeyCountСrystals), 30);
}

TEST_F(PlayerDataTest, EveryChangeIsOnDiskAtOnce) {
    Catalogue(3, 2, 1);
    const std::string file = (_root / "prefs.db").string();
    ASSERT_TRUE(Prefs::Open(file));
    PlayerData::Init();
    PlayerData::SetCountСrystals(123);
    PlayerData::SetCurrentLevel(9);
    // A copy taken now, before any close, already holds both values.
    const std::string copy = (_root / "copy.db").string();
    // Saves are carried out by a writer that may lag behind the setters; copying without this wait
    // could miss the latest values.
    Prefs::WaitForWriter();  // the saves made so far have landed
    std::filesystem::copy_file(file, copy);
    Prefs::Close();
    // Reading from the copy shows that the values were in the file before Close, so closing cannot
    // be what saved them.
    ASSERT_TRUE(Prefs::Open(copy));
    EXPECT_EQ(Prefs::GetInt("\xD0\xA1rystal"), 123);
    EXPECT_EQ(Prefs::GetInt("levelIndex"), 9);
    Prefs::Close();
}

}  // namespace

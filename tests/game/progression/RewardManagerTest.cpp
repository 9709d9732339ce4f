/*
 * Checks how the reward catalogue is built from RewardsConfig and how ownership moves between the
 * catalogue, the Prefs store and the worn sneaker or skin. The usual path writes a small
 * catalogue, loads the player data and then calls RewardManager::Init, which merges the authored
 * flags with stored values and writes the result back. Unlocks are followed through the events,
 * the store, the selection and the error log. Two tests copy the store file while it is open to
 * see what has reached the disk. The last fixture runs the same start-up on the shipped assets.
 */
#include "game/progression/RewardManager.h"

#include <filesystem>
#include <string>
#include <vector>

#include "tests/game/GameTestEnv.h"

namespace {

// Says that no reward with the key Boots9 was found, so Boots9 must stay out of kCatalogue. Tests
// compare logged lines with these texts byte for byte.
const std::string kNotFoundBoots9 = "Награда с ключом Boots9 не найдена";  // Cyrillic "с"
// Says that Boots1 was already unlocked. Retyping the one-letter preposition in the other alphabet
// looks the same on screen and breaks the comparison.
const std::string kAlreadyBoots1 = "Награда c ключем Boots1 уже была разблокирована";  // Latin "c"

// The texts go into the JSON unescaped, so a quote in a key would break the whole catalogue and
// not just this record.
std::string Entry(const std::string& key, const std::string& type, bool unlock) {
    return R"({"Key":")" + key + R"(","RewardType":")" + type + R"(","Visualize":")" + key +
           R"(","LineColor":"#FF0000","IsUnlock":)" + (unlock ? "true" : "false") + "}";
}

/// A catalogue of one crystal prize, three sneakers, two skins and the by-range FAKE.
const std::string kCatalogue =
    R"({"_allRewards":[)" + Entry("Crystals1", "Crystal", false) + "," +
    Entry("Boots1", "Sneaker", true) + "," + Entry("Boots2", "Sneaker", false) + "," +
    Entry("Boots5", "Sneaker", false) + "," + Entry("SkinNone", "Skin", true) + "," +
    Entry("Skin1", "Skin", false) + "," + Entry("FAKE", "Skin", false) +
    R"(],"_boxRewardses":[],"_chestRoomRewardConfigs":[]})";

class RewardManagerTest : public gametest::GameTest {
protected:
    /// The progress store is loaded first, as at start-up.
    void Start(const std::string& catalogue = kCatalogue) {
        // A test that wants to capture the lines of Init alone calls Prepare and Init itself, with
        // its LogCapture in between.
        Prepare(catalogue);
        RewardManager::Init();
    }
    /// Everything before the catalogue (the empty level list logs its own line here).
    void Prepare(const std::string& catalogue) {
        Put("configs", "RewardsConfig", catalogue);
        // The config may have been rewritten under the same name, so a copy cached by an earlier
        // case must not be used.
        eng::Assets::ClearCache();
        PlayerData::Init();
    }
};

TEST_F(RewardManagerTest, OwnershipAtStartComesFromTheRecordOrAStoredOne) {
    struct Case {
        RewardKey key;
        int stored;  // -1: absent
        bool unlocked;
        int written;
    };
    // A reward is owned if its record says so or the store holds exactly 1. Init then writes 1 or
    // 0 back: Boots1 with a stored 0 becomes 1, and Boots5 with a stored 2 becomes 0.
    const Case cases[] = {
        {RewardKey::Boots1, -1, true, 1},  // authored as owned: written on the first start
        {RewardKey::Boots1, 0, true, 1},  {RewardKey::Boots2, -1, false, 0},
        {RewardKey::Boots2, 1, true, 1},   // owned in an earlier run
        {RewardKey::Boots5, 2, false, 0},  // only 1 owns; the odd value is rewritten
        {RewardKey::Skin1, -7, false, 0},
    };
    for (const Case& c : cases) {
        gametest::ResetGame();
        const std::string name = RewardKeyName(c.key);
        // For -1 the key stays absent, as on a first start. The write has to come before Start,
        // because Init reads it.
        if (c.stored != -1) Prefs::SetInt(name, c.stored);
        Start();
        EXPECT_EQ(RewardManager::IsRewardUnlocked(c.key), c.unlocked) << name << " " << c.stored;
        EXPECT_TRUE(Prefs::HasKey(name)) << name;
        // No case expects the default -99, so a missing key cannot pass for a written 0.
        EXPECT_EQ(Prefs::GetInt(name, -99), c.written) << name << " " << c.stored;
    }
    EXPECT_EQ(RewardManager::Rewards().size(), 7u);
}

TEST_F(RewardManagerTest, UnlockingWearsSneakersAndSkinsAndNothingForCrystals) {
    struct Case {
        RewardKey key;
        RewardKey sneaker, skin;
    };
    // The case's own key in the sneaker or skin column means that the unlock puts it on; otherwise
    // the column holds the first-start choice, Boots1 or SkinNone. Crystals1 changes neither.
    const Case cases[] = {
        {RewardKey::Skin1, RewardKey::Boots1, RewardKey::Skin1},
        {RewardKey::Boots5, RewardKey::Boots5, RewardKey::SkinNone},
        {RewardKey::Crystals1, RewardKey::Boots1, RewardKey::SkinNone},
        {RewardKey::FAKE, RewardKey::Boots1, RewardKey::FAKE},  // a skin by its value
    };
    for (const Case& c : cases) {
        gametest::ResetGame();
        Start();
        // The capture and the listeners come after Start, so what start-up logs or raises is not
        // recorded, just what the unlock causes.
        LogCapture log;
        std::vector<std::string> seen;
        RewardManager::GetReward(c.key)->IsUnlockChanged.Add(
            this, 1, [&](bool on) { seen.push_back(on ? "unlock on" : "unlock off"); });
        RewardManager::RewardUnlocked.Add(
            this, 2, [&](RewardKey k) { seen.push_back("unlocked " + RewardKeyName(k)); });
        PlayerData::SneakerSelectedChanged.Add(
            this, 3, [&](RewardKey k) { seen.push_back("sneaker " + RewardKeyName(k)); });
        PlayerData::SkinSelectedChanged.Add(
            this, 4, [&](RewardKey k) { seen.push_back("skin " + RewardKeyName(k)); });

        // The events are raised before this call returns; no frame runs between it and the checks.
        RewardManager::UnlockReward(c.key);

        const std::string name = RewardKeyName(c.key);
        // The order is part of the check: the reward's own event, then the manager's, then the
        // selection. A RewardUnlocked listener therefore runs before the selection events. For
        // Crystals1 the list ends after the first two.
        std::vector<std::string> expected = {"unlock on", "unlocked " + name};
        if (c.sneaker == c.key) expected.push_back("sneaker " + name);
        if (c.skin == c.key) expected.push_back("skin " + name);
        EXPECT_EQ(seen, expected) << name;
        EXPECT_TRUE(RewardManager::IsRewardUnlocked(c.key)) << name;
        EXPECT_EQ(Prefs::GetInt(name), 1) << name;
        EXPECT_EQ(PlayerData::SneakerSelected(), c.sneaker) << name;
        EXPECT_EQ(PlayerData::SkinSelected(), c.skin) << name;
        EXPECT_TRUE(log.Errors().empty()) << name;
    }
}

TEST_F(RewardManagerTest, UnlockingAnOwnedRewardOnlyComplains) {
    Start();
    // The setter accepts Boots2 although it is not owned. Boots1 is what a first start wears, so
    // without this change a wrong switch to Boots1 would go unnoticed.
    PlayerData::SetSneakerSelected(RewardKey::Boots2);
    int events = 0;
    RewardManager::RewardUnlocked.Add(this, 1, [&](RewardKey) { ++events; });
    RewardManager::GetReward(RewardKey::Boots1)->IsUnlockChanged.Add(this, 2, [&](bool) {
        ++events;
    });
    LogCapture log;
    RewardManager::UnlockReward(RewardKey::Boots1);
    // Comparing the whole list demands exactly this one line and no other.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{kAlreadyBoots1});
    EXPECT_EQ(events, 0);
    EXPECT_EQ(PlayerData::SneakerSelected(), RewardKey::Boots2);
}

TEST_F(RewardManagerTest, KeysOutsideTheCatalogueGiveTheNotFoundLineAndNothingElse) {
    Start();
    const RewardKey before = PlayerData::SneakerSelected();
    int events = 0;
    RewardManager::RewardUnlocked.Add(this, 1, [&](RewardKey) { ++events; });
    LogCapture log;
    EXPECT_FALSE(RewardManager::IsRewardUnlocked(RewardKey::Boots9));
    EXPECT_EQ(RewardManager::GetReward(RewardKey::Boots9), nullptr);
    RewardManager::UnlockReward(RewardKey::Boots9);
    // Three calls were made with the unknown key and each logs one line: the ownership query,
    // which answers false, the lookup, which gives null, and the unlock.
    EXPECT_EQ(log.Errors(), std::vector<std::string>(3, kNotFoundBoots9));
    EXPECT_EQ(events, 0);
    // An unlock must not leave a store entry for a key that has no record.
    EXPECT_FALSE(Prefs::HasKey("Boots9"));
    EXPECT_EQ(PlayerData::SneakerSelected(), before);
}

TEST_F(RewardManagerTest, MessagesSpellThePrepositionTwoWays) {
    // The not-found line carries U+0441, the already-unlocked line an ASCII c.
    EXPECT_NE(
        kNotFoundBoots9.find("\xD0\x9D\xD0\xB0\xD0\xB3\xD1\x80\xD0\xB0\xD0\xB4\xD0\xB0 \xD1\x81 "),
        std::string::npos);
    // Seven Cyrillic letters at two bytes each in UTF-8 make 14 bytes; a space, the one-byte c and
    // another space make 17. In the other message that letter takes two bytes, D1 81.
    EXPECT_EQ(kAlreadyBoots1.substr(0, 17),
              "\xD0\x9D\xD0\xB0\xD0\xB3\xD1\x80\xD0\xB0\xD0\xB4\xD0\xB0 c ");
}

TEST_F(RewardManagerTest, DuplicateKeysKeepTheFirstEntryAndComplainForEachOther) {
    // The numeric key 4 names the same reward as Boots2, so three entries share one key and the
    // later two are reported. Boots3 in between is kept, which gives two rewards in total.
    Prepare(R"({"_allRewards":[
        {"Key":"Boots2","RewardType":"Sneaker","Visualize":"First","IsUnlock":false},
        {"Key":"Boots2","RewardType":"Skin","Visualize":"Second","IsUnlock":true},
        {"Key":"Boots3","RewardType":"Sneaker","Visualize":"Other"},
        {"Key":4,"RewardType":"Sneaker","Visualize":"Third","IsUnlock":true}]})");
    // Prepare has already logged its own line, so the capture starts here and exactly the two
    // duplicate lines are expected.
    LogCapture log;
    RewardManager::Init();
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>(2, "Награды содержат одинаковые ключи Boots2"));
    ASSERT_EQ(RewardManager::Rewards().size(), 2u);
    const Reward* boots2 = RewardManager::GetReward(RewardKey::Boots2);
    EXPECT_EQ(boots2->Visualize(), "First");
    EXPECT_EQ(boots2->RewardType(), RewardType::Sneaker);
    EXPECT_FALSE(boots2->IsUnlock());  // the skipped entries own nothing
    // Had the flag of a skipped entry leaked in, a 1 would be stored here and Boots2 would count
    // as owned on later starts too.
    EXPECT_EQ(Prefs::GetInt("Boots2"), 0);
}

TEST_F(RewardManagerTest, UnusableAssetsGiveAnEmptyOrShorterCatalogue) {
    struct Case {
        const char* text;
        size_t rewards;
        int errors;
        std::vector<std::string> places = {};  // named by the error lines
    };
    // A missing file is silent, while broken JSON or a value that is not a list costs one line. In
    // the last case two of three entries are left out, each with a line naming its index, and the
    // third still loads, so a bad record does not lose the rest.
    const Case cases[] = {
        {nullptr, 0, 0},  // no file: an empty catalogue
        {"{ not json", 0, 1},
        {R"({"_allRewards": 5})", 0, 1},
        // An entry without a readable key is left out rather than taken for Crystals.
        {R"({"_allRewards":[{"RewardType":"Sneaker"},{"Key":"Boots99"},{"Key":"Crystals"}]})",
         1,
         2,
         {"_allRewards[0]: bad list element", "_allRewards[1]: bad list element"}},
    };
    for (const Case& c : cases) {
        gametest::ResetGame();
        // The case without a file needs this name to be free. remove() returns false instead of
        // throwing when nothing is there, so it can run before the first file is written.
        std::filesystem::remove(_root / "configs" / "RewardsConfig.json");
        if (c.text) Put("configs", "RewardsConfig", c.text);
        PlayerData::Init();
        // Started after PlayerData::Init, whose line about the empty level list must not be
        // counted.
        LogCapture log;
        RewardManager::Init();
        EXPECT_EQ(RewardManager::Rewards().size(), c.rewards) << (c.text ? c.text : "none");
        EXPECT_EQ(static_cast<int>(log.Errors().size()), c.errors) << (c.text ? c.text : "none");
        for (const std::string& place : c.places) EXPECT_TRUE(log.HasError(place)) << place;
    }
}

TEST_F(RewardManagerTest, RecordFieldsReachTheReward) {
    // The colour is an array of four numbers here, where Entry writes a hex string. 0.5 is exact
    // in binary, so the colours can be compared for equality. IsUnlock is left out, and the record
    // still loads.
    Start(R"({"_allRewards":[{"Key":"Boots4","RewardType":"Sneaker","Mesh":"SneakerModel4",
        "Texture":"SneakerTexture4","Visualize":"Sneaker4","LineColor":[0,0.5,1,1]}]})");
    const Reward* r = RewardManager::GetReward(RewardKey::Boots4);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Key(), RewardKey::Boots4);
    EXPECT_EQ(r->Mesh(), "SneakerModel4");
    EXPECT_EQ(r->Texture(), "SneakerTexture4");
    EXPECT_EQ(r->Visualize(), "Sneaker4");
    EXPECT_EQ(r->LineColor(), Color(0, 0.5f, 1, 1));
}

TEST_F(RewardManagerTest, AnUnlockSurvivesAStoreThatWasNeverClosed) {
    const auto file = _root / "progress.db";
    const auto copy = _root / "copy.db";
    // The store is opened before Start, so that the writes of Init and of the unlock go to this
    // file.
    ASSERT_TRUE(Prefs::Open(file.string()));
    Start();
    RewardManager::UnlockReward(RewardKey::Boots2);
    // Copied while open: only what was flushed is in it.
    Prefs::WaitForWriter();  // the saves made so far have landed
    std::filesystem::copy_file(file, copy);
    // The copy is already taken, so anything Close still writes to the original cannot reach it.
    // The resets then drop the state in memory, and the checks rest on the copy.
    Prefs::Close();
    RewardManager::Reset();
    PlayerData::Reset();
    ASSERT_TRUE(Prefs::Open(copy.string()));
    PlayerData::Init();
    RewardManager::Init();
    EXPECT_TRUE(RewardManager::IsRewardUnlocked(RewardKey::Boots2));
    // Boots5 was not unlocked; it shows that the reload does not simply report everything as
    // owned.
    EXPECT_FALSE(RewardManager::IsRewardUnlocked(RewardKey::Boots5));
    EXPECT_EQ(PlayerData::SneakerSelected(), RewardKey::Boots2);
    Prefs::Close();
}

// A first start writes every reward's state at once (one commit, not one per reward):
// a copy of the store taken while it is still open holds them all.
TEST_F(RewardManagerTest, AFirstStartCommitsEveryRewardTogether) {
    const auto file = _root / "progress.db";
    const auto copy = _root / "copy.db";
    ASSERT_TRUE(Prefs::Open(file.string()));
    Start();
    Prefs::WaitForWriter();  // the saves made so far have landed
    std::filesystem::copy_file(file, copy);
    Prefs::Close();
    RewardManager::Reset();
    PlayerData::Reset();
    // The store is read directly from here on, without RewardManager::Init, because Init would
    // write the absent entries itself and hide that they had not been saved.
    ASSERT_TRUE(Prefs::Open(copy.string()));
    for (const char* key : {"Crystals1", "Boots1", "Boots2", "Boots5", "SkinNone", "Skin1"})
        EXPECT_TRUE(Prefs::HasKey(key)) << key;
    // The default -1 tells a stored 0 from an absent key, which matters for Boots2 below.
    EXPECT_EQ(Prefs::GetInt("Boots1", -1), 1);
    EXPECT_EQ(Prefs::GetInt("Boots2", -1), 0);
    Prefs::Close();
}

TEST_F(RewardManagerTest, TheHubBuildsTheCatalogueAfterLoadingProgress) {
    Put("configs", "RewardsConfig", kCatalogue);
    // Boots5 is locked in the catalogue, so it can be owned below only if this stored 1 was read.
    // The test calls no Init itself; adding the component to the hub does the work.
    Prefs::SetInt("Boots5", 1);
    GameObject::Create("Hub")->AddComponent<ApplicationObserver>();
    EXPECT_EQ(RewardManager::Rewards().size(), 7u);
    EXPECT_TRUE(RewardManager::IsRewardUnlocked(RewardKey::Boots5));
}

class ShippedRewardsTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The root is changed after the base set-up, so the shipped folder is the one in force
        // when the test loads its assets.
        eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
    }
};

TEST_F(ShippedRewardsTest, NineSneakersThreeSkinsAndTheCrystalPrizes) {
    LogCapture log;
    PlayerData::Init();
    RewardManager::Init();
    // Errors()[0] is evaluated only when the check fails and the list has an entry, as gtest skips
    // the message on success.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    int sneakers = 0, skins = 0, crystals = 0;
    for (const auto& [key, reward] : RewardManager::Rewards()) {
        const std::string name = RewardKeyName(key);
        EXPECT_FALSE(reward->Visualize().empty()) << name;
        // The record's type and the key's own kind are separate and must agree: a Sneaker record
        // under a skin key would be counted as a sneaker and then fail the key check. A mesh is
        // demanded of sneakers alone.
        switch (reward->RewardType()) {
            case RewardType::Sneaker:
                ++sneakers;
                EXPECT_TRUE(IsSneakerRewardKey(key)) << name;
                EXPECT_FALSE(reward->Mesh().empty()) << name;
                break;
            case RewardType::Skin:
                ++skins;
                EXPECT_TRUE(IsSkinRewardKey(key)) << name;
                break;
            case RewardType::Crystal:
                ++crystals;
                EXPECT_TRUE(IsCrystalRewardKey(key)) << name;
                break;
        }
    }
    // These totals are fixed, so adding a reward to the shipped catalogue or removing one means
    // changing them here.
    EXPECT_EQ(sneakers, 9);
    EXPECT_EQ(skins, 3);
    EXPECT_EQ(crystals, 3);
    // What a first start wears is owned.
    EXPECT_TRUE(RewardManager::IsRewardUnlocked(PlayerData::SneakerSelected()));
    EXPECT_TRUE(RewardManager::IsRewardUnlocked(PlayerData::SkinSelected()));
    EXPECT_FALSE(RewardManager::IsRewardUnlocked(RewardKey::Boots2));
    EXPECT_FALSE(RewardsConfig::Instance().GetBoxRewards().empty());  // pinned with the box tests
    // The chest room's prizes are in the catalogue, with sane amounts, and a crystal
    // prize closes the list, so the room always has something to give.
    const auto& chest = RewardsConfig::Instance().GetChestRoomRewardConfigs();
    // An ASSERT, because the last check takes chest.back(), which needs an element.
    ASSERT_FALSE(chest.empty());
    for (const ChestRoomRewardConfig& c : chest) {
        const std::string name = RewardKeyName(c.Key);
        EXPECT_NE(RewardManager::GetReward(c.Key), nullptr) << name;
        EXPECT_GT(c.MinCrystal, 0) << name;
        // Equal bounds are allowed and give a fixed amount; a range written backwards, such as 10
        // to 5, fails.
        EXPECT_LE(c.MinCrystal, c.MaxCrystal) << name;
        // This checks both directions at once: a crystal key must carry an amount above zero, and
        // a sneaker or skin key must not.
        EXPECT_EQ(IsCrystalRewardKey(c.Key), c.CrystalReward > 0) << name;
    }
    EXPECT_TRUE(IsCrystalRewardKey(chest.back().Key));
}

}  // namespace

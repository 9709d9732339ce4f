/*
 * Checks how RewardsConfig turns its JSON lists into typed entries and how reward keys are sorted
 * into crystals, sneakers and skins. The first test loads one asset with good and bad entries and
 * reads the lists back through the shared instance; the second needs no asset and tests the key
 * functions by value.
 */
#include "game/config/RewardsConfig.h"

#include "tests/game/GameTestEnv.h"

namespace {

class RewardsConfigTest : public gametest::GameTest {};

// A box entry without a key and a chest entry with an unknown key name are dropped, matching the
// two logged errors. A key may also be a number: 13 gives Skin1.
TEST_F(RewardsConfigTest, BoxAndChestListsKeepTheirFieldsAndDropKeylessEntries) {
    Put("configs", "RewardsConfig", R"({
        "_boxRewardses": [ { "Key": "Boots2", "CountLevelsToOpen": 30 },
                           { "CountLevelsToOpen": 60 },
                           { "Key": 13, "CountLevelsToOpen": 90 } ],
        "_chestRoomRewardConfigs": [ { "Key": "Crystals2", "CrystalReward": 250,
                                       "MinCrystal": 20, "MaxCrystal": 40 },
                                     { "Key": "Nope" } ] })");
    LogCapture log;
    const RewardsConfig& config = RewardsConfig::Instance();
    EXPECT_EQ(log.Errors().size(), 2u);
    // The asset leaves this list out, so it stays empty.
    EXPECT_TRUE(config.GetAllRewardsConfig().empty());

    const auto& box = config.GetBoxRewards();
    ASSERT_EQ(box.size(), 2u);
    EXPECT_EQ(box[0].Key, RewardKey::Boots2);
    EXPECT_EQ(box[0].CountLevelsToOpen, 30);
    // The third JSON entry moves up to index 1 because the keyless one before it is gone.
    EXPECT_EQ(box[1].Key, RewardKey::Skin1);
    EXPECT_EQ(box[1].CountLevelsToOpen, 90);

    const auto& chest = config.GetChestRoomRewardConfigs();
    ASSERT_EQ(chest.size(), 1u);
    EXPECT_EQ(chest[0].Key, RewardKey::Crystals2);
    EXPECT_EQ(chest[0].CrystalReward, 250);
    EXPECT_EQ(chest[0].MinCrystal, 20);
    EXPECT_EQ(chest[0].MaxCrystal, 40);
}

// Each case belongs to exactly one kind. The skin kind also takes in SkinNone, FAKE and the
// unnamed value 16.
TEST_F(RewardsConfigTest, KeyKindsByValue) {
    struct Case {
        RewardKey key;
        bool crystal, sneaker, skin;
        const char* name;
    };
    const Case cases[] = {
        {RewardKey::Crystals, true, false, false, "Crystals"},
        {RewardKey::Crystals2, true, false, false, "Crystals2"},
        {RewardKey::Boots1, false, true, false, "Boots1"},
        {RewardKey::Boots9, false, true, false, "Boots9"},
        {RewardKey::SkinNone, false, false, true, "SkinNone"},
        {RewardKey::FAKE, false, false, true, "FAKE"},
        {static_cast<RewardKey>(16), false, false, true, "16"},  // unknown values print as numbers
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCrystalRewardKey(c.key), c.crystal) << c.name;
        EXPECT_EQ(IsSneakerRewardKey(c.key), c.sneaker) << c.name;
        EXPECT_EQ(IsSkinRewardKey(c.key), c.skin) << c.name;
        EXPECT_EQ(RewardKeyName(c.key), c.name);
    }
}

}  // namespace

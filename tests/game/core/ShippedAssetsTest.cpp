// The designer data that ships with the game loads cleanly and has the promised shape.
#include <algorithm>
#include <filesystem>

#include "game/config/CameraConfig.h"
#include "game/config/ColorSettings.h"
#include "game/config/LevelStorage.h"
#include "game/config/MovementConfig.h"
#include "game/config/PoolObjectsStorage.h"
#include "game/config/RewardsConfig.h"
#include "game/core/LevelCasher.h"
#include "game/screens/ButtonsData.h"
#include "tests/game/GameTestEnv.h"

namespace {

// What the tests need to know about one road: its type and how many platforms, checkpoints and
// crystals it has.
struct LaneInfo {
    std::string type;
    int platforms = 0, checkpoints = 0, crystals = 0;
};

// Gathers the roads among the root's direct children, in file order. Platforms are counted from
// the road's own list, checkpoints and crystals from the first component of each child node.
std::vector<LaneInfo> Lanes(const Template& level) {
    std::vector<LaneInfo> out;
    for (const auto& lane : level.root->children) {
        const Json road = lane->components.At(0);
        // Children of the root that are not roads are skipped, so an index into the result is a
        // lane number and not a child number.
        if (road["type"].AsString() != "Road") continue;
        LaneInfo info;
        info.type = road["Type"].AsString();
        info.platforms = static_cast<int>(road["Platforms"].Size());
        for (const auto& node : lane->children) {
            if (node->components.Size() == 0) continue;
            const Json p = node->components.At(0);
            // The comparison adds 1 when true and 0 when false.
            info.checkpoints += p["type"].AsString() == "CheckPointPlatform";
            info.crystals += p["_eat"].AsString() == "Crystal";
        }
        out.push_back(info);
    }
    return out;
}

class ShippedAssetsTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Set after the base class has finished, so that the shipped assets are the root the tests
        // read from.
        eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
    }
};

TEST_F(ShippedAssetsTest, CatalogueHoldsFiftyGrowingEasyLevelsAndFourBonusLevels) {
    LogCapture log;
    const auto& easy = LevelCasher::GetLevels(LevelComplexity::Easy);
    EXPECT_GE(LevelCasher::GetLevels(LevelComplexity::Medium).size(), 12u);
    EXPECT_GE(LevelCasher::GetLevels(LevelComplexity::Hard).size(), 12u);
    // The message is evaluated only when the check fails, and then there is at least one error, so
    // index 0 exists.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    EXPECT_EQ(LevelStorage::XBonusLevel(), 5);
    EXPECT_EQ(LevelStorage::Complexity(), LevelComplexity::Easy);
    ASSERT_EQ(easy.size(), 50u);
    // Starts at 0 and then holds the length of the level before, so each level must have more
    // platforms than the last one.
    int previous = 0;
    for (const LevelRef& level : easy) {
        const auto lanes = Lanes(*level.Get());
        ASSERT_EQ(lanes.size(), 3u) << level.name;
        EXPECT_EQ(lanes[0].type, "Player") << level.name;
        EXPECT_EQ(lanes[1].type, "AI") << level.name;
        EXPECT_EQ(lanes[2].type, "AI") << level.name;
        const int n = lanes[0].platforms;
        EXPECT_GE(n, 20) << level.name;
        EXPECT_LE(n, 95) << level.name;
        EXPECT_GT(n, previous) << level.name;
        // Shorter levels may do without a checkpoint; from 30 platforms on, the player's lane
        // needs at least one.
        if (n >= 30) {
            EXPECT_GE(lanes[0].checkpoints, 1) << level.name;
        }
        previous = n;
    }
    // As lengths strictly grow, this is both the last and the longest level, and it changes
    // whenever the final level is edited.
    EXPECT_EQ(previous, 91);
    ASSERT_EQ(LevelStorage::BonusLevels().size(), 4u);
    for (const LevelRef& bonus : LevelStorage::BonusLevels()) {
        const auto lanes = Lanes(*bonus.Get());
        ASSERT_EQ(lanes.size(), 3u) << bonus.name;
        // Doubling the crystals avoids rounding down: 21 platforms need 11 crystals, where halving
        // 21 as an integer would accept 10.
        EXPECT_GE(lanes[0].crystals * 2, lanes[0].platforms) << bonus.name;  // at least half
    }
}

TEST_F(ShippedAssetsTest, PoolAndColourSettingsLoadCleanly) {
    LogCapture log;
    EXPECT_EQ(PoolObjectsStorage::Instance().ObjectsInPool.size(), 19u);  // with the cannonball
    // The player's entry and one per computer lane at least.
    EXPECT_GE(ColorSettings::ModelColors().size(), 3u);
    EXPECT_FALSE(ColorSettings::GetColorDatas().empty());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
}

TEST_F(ShippedAssetsTest, EveryShippedFileUsesOnlyKeysTheGameReads) {
    // A misspelt key changes nothing in the game; here it fails the build.
    namespace fs = std::filesystem;
    // Created before the first load, so that it hears the unknown-key errors of all the files
    // loaded below.
    LogCapture log;
    auto names = [](const char* kind) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(fs::path(HOPLANE_SOURCE_DIR "/assets") / kind))
            if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
        return out;
    };
    for (const std::string& name : names("templates"))
        EXPECT_NE(Templates::Load(name), nullptr) << name;
    for (const std::string& name : names("levels"))
        EXPECT_NE(Templates::LoadLevel(name), nullptr) << name;
    std::vector<std::string> configs = names("configs");
    // Directory iteration has no fixed order, so the names are sorted to match the alphabetical
    // list below.
    std::sort(configs.begin(), configs.end());
    EXPECT_EQ(configs, (std::vector<std::string>{"ButtonsData", "CameraConfig", "ColorSettings",
                                                 "LevelStorage", "MovementConfig",
                                                 "PoolObjectsStorage", "RewardsConfig"}))
        << "a new configuration asset: load it here too";
    // The returned objects are not used: loading each asset as its own type is what checks its
    // keys. A new configuration needs a line here as well as its name in the list above.
    eng::Assets::Load<ButtonsData>("ButtonsData");
    eng::Assets::Load<CameraConfig>("CameraConfig");
    eng::Assets::Load<ColorSettings>("ColorSettings");
    eng::Assets::Load<LevelStorage>("LevelStorage");
    eng::Assets::Load<MovementConfig>("MovementConfig");
    eng::Assets::Load<PoolObjectsStorage>("PoolObjectsStorage");
    eng::Assets::Load<RewardsConfig>("RewardsConfig");
    // Counts only errors that mention an unknown key; other load errors do not fail this check.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "unknown key"), 0) << log.Errors()[0];
}

}  // namespace

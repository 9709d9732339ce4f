// Hostile designer data through the game's own path: the shipped assets with one value
// spoiled, raced by the headless demo. Each spoilt value is one error line at load
// naming its file and field, the default stands in and the race plays on.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/LogOnce.h"
#include "engine/physics/Physics.h"
#include "game/config/MovementConfig.h"
#include "game/config/RewardsConfig.h"
#include "game/level/LevelCheck.h"
#include "game/progression/Reward.h"
#include "game/tools/HeadlessDemo.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakerVisibleChanger.h"
#include "game/walkers/SneakersParent.h"
#include "tests/game/GameTestEnv.h"
#include "tests/game/LevelFixture.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class HostileDataRaceTest : public gametest::GameTest {
protected:
    // The shipped assets, copied into the test's own folder so single files can be spoilt.
    void SetUp() override {
        GameTest::SetUp();
        const fs::path shipped = HOPLANE_SOURCE_DIR "/assets";
        for (const char* kind : {"configs", "templates", "levels", "materials"}) {
            fs::create_directories(_root / kind);
            for (const auto& e : fs::directory_iterator(shipped / kind))
                if (e.path().extension() == ".json")
                    fs::copy_file(e.path(), _root / kind / e.path().filename(),
                                  fs::copy_options::overwrite_existing);
        }
        ResetGameKeepingRoot();
    }
    void ResetGameKeepingRoot() {
        gametest::ResetGame();
        ASSERT_NE(Templates::Instantiate(Templates::Load("Hub")), nullptr);
    }
    // Easy01 with the sixth platform of the first lane at the given position.
    void PutEasy01At(const std::string& name, const std::string& position) {
        std::string text = Read(_root / "levels" / "Easy01.json");
        const std::string at = R"("name":"P05","layer":8,"position":[)";
        const std::size_t p = text.find(at);
        ASSERT_NE(p, std::string::npos);
        const std::size_t end = text.find(']', p + at.size());
        text.replace(p + at.size(), end - p - at.size(), position);
        const std::size_t own = text.find("\"Easy01\"");
        ASSERT_NE(own, std::string::npos);
        text.replace(own, 8, "\"" + name + "\"");
        Put("levels", name, text);
    }
};

// 1e39 and 3e38 reached the physics engine as an infinite and a huge float and freed
// its broadphase twice; 1e10 loaded but the race could never end. The value is refused
// and the platform left at its default place, out of the walkers' reach: the level
// is refused with a line of its own and never raced.
TEST_F(HostileDataRaceTest, APlatformFarOutsideTheWorldIsOneLineAndTheLevelIsLeftOut) {
    for (const char* position : {"1e39, 0.0, 0.0", "-1e39, 0.0, 0.0", "3e38, 0.0, 0.0",
                                 "0.0, 1e10, 0.0", "0.0, 0.0, 1e30"}) {
        SCOPED_TRACE(position);
        ResetGameKeepingRoot();
        PutEasy01At("Spoilt", position);
        LogCapture log;
        const std::vector<DemoLaneResult> lanes = HeadlessDemo::Run("Spoilt", true, 900);
        EXPECT_TRUE(lanes.empty());
        ASSERT_EQ(log.Errors().size(), 2u) << log.Errors().back();
        EXPECT_NE(log.Errors()[0].find("Spoilt.json: Spoilt/0/5.position: bad value, default kept"),
                  std::string::npos)
            << log.Errors()[0];
        EXPECT_NE(log.Errors()[1].find("Spoilt.json: Spoilt/Lane0:Road.Platforms[5]: step of"),
                  std::string::npos)
            << log.Errors()[1];
        EXPECT_NE(log.Errors()[1].find("level not raced"), std::string::npos) << log.Errors()[1];
    }
}

// 1e308 in every field gave 269 822 error lines in three races.
TEST_F(HostileDataRaceTest, AMovementConfigOfHugeValuesIsOneLinePerFieldAtLoadAndNoFlood) {
    std::string text = "{";
    for (const auto& e : FieldList<MovementConfig>::Of().Entries())
        text += (text.size() > 1 ? ",\"" : "\"") + e.name +
                "\":" + (e.name == "_moveDirection" ? "[1e308,1e308,1e308]" : "1e308");
    Put("configs", "MovementConfig", text + "}");
    LogCapture log;
    ResetGameKeepingRoot();  // the hub reads the asset as it starts
    (void)MovementConfig::Speed();
    const std::size_t fields = FieldList<MovementConfig>::Of().Entries().size();
    EXPECT_EQ(log.Errors().size(), fields);
    for (const auto& e : FieldList<MovementConfig>::Of().Entries())
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "MovementConfig.json: " + e.name + ": bad value"),
                  1)
            << e.name;
    EXPECT_FLOAT_EQ(MovementConfig::Speed(), 17.0f);
    EXPECT_FLOAT_EQ(MovementConfig::JumpAnimationTime(), 0.3f);
    log.Clear();
    // Three races, each from a fresh start (which reads the asset again, and says so again).
    for (const char* level : {"Easy01", "Easy02", "Easy03"}) {
        ResetGameKeepingRoot();
        const auto lanes = HeadlessDemo::Run(level, true, 1200);
        EXPECT_EQ(lanes.size(), 3u);
        EXPECT_TRUE(lanes[0].reachedFinish) << level << " " << lanes[0].ToJson();
    }
    EXPECT_EQ(log.Errors().size(), 3 * fields);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "MovementConfig.json: "),
              static_cast<int>(3 * fields))
        << "nothing but the load's lines";
}

// The same refusal from one calling place every frame is one line; another place has its own.
TEST_F(HostileDataRaceTest, ARepeatedRuntimeRefusalIsLoggedOncePerSource) {
    LogCapture log;
    const Vector3 bad{std::nanf(""), 0, 0};
    for (int frame = 0; frame < 500; ++frame) (void)eng::Physics::Raycast(bad, {1, 0, 0}, 1);
    for (int frame = 0; frame < 500; ++frame) (void)eng::Physics::Raycast({0, 0, 0}, bad, 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Physics.Raycast refused a non-finite"), 2);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "HostileDataRaceTest.cpp:"), 2);
}

// A skin's texture name went to the disk before it was checked ("../../.." probed files
// outside the assets folder on every race) and its refusal was logged at every use.
TEST_F(HostileDataRaceTest, ASkinTextureNameIsCheckedBeforeTheDiskAndRefusedOnce) {
    fs::create_directories(_root / "textures");
    std::ofstream(_root / "outside.png") << "not inside the assets' textures";
    SneakersParent* walker = PoolObjects::Get<SneakersParent>(nullptr, {0, 50, 0});
    ASSERT_NE(walker, nullptr);
    SneakerVisibleChanger* changer = walker->_leftSneaker->sneakerVisibleChanger.Get();
    ASSERT_NE(changer, nullptr);
    RewardConfig config;
    config.Mesh = "SneakerModel1";
    config.Texture = "../outside";
    const Reward reward(config);
    LogCapture log;
    for (int race = 0; race < 5; ++race) EXPECT_TRUE(changer->ShowModel(reward));
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Refused asset name \"../outside\""), 1);
    EXPECT_EQ(log.Errors().size(), 1u);
    for (const auto& m : changer->CurrentMaterials()) EXPECT_EQ(m->GetTexture("_MainTex"), nullptr);
    // A fine name whose file does not ship is quietly left out, and looked up once.
    config.Texture = "NoSuchSkin";
    const Reward missing(config);
    log.Clear();
    for (int race = 0; race < 5; ++race) EXPECT_TRUE(changer->ShowModel(missing));
    EXPECT_TRUE(log.Errors().empty());
}

// A level loads in time linear in its size: its references resolve through an index, in
// the level check as in the copy (a search of the siblings per reference made 8 000 nodes
// take 4 s and 100 000 over three minutes).
TEST_F(HostileDataRaceTest, ALevelLoadsInTimeLinearInItsSize) {
    auto seconds = [&](int platforms) {
        const std::string text = gametest::LevelJson({gametest::Lane("Player", platforms)});
        const auto start = std::chrono::steady_clock::now();
        auto level = Templates::Parse(text, "Long.json");
        EXPECT_NE(level, nullptr);
        LevelCheck::Problem problem;
        EXPECT_TRUE(level && LevelCheck::Check(*level, problem)) << problem.reason;
        GameObject* copy = Templates::Instantiate(level, ApplicationObserver::LevelContainer());
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_NE(copy, nullptr);
        gametest::ResetGame();
        return s;
    };
    (void)seconds(100);  // warm up
    const double small = seconds(500), large = seconds(8000);
    // Sixteen times the platforms: linear is about sixteen times the time, quadratic 256.
    EXPECT_LT(large, 50 * small + 0.05)
        << small << " s for 500 platforms, " << large << " s for 8000";
}

}  // namespace

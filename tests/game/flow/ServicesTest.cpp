#include "game/flow/Services.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "game/config/LevelStorage.h"
#include "game/core/AnalyticsEvents.h"
#include "game/core/QuillConfigLoader.h"
#include "game/core/QuillsetConfigLoader.h"
#include "game/screens/ButtonStates.h"
#include "tests/game/GameTestEnv.h"

using gametest::Frames;

namespace {

// The shipped assets, so every service starts with real data to lose on reset.
class ServicesTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
    }
    static void StartHub() { GameObject::Create("Hub")->AddComponent<ApplicationObserver>(); }
};

TEST_F(ServicesTest, StartUpSetsTheTweenCapacity) {
    EXPECT_EQ(eng::Tweens::TweenCapacitySetting(), 200);  // the engine's defaults
    EXPECT_EQ(eng::Tweens::SequenceCapacitySetting(), 50);
    StartHub();
    EXPECT_EQ(eng::Tweens::TweenCapacitySetting(), 125);
    EXPECT_EQ(eng::Tweens::SequenceCapacitySetting(), 40);
    EXPECT_EQ(Time::TargetFrameRate(), 60);
    EXPECT_EQ(SneakersParent::Model, ModelEnum::Gouse);
}

// What a run leaves behind in each service, and how to see that the reset took it away.
// The first six are what the benchmarks' own reset list used to miss.
struct Leftover {
    const char* service;
    std::function<void()> dirty;
    std::function<bool()> clean;
};

TEST_F(ServicesTest, ResetAllLeavesNothingOfARun) {
    const std::vector<Leftover> cases = {
        {"progress store", [] { PlayerData::SetCurrentLevel(6); },
         [] {
             return PlayerData::CurrentLevel() == 1 &&
                    eng::Prefs::GetInt(PlayerData::KeyCurrentLevel, -1) == -1;
         }},
        {"level cache", [] {}, [] { return LevelCasher::Levels.empty(); }},
        {"reward catalogue", [] {}, [] { return RewardManager::Rewards().empty(); }},
        {"crystal counter", [] { CrystalPickaper::SetCountGemsPickaped(4); },
         [] { return CrystalPickaper::CountGemsPickaped() == 0; }},
        {"chest keys", [] { ChestRoomController::AddKey(); },
         [] { return ChestRoomController::CountKeys() == 0; }},
        {"pointer source", [] { PointerSource::IsHeld = [] { return true; }; },
         [] { return !PointerSource::Read(); }},
        {"hub", [] {}, [] { return ApplicationObserver::GetInstance() == nullptr; }},
        {"tween capacity", [] {},
         [] {
             return eng::Tweens::TweenCapacitySetting() == 200 &&
                    eng::Tweens::SequenceCapacitySetting() == 50;
         }},
        {"body model", [] {}, [] { return SneakersParent::Model == ModelEnum::None; }},
        {"button sprites", [] {},
         [] {
             return !ButtonStates::IsInit() &&
                    ButtonStates::GetValue(BackButtonState::Green).Sprite.empty();
         }},
        {"death counters", [] { AnalyticsEvents::PlayerDead(); },
         [] {
             return AnalyticsEvents::CountDeadsLevelFailed() == 0 &&
                    AnalyticsEvents::CountDeadsLevelComplete() == 0;
         }},
        {"settings loader", [] { QuillsetConfigLoader::IsLoad = true; },
         [] { return !QuillsetConfigLoader::IsLoad; }},
        {"settings", [] { QuillConfigLoader::IsFirstCameraConfig = false; },
         [] { return QuillConfigLoader::IsFirstCameraConfig; }},
        {"analytics sink",
         [] { eng::Analytics::SetSink(std::make_shared<eng::RecordingAnalytics>()); },
         [] { return !dynamic_cast<eng::RecordingAnalytics*>(&eng::Analytics::Sink()); }},
        {"tweens", [] { eng::Tweens::Float(0, 1, 5, [](float) {}); },
         [] { return eng::Tweens::Count() == 0; }},
    };
    StartHub();
    Frames(2);
    for (const Leftover& c : cases) c.dirty();
    // Each leftover is really there before the reset, or the check proves nothing.
    for (const Leftover& c : cases) EXPECT_FALSE(c.clean()) << c.service;

    Services::ResetAll();
    for (const Leftover& c : cases) EXPECT_TRUE(c.clean()) << c.service;
}

TEST_F(ServicesTest, ASecondStartAfterResetAllListensOnce) {
    // Every start subscribes its services again: the reset must have dropped the first
    // subscriptions, or the player's press would arrive twice.
    bool held = false;
    for (int run = 0; run < 2; ++run) {
        Services::ResetAll();
        PointerSource::IsHeld = [&held] { return held; };
        int moves = 0, ticks = 0;
        InputController::PlayerMoveIsClick.Add(this, 1, [&](bool) { ++moves; });
        GlobalTimer::Tick.Add(this, 2, [&](int) { ++ticks; });
        StartHub();
        GameController::SetIsGameStarted(true);
        held = true;
        Frames(3);
        EXPECT_EQ(moves, 3) << "run " << run;
        Frames(62);  // one second and a bit
        EXPECT_EQ(ticks, 1) << "run " << run;
        InputController::PlayerMoveIsClick.Remove(this, 1);
        GlobalTimer::Tick.Remove(this, 2);
    }
}

// The folders below reach the table only through what Wire sets: without it no hub starts
// a service and no level plays unchecked; with it both come back.
TEST_F(ServicesTest, WithoutTheWiringNoHubStartsAServiceAndNoLevelPlays) {
    ApplicationObserver::StartServices = nullptr;
    LevelRef::SetCheck(nullptr);
    StartHub();
    EXPECT_EQ(eng::Tweens::TweenCapacitySetting(), 200);  // nothing started
    {
        LogCapture log;
        EXPECT_EQ(LevelRef("Easy01").Get(), nullptr);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("no level check is set up; level skipped"),
                  std::string::npos)
            << log.Errors()[0];
    }

    Services::Wire();
    StartHub();
    EXPECT_EQ(eng::Tweens::TweenCapacitySetting(), 125);
    LogCapture log;
    EXPECT_NE(LevelRef("Easy02").Get(), nullptr);
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace

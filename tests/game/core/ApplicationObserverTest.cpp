/*
 * Runs the per-frame hub through whole simulated frames and checks which events it raises, in what
 * order and with what values. A plain flag stands in for the pointer, subscribers write what they
 * receive into vectors or counters, and the expectations compare those records after a known
 * number of frames. The first fixture creates the hub in its set-up; the other two leave that to
 * the test, because configs and stored counters have to be in place before start-up reads them.
 */
#include "game/core/ApplicationObserver.h"

#include <vector>

#include "game/core/GameController.h"
#include "game/core/InputController.h"
#include "game/core/PointerSource.h"
#include "tests/game/GameTestEnv.h"

using gametest::Frames;

namespace {

class FrameHubTest : public gametest::GameTest {
protected:
    // Subscribes before the hub exists, so nothing raised from its first frame on is missed. Ids 1
    // to 3 are taken here for this owner; the tests add theirs from 10 up.
    void SetUp() override {
        GameTest::SetUp();
        // Reads the flag anew on each call, so a test changes the input simply by assigning it
        // before the next Frames call.
        PointerSource::IsHeld = [this] { return held; };
        ApplicationObserver::Clicked.Add(this, 1, [this](bool p) { clicked.push_back(p); });
        // Stores the state as seen from inside the handler, not the new one: a press therefore
        // records false, which pins that the event is raised before the state is updated.
        ApplicationObserver::IsClickedChanged.Add(
            this, 2, [this] { changedSawOld.push_back(ApplicationObserver::IsPreset()); });
        InputController::PlayerMoveIsClick.Add(this, 3, [this](bool p) { moves.push_back(p); });
        GameObject::Create("Hub")->AddComponent<ApplicationObserver>();
    }

    bool held = false;
    // One entry per sampled frame, per flip and per sample passed on to the input controller,
    // respectively.
    std::vector<bool> clicked, changedSawOld, moves;
};

TEST_F(FrameHubTest, StartUpInitialisesInputAndFrameRate) {
    EXPECT_EQ(Time::TargetFrameRate(), 60);
    EXPECT_NE(ApplicationObserver::GetInstance(), nullptr);
    GameController::SetIsGameStarted(true);
    held = true;
    Frames(1);
    EXPECT_EQ(moves, std::vector<bool>{true});
}

TEST_F(FrameHubTest, HoldingOutsideARaceSamplesButIsNotForwarded) {
    InputController::IsClicked = true;  // a value left over from an earlier race
    held = true;
    Frames(3);
    EXPECT_TRUE(ApplicationObserver::IsPreset());
    EXPECT_EQ(clicked, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(moves.empty());
    // The release is sampled as false, so a hub that forwarded outside a race would overwrite the
    // leftover true here.
    held = false;
    Frames(1);
    EXPECT_TRUE(InputController::IsClicked);  // untouched outside a race
}

TEST_F(FrameHubTest, ClickedEveryFrameChangedOnlyOnFlipsWithOldValueVisible) {
    GameController::SetIsGameStarted(true);
    // frame:        1      2     3     4      5
    const bool seq[] = {false, true, true, false, false};
    for (bool s : seq) {
        held = s;
        Frames(1);
    }
    // Frame 1 is already an entry although nothing changed; the flips come only with frames 2 and
    // 4.
    EXPECT_EQ(clicked, (std::vector<bool>{false, true, true, false, false}));
    EXPECT_EQ(moves, clicked);
    // Two flips; each subscriber still read the value from before the flip.
    EXPECT_EQ(changedSawOld, (std::vector<bool>{false, true}));
    EXPECT_FALSE(InputController::IsClicked);
}

TEST_F(FrameHubTest, LockKeepsThePressedStateUntilReleased) {
    GameController::SetIsGameStarted(true);
    held = true;
    Frames(1);
    ApplicationObserver::LockInput = true;
    held = false;  // the finger lifts during the lock
    Frames(3);
    EXPECT_TRUE(ApplicationObserver::IsPreset());
    EXPECT_EQ(clicked.size(), 1u);
    EXPECT_EQ(changedSawOld.size(), 1u);
    // Three locked frames added no sample and no flip. The first unlocked frame reads the pointer
    // again and reports the missed release as an ordinary flip.
    ApplicationObserver::LockInput = false;
    Frames(1);
    EXPECT_FALSE(ApplicationObserver::IsPreset());
    EXPECT_EQ(changedSawOld.size(), 2u);
    EXPECT_EQ(clicked, (std::vector<bool>{true, false}));
    EXPECT_EQ(moves, (std::vector<bool>{true, false}));
}

TEST_F(FrameHubTest, MonoUpdateComesBeforeClickedEachFrame) {
    // The handlers hold this local by reference, so no frame may run them after the test body
    // ends.
    std::vector<int> order;
    ApplicationObserver::MonoUpdate.Add(this, 10, [&](float dt) {
        EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);
        order.push_back(0);
    });
    ApplicationObserver::Clicked.Add(this, 11, [&](bool) { order.push_back(1); });
    Frames(2);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 0, 1}));
}

TEST_F(FrameHubTest, MonoFixedUpdateOncePerPhysicsStepWithTheFixedStep) {
    std::vector<float> steps;
    ApplicationObserver::MonoFixedUpdate.Add(this, 10, [&](float dt) { steps.push_back(dt); });
    Frames(1, 0.05f);  // 2 steps of 0.02 s due
    // The handler gets the fixed step, not the 0.05 s of the frame; the 0.01 s left over is too
    // short for a third step.
    EXPECT_EQ(steps, (std::vector<float>{0.02f, 0.02f}));
}

TEST_F(FrameHubTest, RewardedReadyEveryFiveSecondsAlwaysFalse) {
    std::vector<std::pair<int, bool>> reports;
    int frame = 0;
    ApplicationObserver::MonoUpdate.Add(this, 10, [&](float) { ++frame; });
    ApplicationObserver::RewardedReady.Add(this, 11, [&](bool r) {
        reports.push_back({frame, r});
    });
    // Set by hand so that the false checked at the end must have been written by the hub.
    ApplicationObserver::IsReady = true;
    // 910 frames are about 15.2 s: room for the reports near frames 300, 600 and 900 with some
    // drift, but far from a fourth at 1200.
    Frames(60 * 15 + 10);
    ASSERT_EQ(reports.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(reports[i].second);
        // The wait starts at the end of the start-up frame and resumes in the first
        // frame at least 5 s later.
        EXPECT_NEAR(reports[i].first, 300 * (i + 1), 2) << i;
    }
    EXPECT_FALSE(ApplicationObserver::IsReady);
}

TEST_F(FrameHubTest, AiTickEveryFrameWithTheDefaultPeriod) {
    int ticks = 0;
    ApplicationObserver::AICalc.Add(this, 10, [&] { ++ticks; });
    Frames(30);
    // 0.01 s is shorter than a frame: one tick per frame after the first.
    EXPECT_GE(ticks, 29);
    // Missed periods are not caught up: 30 frames last 0.5 s, which would hold 50 periods of 0.01
    // s.
    EXPECT_LE(ticks, 30);
}

}  // namespace

class AiTickPeriodTest : public gametest::GameTest {};

TEST_F(AiTickPeriodTest, PeriodIsReadOnceAtStartUp) {
    Put("configs", "MovementConfig", R"({"_aITimeCall": 0.5})");
    int ticks = 0;
    ApplicationObserver::AICalc.Add(this, 10, [&] { ++ticks; });
    GameObject::Create("Hub")->AddComponent<ApplicationObserver>();
    // A wait of 0.5 s is 30 frames, so 61 frames are the start-up frame and two full waits.
    Frames(61);
    EXPECT_EQ(ticks, 2);
    // A changed asset does not change the running tick.
    Put("configs", "MovementConfig", R"({"_aITimeCall": 0.01})");
    // Without this a second read could return the cached 0.5, and the test would pass even if the
    // period were read again. With 0.01 in effect the next 60 frames would add about 60 ticks
    // instead of 2.
    eng::Assets::ClearCache();
    Frames(60);
    EXPECT_EQ(ticks, 4);
}

class StartUpTest : public gametest::GameTest {};

TEST_F(StartUpTest, ServicesStartInOrderEachSeeingWhatTheEarlierLoaded) {
    Put("templates", "Gem", R"({"name":"Gem","components":[{"type":"Crystal"}]})");
    Put("configs", "PoolObjectsStorage", R"({"ObjectsInPool":["Gem"]})");
    Put("levels", "N0",
        R"({"name":"Level","components":[{"type":"Level","Roads":["#Lane"]}],"children":[
        {"name":"Lane","components":[{"type":"Road","Platforms":["#Lane/S","#Lane/F"]}],
         "children":[{"name":"S","components":[{"type":"StartPlatform"}]},
                     {"name":"F","components":[{"type":"FinishPlatform"}]}]}]})");
    Put("configs", "LevelStorage", R"({"_levelConfig":[{"LevelComplexity":"Easy","Levels":["N0"]}],
        "_bonusLevels":["N0"],"_xBonusLevel":4})");
    Prefs::SetInt("levelIndex", 7);
    Prefs::SetInt("indexGenerator", 3);  // beyond the one-level list: wrapped while loading
    Prefs::SetInt("LastIndexBonusGenerated", 4);
    int levelEvents = 0;
    PlayerData::CurrentLevelChanged.Add(this, 1, [&](int v) { levelEvents += v; });

    // Start-up runs inside AddComponent: all the checks below hold without a single frame.
    GameObject::Create("Hub")->AddComponent<ApplicationObserver>();

    EXPECT_EQ(PoolObjects::DefaultTemplatesInPool.size(), 1u);
    EXPECT_EQ(PlayerData::CurrentLevel(), 7);
    // The handler adds up the values, so 7 means one event carrying 7; a second one would give 14.
    EXPECT_EQ(levelEvents, 7);
    EXPECT_EQ(PlayerData::CurrentLevelIndexGenerator(), 0);
    EXPECT_EQ(LevelCasher::Levels.size(), 1u);
    EXPECT_EQ(LevelGenerator::LastIndexBonusGenerated(), 4);
    // 8 is a multiple of the asset's period 4 but not of the default 5, so only the loaded value
    // makes this a bonus level.
    PlayerData::SetCurrentLevel(8);
    EXPECT_TRUE(LevelGenerator::IsBonusLevel());  // the period came from the asset
    EXPECT_EQ(Time::TargetFrameRate(), 60);
}

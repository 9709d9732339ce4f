/*
 * Drives a booster through apples, harmful edibles and shared timer ticks, and checks the exact
 * order of the events it raises. Apples raise a count that starts a boost on reaching the
 * threshold; GlobalTimer::Tick then moves the boost's timer until it ends and the count returns to
 * zero. Most tests attach a log to the booster's events, after any setup whose events don't
 * matter, and compare it with the expected lines. Ticks are raised by hand, so no scene or frame
 * runs except in the last test.
 */
#include "game/walkers/BoosterController.h"

#include <memory>
#include <string>
#include <vector>

#include "game/core/GlobalTimer.h"
#include "tests/game/GameTestEnv.h"

using gametest::Frames;

namespace {

using Log = std::vector<std::string>;

/// Records every event of one booster (and the static one) as short lines.
void Record(BoosterController& b, Log& log) {
    // The log's address is the owner of these subscriptions, so they can be removed by it and the
    // log must outlive them.
    b.BoostEnableChanged.Add(&log, 1,
                             [&log](bool on) { log.push_back(on ? "boost on" : "boost off"); });
    b.CountAppleChanged.Add(&log, 2,
                            [&log](int n) { log.push_back("apples " + std::to_string(n)); });
    b.TimeToEndBoostChanged.Add(
        &log, 3, [&log](float t) { log.push_back("time " + std::to_string(static_cast<int>(t))); });
    // This event is static and outlives the booster, so it reports the boosts of other boosters as
    // well.
    BoosterController::GlobalBoostEnable.Add(
        &log, 4, [&log](bool on) { log.push_back(on ? "global on" : "global off"); });
}

void Ticks(int n) {
    for (int i = 0; i < n; ++i) GlobalTimer::Tick.Raise(1);
}

void Apples(BoosterController& b, int n) {
    for (int i = 0; i < n; ++i) b.AddApple();
}

class BoosterTest : public gametest::GameTest {
protected:
    // Made with the fixture, before a test body can put its own config, so it keeps the default
    // thresholds.
    std::shared_ptr<BoosterController> booster = BoosterController::Create();
    Log log;
};

TEST_F(BoosterTest, TheTenthAppleStartsTheBoostBeforeItsCountIsReported) {
    Record(*booster, log);
    Apples(*booster, 9);
    EXPECT_EQ(log.back(), "apples 9");
    EXPECT_FALSE(booster->IsBoostEnable());
    log.clear();
    booster->AddApple();
    // The count comes last, so a listener that hears of ten apples already finds the boost on.
    EXPECT_EQ(log, (Log{"time 0", "boost on", "global on", "apples 10"}));
    EXPECT_TRUE(booster->IsBoostEnable());
    EXPECT_EQ(booster->CountApple(), 10);
}

TEST_F(BoosterTest, BoostReportsEachSecondAndEndsOnTheEleventhTick) {
    Apples(*booster, 10);
    Record(*booster, log);
    Ticks(10);
    // With a duration of 10 the tenth tick still just reports its time; the end waits for the
    // eleventh.
    EXPECT_EQ(log, (Log{"time 1", "time 2", "time 3", "time 4", "time 5", "time 6", "time 7",
                        "time 8", "time 9", "time 10"}));
    EXPECT_TRUE(booster->IsBoostEnable());
    log.clear();
    Ticks(1);
    // The boost is off before the count drops, so whoever hears zero apples can start a new one.
    EXPECT_EQ(log, (Log{"boost off", "global off", "apples 0", "time 0"}));
    EXPECT_FALSE(booster->IsBoostEnable());
    EXPECT_EQ(booster->CountApple(), 0);
    EXPECT_EQ(booster->TimeToEndBoost(), 0.0f);
    log.clear();
    Ticks(20);
    EXPECT_TRUE(log.empty());
}

TEST_F(BoosterTest, HarmfulEdibleResetsTheCountOnlyWhenThereIsOne) {
    struct Case {
        int apples;
        Log expected;
    };
    const Case cases[] = {
        {9, {"apples 0"}},
        {1, {"apples 0"}},
        {0, {}},
    };
    for (const Case& c : cases) {
        auto b = BoosterController::Create();
        // Eaten before the log is attached, so that the log holds the effect of the harmful edible
        // alone.
        Apples(*b, c.apples);
        Log seen;
        Record(*b, seen);
        b->AddShit();
        EXPECT_EQ(seen, c.expected) << c.apples;
        EXPECT_EQ(b->CountApple(), 0) << c.apples;
        // The static event would otherwise keep a callback into this local log after the loop pass
        // destroys it.
        BoosterController::GlobalBoostEnable.RemoveOwner(&seen);
    }
}

TEST_F(BoosterTest, WhileBoostedApplesAndHarmfulEdiblesChangeNothing) {
    Apples(*booster, 10);
    Record(*booster, log);
    Ticks(3);
    log.clear();
    booster->AddApple();
    booster->AddShit();
    booster->AddApple();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(booster->CountApple(), 10);
    EXPECT_TRUE(booster->IsBoostEnable());
}

TEST_F(BoosterTest, AfterTheBoostTheNextTenApplesStartANewOne) {
    Apples(*booster, 10);
    Ticks(11);
    ASSERT_FALSE(booster->IsBoostEnable());
    Record(*booster, log);
    Apples(*booster, 10);
    EXPECT_TRUE(booster->IsBoostEnable());
    // Counting starts again from zero, so the end of the earlier boost leaves no apples over.
    EXPECT_EQ(log.front(), "apples 1");
    log.clear();
    Ticks(10);
    EXPECT_EQ(log.back(), "time 10");  // a fresh timer counts from zero
    Ticks(1);
    EXPECT_FALSE(booster->IsBoostEnable());
}

TEST_F(BoosterTest, SettingTheCurrentBoostStateRaisesNothingAndKeepsTheTimer) {
    booster->SetIsBoostEnable(false);
    Apples(*booster, 10);
    Ticks(5);
    Record(*booster, log);
    booster->SetIsBoostEnable(true);
    EXPECT_TRUE(log.empty());
    Ticks(5);
    EXPECT_TRUE(booster->IsBoostEnable());
    // 5 + 5 + 1 = 11; a timer restarted by the second set would have reached just 6.
    Ticks(1);  // the eleventh tick since the start, not since the second set
    EXPECT_FALSE(booster->IsBoostEnable());
}

TEST_F(BoosterTest, CountRulesAtTheEdges) {
    Record(*booster, log);
    booster->SetCountApple(0);   // unchanged: silent
    // A boost starts when the count equals 10, so a jump from 0 to 11 passes it by.
    booster->SetCountApple(11);  // past the threshold, not on it: no boost
    EXPECT_EQ(log, (Log{"apples 11"}));
    EXPECT_FALSE(booster->IsBoostEnable());
    log.clear();
    booster->SetTimeToEndBoost(0.0f);
    booster->SetTimeToEndBoost(0.0f);  // reported also when unchanged
    EXPECT_EQ(log, (Log{"time 0", "time 0"}));
}

TEST_F(BoosterTest, ThresholdsComeFromTheMovementSettings) {
    Put("configs", "MovementConfig", R"({"_appleToBoost": 3, "_boostDuration": 2})");
    // Without this the settings loaded earlier would still be used for the new booster.
    eng::Assets::ClearCache();
    auto b = BoosterController::Create();
    EXPECT_EQ(b->CountAppleToBoost, 3);
    EXPECT_EQ(b->BoostDuration, 2);
    Record(*b, log);
    Apples(*b, 3);
    EXPECT_TRUE(b->IsBoostEnable());
    // A duration of 2 follows the same rule: two ticks are reported and the third ends the boost.
    Ticks(2);
    EXPECT_TRUE(b->IsBoostEnable());
    Ticks(1);
    EXPECT_FALSE(b->IsBoostEnable());
    EXPECT_EQ(booster->CountAppleToBoost, 10);  // made before the change
}

TEST_F(BoosterTest, ReplacingDestroysTheOldBoosterAndItsBoostNeverEnds) {
    std::shared_ptr<BoosterController> slot;
    BoosterController::Replace(slot);  // a first spawn: nothing to destroy
    ASSERT_NE(slot, nullptr);
    // A second owner keeps the replaced booster alive, so its state can still be looked at.
    std::shared_ptr<BoosterController> old = slot;
    Apples(*old, 10);
    Record(*old, log);
    BoosterController::Replace(slot);
    EXPECT_NE(slot, old);
    EXPECT_EQ(slot->CountApple(), 0);
    EXPECT_FALSE(slot->IsBoostEnable());
    Ticks(20);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(old->IsBoostEnable());  // stopped, not ended
}

TEST_F(BoosterTest, ABoosterLeftByItsWalkerFinishesItsBoostThenGoes) {
    // A weak pointer watches the lifetime without prolonging it.
    std::weak_ptr<BoosterController> watch = booster;
    Apples(*booster, 10);
    Record(*booster, log);
    booster.reset();  // the walker object is gone; nobody called Destroy
    // The fixture held the last outside reference, so the running boost itself must be keeping the
    // booster alive.
    ASSERT_FALSE(watch.expired());
    Ticks(10);
    EXPECT_FALSE(watch.expired());
    log.clear();
    Ticks(1);
    EXPECT_EQ(log, (Log{"boost off", "global off", "apples 0", "time 0"}));
    EXPECT_TRUE(watch.expired());
}

TEST_F(BoosterTest, ABoostCanRestartFromItsOwnEndEvents) {
    // With a threshold of one, an apple eaten in reaction to the end starts the next boost
    // from inside the finishing timer's callback.
    Put("configs", "MovementConfig", R"({"_appleToBoost": 1, "_boostDuration": 1})");
    eng::Assets::ClearCache();
    auto b = BoosterController::Create();
    int boosts = 0;
    // Adds 1 for a start and 0 for an end.
    b->BoostEnableChanged.Add(this, 1, [&](bool on) { boosts += on; });
    // Zero apples are reported when a boost ends, and the single apple eaten here starts the next.
    // After the third start the limit stops the chain, which would otherwise go on without end.
    b->CountAppleChanged.Add(this, 2, [&](int n) {
        if (n == 0 && boosts < 3) b->AddApple();
    });
    b->AddApple();
    // With a duration of 1 a boost takes two ticks, so three in a row take six.
    Ticks(6);
    EXPECT_EQ(boosts, 3);
    EXPECT_FALSE(b->IsBoostEnable());
}

TEST_F(BoosterTest, GameOverEndsTheBoostAndStopsTheTimer) {
    Apples(*booster, 10);
    Ticks(4);
    Record(*booster, log);
    booster->GameOver();
    EXPECT_EQ(log, (Log{"boost off", "global off", "apples 0", "time 0"}));
    log.clear();
    Ticks(20);
    EXPECT_TRUE(log.empty());
}

TEST_F(BoosterTest, ForceStopTimerFreezesTheBoost) {
    Apples(*booster, 10);
    Record(*booster, log);
    // Unlike GameOver this raises no event and leaves the boost on; the time merely stops moving.
    booster->ForceStopTimer();
    Ticks(20);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(booster->IsBoostEnable());
}

TEST_F(BoosterTest, InAPlayedSceneTheBoostEndsOnTheEleventhSharedTick) {
    // The hub makes the shared tick run with the frames, in place of Ticks.
    GameObject::Create("Hub")->AddComponent<ApplicationObserver>();
    int ticks = 0, endedAtTick = -1;
    // Must count a tick before the booster handles it: counted afterwards, the difference below
    // would come to 10.
    GlobalTimer::Tick.Add(this, 9, [&](int) { ++ticks; });
    booster->BoostEnableChanged.Add(this, 10, [&](bool on) {
        if (!on) endedAtTick = ticks;
    });
    Frames(37);  // the boost starts out of step with the tick
    const int startTick = ticks;
    Apples(*booster, 10);
    // 744 frames leave room for the eleven ticks. If the boost had not ended by then, endedAtTick
    // would still be -1 and the check would fail.
    Frames(62 * 12);
    EXPECT_EQ(endedAtTick - startTick, 11);
}

}  // namespace

#include "game/core/Timer.h"

#include <memory>
#include <vector>

#include "game/core/GlobalTimer.h"
#include "tests/game/GameTestEnv.h"

using gametest::Frames;

namespace {

class TimerTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameObject::Create("Hub")->AddComponent<ApplicationObserver>();
    }
    /// Drives the one-second tick directly.
    static void Ticks(int n) {
        for (int i = 0; i < n; ++i) GlobalTimer::Tick.Raise(1);
    }
};

struct Case {
    float duration;
    std::vector<float> reports;
    int completeOnTick;
};

TEST_F(TimerTest, CountsAndCompletesByDuration) {
    const Case cases[] = {
        {3.0f, {1, 2, 3}, 4},
        {5.0f, {1, 2, 3, 4, 5}, 6},
        {4.5f, {1, 2, 3, 4, 5}, 6},
        {0.0f, {}, 1},
    };
    for (const Case& c : cases) {
        Timer timer;
        std::vector<float> reports;
        int tick = 0, completedAt = 0, completions = 0;
        timer.StartTimer([&] { completedAt = tick, ++completions; },
                         [&](float s) { reports.push_back(s); }, c.duration);
        for (tick = 1; tick <= 10; ++tick) Ticks(1);
        EXPECT_EQ(reports, c.reports) << c.duration;
        EXPECT_EQ(completedAt, c.completeOnTick) << c.duration;
        EXPECT_EQ(completions, 1) << c.duration;
    }
}

TEST_F(TimerTest, StoppedBetweenTicksReportsNothingMore) {
    Timer timer;
    std::vector<float> reports;
    bool completed = false;
    timer.StartTimer([&] { completed = true; }, [&](float s) { reports.push_back(s); }, 3);
    Ticks(1);
    timer.StopTimer();
    Ticks(5);
    EXPECT_EQ(reports, std::vector<float>{1});
    EXPECT_FALSE(completed);
}

TEST_F(TimerTest, EmptyCallbacksAreSkipped) {
    Timer timer;
    timer.StartTimer(nullptr, nullptr, 1);
    Ticks(3);
    EXPECT_FALSE(timer.IsStarted());
}

TEST_F(TimerTest, ATimerDroppedInsideItsOwnCallbackIsSafe) {
    auto timer = std::make_unique<Timer>();
    int completions = 0;
    timer->StartTimer([&] { ++completions, timer.reset(); }, nullptr, 1);
    Ticks(4);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(timer, nullptr);
}

TEST_F(TimerTest, ATimerDestroyedByAnEarlierSubscriberIsSkipped) {
    auto timer = std::make_unique<Timer>();
    int reports = 0;
    GlobalTimer::Tick.Add(this, 7, [&](int) { timer.reset(); });
    timer->StartTimer(
        nullptr, [&](float) { ++reports; }, 3);
    Ticks(2);
    EXPECT_EQ(reports, 0);
}

TEST_F(TimerTest, OneSecondTickFromTheFrameEvent) {
    std::vector<int> tickFrames;
    int frame = 0;
    ApplicationObserver::MonoUpdate.Add(this, 8, [&](float) { ++frame; });
    GlobalTimer::Tick.Add(this, 9, [&](int n) {
        EXPECT_EQ(n, 1);
        tickFrames.push_back(frame);
    });
    Frames(200);
    ASSERT_GE(tickFrames.size(), 3u);
    // Sixty float steps of 1/60 s sum to just under a second, so the second is full
    // after 61 frames and the tick comes in the frame after; the count then restarts
    // from zero, so every period is the same.
    EXPECT_EQ(tickFrames[1] - tickFrames[0], 62);
    EXPECT_EQ(tickFrames[2] - tickFrames[1], 62);
}

TEST_F(TimerTest, LongFramesGiveAtMostOneTickPerFrame) {
    Time::SetMaximumDeltaTime(5.0f);
    int ticks = 0;
    GlobalTimer::Tick.Add(this, 9, [&](int) { ++ticks; });
    Frames(6, 2.5f);
    // Frames alternate: accumulate 2.5 s, then tick once and drop the excess.
    EXPECT_EQ(ticks, 3);
}

TEST_F(TimerTest, NoTickBeforeStartTimer) {
    GlobalTimer::StopTimer();
    int ticks = 0;
    GlobalTimer::Tick.Add(this, 9, [&](int) { ++ticks; });
    Frames(200);
    EXPECT_EQ(ticks, 0);
}

}  // namespace

namespace {
// A renewed timer runs as a new one: counts from zero, and the old run's callbacks are gone.
TEST_F(TimerTest, ARenewedTimerRunsAsANewOne) {
    Timer timer;
    std::vector<float> reports, oldReports;
    int completions = 0, oldCompletions = 0;
    timer.StartTimer([&] { ++oldCompletions; }, [&](float s) { oldReports.push_back(s); }, 5);
    Ticks(2);
    timer.Renew();
    EXPECT_FALSE(timer.IsStarted());
    Ticks(2);  // a renewed timer waits for its start
    timer.StartTimer([&] { ++completions; }, [&](float s) { reports.push_back(s); }, 3);
    Ticks(4);
    EXPECT_EQ(oldReports, (std::vector<float>{1, 2}));
    EXPECT_EQ(oldCompletions, 0);
    EXPECT_EQ(reports, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(completions, 1);
    // Renewed from its own completion, it runs once more.
    timer.Renew();
    timer.StartTimer(
        [&] {
            ++completions;
            timer.Renew();
            timer.StartTimer([&] { ++completions; }, nullptr, 0);
        },
        nullptr, 1);
    Ticks(4);
    EXPECT_EQ(completions, 3);
}
}  // namespace

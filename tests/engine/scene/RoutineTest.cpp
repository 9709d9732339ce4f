/*
 * Checks when coroutine routines resume and what ends them early. Each test starts routines on
 * Host components, which own them, and then steps the world by hand in frames of 1/60 s. Routines
 * report through gLog or through pointers to the test's locals, so those locals must outlive any
 * routine that can still resume. The world reset around each test also restarts the frame count,
 * on which the expected frame numbers depend.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

std::vector<std::string> gLog;

class Host : public Component {
public:
    void Update() override { gLog.push_back("Update" + std::to_string(Time::FrameCount())); }
};

// The results are written only after the wait, so a caller that sets the frame to -1 beforehand
// can tell a routine that never resumed.
Routine WaitThenMark(float seconds, std::int64_t* resumedFrame, double* resumedTime) {
    co_await WaitSeconds{seconds};
    *resumedFrame = Time::FrameCount();
    *resumedTime = Time::FrameTimeExact();
}

Routine PhaseMarks() {
    gLog.push_back("begin");
    co_await EndOfFrame{};
    gLog.push_back("end-of-frame" + std::to_string(Time::FrameCount()));
    co_await NextFrame{};
    gLog.push_back("next-frame" + std::to_string(Time::FrameCount()));
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::ResetWorld();
        gLog.clear();
        // The host is created after the reset, which would otherwise destroy it with the rest of
        // the world.
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    void TearDown() override { FrameLoop::ResetWorld(); }
    static void Frame() { FrameLoop::RunFrame(1.0f / 60); }
    Host* host = nullptr;
};

}  // namespace

TEST_F(RoutineTest, WaitSecondsResumesInTheFirstFrameAtOrAfterItsTime) {
    Frame();
    const std::int64_t startFrame = Time::FrameCount();
    const double startTime = Time::FrameTimeExact();
    std::int64_t resumed = -1;
    double at = 0;
    host->StartRoutine(WaitThenMark(0.5f, &resumed, &at));
    // The limit of 60 frames is about 1 s, twice the wait, so a routine that never resumes fails
    // the assertion below instead of looping forever.
    for (int i = 0; i < 60 && resumed < 0; ++i) Frame();
    ASSERT_GT(resumed, startFrame);
    // The time may miss the deadline by rounding only. The next check steps back one frame and
    // must land before the deadline, so a resume one frame late fails.
    EXPECT_GE(at, startTime + 0.5 - 1e-9);
    EXPECT_LT(at - 1.0 / 60, startTime + 0.5);  // and not a frame later than needed
}

TEST_F(RoutineTest, ZeroSecondWaitStillWaitsForTheNextFrame) {
    Frame();
    std::int64_t resumed = -1;
    double at = 0;
    host->StartRoutine(WaitThenMark(0.0f, &resumed, &at));
    // Even a wait of 0 seconds gives control back, so nothing is written until a frame runs.
    EXPECT_EQ(resumed, -1);
    Frame();
    EXPECT_EQ(resumed, Time::FrameCount());
}

TEST_F(RoutineTest, EndOfFrameRunsAfterAllFrameHandlers) {
    Frame();
    // Drops the "Update1" entry of the warm-up frame, so the expected log starts with the routine.
    gLog.clear();
    host->StartRoutine(PhaseMarks());  // started between frames: end of the next frame
    Frame();
    Frame();
    // Frame 2 runs the host's Update before the end-of-frame mark. NextFrame, awaited at the end
    // of frame 2, resumes in frame 3, again after Update.
    EXPECT_EQ(gLog, (std::vector<std::string>{"begin", "Update2", "end-of-frame2", "Update3",
                                              "next-frame3"}));
}

TEST_F(RoutineTest, StoppedByHandleByDestroyAndByDeactivationButNotByDisable) {
    std::int64_t a = -1, b = -1, c = -1, d = -1;
    double t;
    RoutineHandle ha = host->StartRoutine(WaitThenMark(0.1f, &a, &t));
    Host* other = GameObject::Create("Other")->AddComponent<Host>();
    other->StartRoutine(WaitThenMark(0.1f, &b, &t));
    Host* sleeper = GameObject::Create("Sleeper")->AddComponent<Host>();
    sleeper->StartRoutine(WaitThenMark(0.1f, &c, &t));
    Host* disabled = GameObject::Create("Disabled")->AddComponent<Host>();
    disabled->StartRoutine(WaitThenMark(0.1f, &d, &t));
    Routines::Stop(ha);
    // Stop also empties the handle it is given.
    EXPECT_FALSE(ha);
    Scene::Destroy(other->GetGameObject());
    sleeper->GetGameObject()->SetActive(false);
    disabled->SetEnabled(false);
    // 20 frames are about 0.33 s, well past the 0.1 s waits, so a routine still alive has time to
    // write its result.
    for (int i = 0; i < 20; ++i) Frame();
    // Waking the object again shows that deactivation ended its routine for good and did not just
    // pause it.
    sleeper->GetGameObject()->SetActive(true);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, -1);
    EXPECT_EQ(c, -1);
    EXPECT_GT(d, 0);
    EXPECT_EQ(Routines::RunningCount(), 0);
}

TEST_F(RoutineTest, DelayedJobsAndSelfStop) {
    int calls = 0;
    Routines::Delay(host, 0.05f, [&] { ++calls; });
    // Declared on its own first because the lambda captures it by reference and reads it when the
    // job runs, by which time the handle must have been assigned.
    RoutineHandle self;
    self = Routines::Delay(host, 0.0f, [&] { Routines::Stop(self); });  // stopping itself is safe
    // 10 frames are about 0.17 s, several times the 0.05 s delay, so a job that repeated would
    // push the count above 1.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Routines::RunningCount(), 0);
}

// Stopping an owner's routines reaches the ones it started after earlier ones ended (by
// finishing, by a stop, by a stop from inside), and none of another owner's.
TEST_F(RoutineTest, StopAllReachesLaterRoutinesOfAnOwnerOnly) {
    std::int64_t done = -1, later = -1, kept = -1;
    double t;
    host->StartRoutine(WaitThenMark(0.0f, &done, &t));
    RoutineHandle stopped = host->StartRoutine(WaitThenMark(1.0f, &later, &t));
    Routines::Stop(stopped);
    RoutineHandle self;
    self = Routines::Delay(host, 0.0f, [&] { Routines::Stop(self); });
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_GT(done, 0);
    Host* other = GameObject::Create("Other")->AddComponent<Host>();
    other->StartRoutine(WaitThenMark(0.1f, &kept, &t));
    host->StartRoutine(WaitThenMark(0.1f, &later, &t));
    // Called before any frame has run, so the routine just started must already be within its
    // reach. The one on the other host has the same wait and must still finish.
    host->StopAllRoutines();
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(later, -1);
    EXPECT_GT(kept, 0);
    EXPECT_EQ(Routines::RunningCount(), 0);
}

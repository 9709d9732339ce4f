/*
 * Pins down the timing and lifetime rules of tweens: when the start is read, how ease, delay,
 * loops and time scales turn frame time into a value, and when callbacks run. Many tests animate
 * the fixture's value through Value(end, duration), step the frames by hand and note callbacks by
 * name in a log to compare their order. A tween made between frames takes the whole of the next
 * frame's time, while one made inside a frame waits for the following tween update. Other tests
 * cover dead handles, destroyed targets, pool capacity and calls back into the system from a
 * running callback.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace eng::test {
namespace {

using Strings = std::vector<std::string>;
using TweenBasics = TweenFixture;

// Runs a job in its Update hook once.
class OnceInUpdate : public Component {
public:
    std::function<void()> Job;
    void Update() override {
        // Empties Job before calling it, so the job runs once and may even set a new one for the
        // next frame.
        if (Job) std::exchange(Job, nullptr)();
    }
};

// The first frame's 0.25 s must not count, as the tween did not exist when that frame began. After
// the second, 0.25 of the way to 10 is 2.5; counting both would give 5.
TEST_F(TweenBasics, MadeDuringAFrameStartsAtTheNextTweenUpdate) {
    auto* host = GameObject::Create("Host")->AddComponent<OnceInUpdate>();
    int starts = 0;
    host->Job = [&] { Value(10, 1).SetEase(Ease::Linear).OnStart([&] { ++starts; }); };
    Frame(0.25f);  // made in this frame's Update hooks, before the tween update
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(starts, 0);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_EQ(starts, 1);
}

// The start is 6, not the 0 at creation: 6 + 0.25 * (10 - 6) = 7.
TEST_F(TweenBasics, StartValueIsReadWhenTheTweenStarts) {
    Value(10, 1).SetEase(Ease::Linear);
    value = 6;  // changed by other code before the first update
    Frame(0.5f / 2);
    EXPECT_FLOAT_EQ(value, 7.0f);
}

// Both tweens move by 1 a second of their own clock. At half speed one real second gives the game
// tween 0.5 and the unscaled one 1. During the pause only the unscaled one goes on, to 2.
TEST_F(TweenBasics, AnUnscaledTweenPlaysOnRealTimeAndOnThroughAPause) {
    float game = 0, menu = 0;
    Tweens::Float(0, 8, 8, [&](float v) { game = v; }).SetEase(Ease::Linear);
    Tweens::Float(0, 8, 8, [&](float v) { menu = v; }).SetEase(Ease::Linear).SetUnscaled();
    Time::SetTimeScale(0.5f);
    Run(1, 0.25f);
    EXPECT_FLOAT_EQ(game, 0.5f);  // a second of half-speed game time
    EXPECT_FLOAT_EQ(menu, 1.0f);
    FrameLoop::SetPaused(true);
    Run(1, 0.25f);
    EXPECT_FLOAT_EQ(game, 0.5f);
    EXPECT_FLOAT_EQ(menu, 2.0f);
    FrameLoop::SetPaused(false);
    Time::SetTimeScale(1);
    // With both clocks normal again each gains 0.25, so the game tween picks up from 0.5 without
    // catching up on the pause.
    Frame(0.25f);
    EXPECT_FLOAT_EQ(game, 0.75f);
    EXPECT_FLOAT_EQ(menu, 2.25f);
}

TEST_F(TweenBasics, DefaultEaseIsOutQuad) {
    // A countdown 10 -> 0 over 10 s reads 2.5 at 5 s, not 5.
    float shown = 10;
    // Half way through, out-quad has covered 1 - 0.5 * 0.5 = 0.75 of the distance, so 10 - 7.5 =
    // 2.5 is left.
    Tweens::Float(10, 0, 10, [&](float v) { shown = v; });
    Run(5, 0.25f);
    EXPECT_NEAR(shown, 2.5f, 1e-5f);
}

TEST_F(TweenBasics, FromAppliesTheStartAtOnce) {
    value = 3;
    // Swaps the ends: the value jumps to 10 and travels back to the 3 it had. The jump comes with
    // the call, before a frame has run, so the old value is never shown in between.
    Value(10, 1).SetEase(Ease::Linear).From();
    EXPECT_EQ(value, 10.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 6.5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 3.0f);

    value = 3;
    Value(2, 1).From(true);  // from current + 2
    EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenBasics, RelativeEndIsAnOffsetFromTheStart) {
    value = 2;
    Value(3, 0.5f).SetRelative();
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

// The first tween has an int value and rounds by type, the second is a float that rounds by
// setting. Reading -3 for -2.5 rules out both truncation and rounding to even, which would give
// -2.
TEST_F(TweenBasics, IntegersAndSnappingRoundHalfAwayFromZero) {
    int counter = 0;
    Tweens::To([&] { return counter; }, [&](int v) { counter = v; }, -10, 1).SetEase(Ease::Linear);
    Frame(0.25f);
    EXPECT_EQ(counter, -3);  // -2.5
    Frame(0.125f);
    EXPECT_EQ(counter, -4);  // -3.75
    // Starts 0.375 s after the counter, so the last run of 0.75 s ends it exactly and takes the
    // counter past its end.
    Value(10, 1).SetEase(Ease::Linear).SetSnapping();
    Frame(0.25f);
    EXPECT_EQ(value, 3.0f);  // 2.5
    Run(0.75f);
    EXPECT_EQ(counter, -10);
    EXPECT_EQ(value, 10.0f);
}

// Each value type goes half way at once. The colour's alpha takes part too, from 1 to 0.5, and the
// quaternion turns by half of its 90 degrees.
TEST_F(TweenBasics, VectorColourAndQuaternionValues) {
    Vector2 v2{};
    Vector3 v3{1, 1, 1};
    Color c = Color::Black();
    Quaternion q = Quaternion::Identity();
    Tweens::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{4, -2}, 1)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{3, 5, -1}, 1)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color(1, 0.5f, 0, 0), 1)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return q; }, [&](Quaternion v) { q = v; }, Quaternion::Euler(0, 90, 0), 1)
        .SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_EQ(v2, (Vector2{2, -1}));
    EXPECT_EQ(v3, (Vector3{2, 3, 0}));
    EXPECT_EQ(c, Color(0.5f, 0.25f, 0, 0.5f));
    EXPECT_NEAR(q.EulerAngles().y, 45.0f, 1e-3f);
}

struct LoopCase {
    const char* name;
    // A negative count means endless, and the checks after the run branch on it.
    int loops;
    LoopType type;
    Ease ease;
    std::vector<std::pair<float, float>> expected;  // (time, value) for 0 -> 10 over 1 s
};

TEST_F(TweenBasics, LoopModes) {
    // Yoyo plays the eased curve backwards: at 1.5 s it reads 7.5 again, where a fresh out-quad
    // from 10 to 0 would read 2.5. Restart ends on 10, not on the 0 of a new loop. Incremental
    // begins each loop where the last one ended, so 2.25 s gives 20 + 2.5.
    const LoopCase cases[] = {
        {"yoyo out-quad",
         2,
         LoopType::Yoyo,
         Ease::OutQuad,
         {{0.5f, 7.5f}, {1, 10}, {1.5f, 7.5f}, {2, 0}}},
        {"restart", 2, LoopType::Restart, Ease::Linear, {{0.5f, 5}, {1.25f, 2.5f}, {2, 10}}},
        {"incremental",
         3,
         LoopType::Incremental,
         Ease::Linear,
         {{0.5f, 5}, {1.5f, 15}, {2.25f, 22.5f}, {3, 30}}},
        {"endless yoyo",
         -1,
         LoopType::Yoyo,
         Ease::Linear,
         {{0.5f, 5}, {1.25f, 7.5f}, {2.5f, 5}, {3.75f, 2.5f}}},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tweens::Reset();
        value = 0;
        int steps = 0, completes = 0;
        Tween t = Value(10, 1)
                      .SetEase(c.ease)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
        float now = 0;
        for (auto [time, expected] : c.expected) {
            // The table holds absolute times, so the part already played is taken off.
            Run(time - now);
            now = time;
            EXPECT_NEAR(value, expected, 1e-4f) << "at " << time;
        }
        // The last loop counts as a step as well, so steps equals loops, and the finished tween's
        // handle is no longer valid. An endless tween never completes.
        if (c.loops > 0) {
            EXPECT_EQ(steps, c.loops);
            EXPECT_EQ(completes, 1);
            EXPECT_FALSE(t.IsValid());
        } else {
            EXPECT_EQ(completes, 0);
            EXPECT_TRUE(t.IsPlaying());
        }
    }
}

// The last loop reports its step before complete, and kill comes last. Updates are counted apart
// from the log, so the order of the single events stays easy to compare.
TEST_F(TweenBasics, CallbackOrderOverALoopedTween) {
    int updates = 0;
    Value(1, 0.25f)
        .SetLoops(2)
        .OnStart(Note("start"))
        .OnPlay(Note("play"))
        .OnUpdate([&] { ++updates; })
        .OnStepComplete(Note("step"))
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    Run(0.5f);
    EXPECT_EQ(log, (Strings{"start", "play", "step", "step", "complete", "kill"}));
    EXPECT_EQ(updates, 4);
}

TEST_F(TweenBasics, KillLeavesTheValueAndRunsOnlyOnKill) {
    struct Case {
        const char* name;
        int loops;
        // Gets the handle after half the duration, when the value is 5. The last case ignores it
        // and ends the tween through KillAll.
        std::function<void(Tween)> act;
        float expected;
        Strings callbacks;
    };
    // A plain kill leaves the value at 5. Killing with true moves it to 10 and also reports
    // complete, except for an endless tween: that one jumps to the end of its loop but has no
    // completion to report.
    const Case cases[] = {
        {"kill", 1, [](Tween t) { t.Kill(); }, 5, {"kill"}},
        {"kill completing", 1, [](Tween t) { t.Kill(true); }, 10, {"complete", "kill"}},
        {"kill completing endless", -1, [](Tween t) { t.Kill(true); }, 10, {"kill"}},
        {"complete", 1, [](Tween t) { t.Complete(); }, 10, {"complete", "kill"}},
        {"kill by target", 1, [](Tween) { Tweens::KillAll(); }, 5, {"kill"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tweens::Reset();
        value = 0;
        log.clear();
        Tween t = Value(10, 1)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops)
                      .OnComplete(Note("complete"))
                      .OnKill(Note("kill"));
        Run(0.5f);
        c.act(t);
        EXPECT_FLOAT_EQ(value, c.expected);
        EXPECT_EQ(log, c.callbacks);
        EXPECT_FALSE(t.IsValid());
        // Plays on past the original end, so a tween that was still alive inside would change the
        // value or the log.
        Run(0.5f);  // nothing more happens
        EXPECT_FLOAT_EQ(value, c.expected);
        EXPECT_EQ(log, c.callbacks);
        t.Kill();  // a dead handle is harmless
    }
}

// The delay uses up the first 0.5 s, and OnStart waits for it too. After 0.75 s in all, 0.25 of
// the 0.5 s has played, which is half of 10.
TEST_F(TweenBasics, DelayHoldsTheStart) {
    int starts = 0;
    Value(10, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    Run(0.25f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(starts, 0);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_EQ(starts, 1);
}

// The paused 0.5 s is not made up later: 0.25 s before and 0.25 s after give 5. OnPlay runs at the
// first start and again on resuming.
TEST_F(TweenBasics, PauseAndPlay) {
    Tween t = Value(10, 1).SetEase(Ease::Linear).OnPlay(Note("play")).OnPause(Note("pause"));
    Run(0.25f);
    t.Pause();
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_EQ(log, (Strings{"play", "pause", "play"}));
}

TEST_F(TweenBasics, TimeScaleAndGameTime) {
    Time::SetTimeScale(0.5f);
    Value(10, 1).SetEase(Ease::Linear);
    Run(1);
    EXPECT_FLOAT_EQ(value, 5.0f);  // half a second of game time
    Time::SetTimeScale(1);
    float other = 0;
    // A tween's own scale multiplies the game's: 0.25 s at double speed is half of the 1 s.
    Tweens::Float(0, 10, 1, [&](float v) { other = v; }).SetEase(Ease::Linear).SetTimeScale(2);
    Run(0.25f);
    EXPECT_FLOAT_EQ(other, 5.0f);
}

TEST_F(TweenBasics, KillByTargetLeavesOthers) {
    Transform* a = NewObject("A");
    Transform* b = NewObject("B");
    Tweens::Move(a, {1, 0, 0}, 1);
    Tweens::Scale(a, 2.0f, 1);
    Tweens::Move(b, {1, 0, 0}, 1).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_TRUE(Tweens::IsTweening(a));
    // Returns how many tweens it ended, here the move and the scale. The tween of b has to go on
    // undisturbed, to 0.5 after half its time.
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_FALSE(Tweens::IsTweening(a));
    const Vector3 left = a->Position();
    Run(0.25f);
    EXPECT_EQ(a->Position(), left);
    EXPECT_FLOAT_EQ(b->Position().x, 0.5f);
    // A null target matches nothing, so b's tween must not be counted.
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

TEST_F(TweenBasics, DestroyedTargetIsKilledBeforeItIsTouched) {
    Transform* t = NewObject();
    GameObject* go = t->GetGameObject();
    Tween move = Tweens::Move(t, {10, 0, 0}, 1).OnComplete(Note("complete")).OnKill(Note("kill"));
    Tween scale = Tweens::Scale(t, 3.0f, 1).SetDelay(0.5f).OnKill(Note("kill delayed"));
    Tween paused = Tweens::LocalMoveZ(t, 3.0f, 1).OnKill(Note("kill paused"));
    paused.Pause();
    Run(0.25f);
    // The object still exists during the next frame's tween update, so nothing is killed then and
    // the log stays empty. The update after that finds it gone.
    Scene::Destroy(go);  // gone at the end of the next frame
    Frame();
    EXPECT_EQ(log, Strings{});
    Frame();  // ASan: no access to the freed transform
    EXPECT_FALSE(move.IsValid());
    // Delayed and paused tweens are cleared as well, although they are not advancing. The log
    // shows the order in which they were made, and no complete among them.
    EXPECT_FALSE(scale.IsValid());
    EXPECT_FALSE(paused.IsValid());
    EXPECT_EQ(log, (Strings{"kill", "kill delayed", "kill paused"}));

    // Destroyed at once, then completed through its handle: nothing touches it.
    Transform* u = NewObject();
    Tween m2 = Tweens::Move(u, {1, 1, 1}, 1).OnComplete(Note("complete"));
    Scene::DestroyImmediate(u->GetGameObject());
    // Completing would write the end value, but the target is already freed. The handle must go
    // dead without running the complete callback, so the log's last entry stays as it was.
    m2.Complete();
    EXPECT_FALSE(m2.IsValid());
    EXPECT_EQ(log.back(), "kill paused");
}

TEST_F(TweenBasics, CallbacksMayKillAndCreateTweens) {
    Tween other = Value(10, 1);
    // Declared first and assigned below, because the callback refers to it by name and needs the
    // handle to itself.
    Tween self;
    float second = 0;
    self = Tweens::Float(0, 1, 1, [&](float) {})
               .OnUpdate([&] {
                   // The callback changes the very list the update is walking: it ends the running
                   // tween, ends another and adds a third. Since it kills its own tween, it runs
                   // just once.
                   self.Kill();   // itself, while it runs
                   other.Kill();  // and another
                   Tweens::Float(0, 1, 0.25f, [&](float v) { second = v; }).SetEase(Ease::Linear);
               })
               .OnKill(Note("self killed"));
    Frame(0.125f);
    EXPECT_FALSE(self.IsValid());
    EXPECT_FALSE(other.IsValid());
    EXPECT_EQ(log, Strings{"self killed"});
    EXPECT_EQ(second, 0.0f);  // made during the update: starts at the next one
    Frame(0.125f);
    EXPECT_FLOAT_EQ(second, 0.5f);
}

TEST_F(TweenBasics, CapacityPreallocatesAndStillGrows) {
    Tweens::SetCapacity(125, 40);
    EXPECT_GE(Tweens::TweenCapacity(), 125);
    EXPECT_GE(Tweens::SequenceCapacity(), 40);
    Tweens::SetCapacity(10, 30);  // tweens raised to the sequences; never shrinks
    EXPECT_GE(Tweens::TweenCapacity(), 125);

    LogCapture capture;
    const int before = Tweens::TweenCapacity();
    // Sized up front to ten more than the pool holds. The vector must not grow afterwards, as each
    // tween below keeps a reference to one element.
    std::vector<float> values(static_cast<std::size_t>(before) + 10, 0.0f);
    for (auto& v : values) Tweens::Float(0, 1, 0.25f, [&v](float x) { v = x; });
    EXPECT_GT(Tweens::TweenCapacity(), before);
    // One warning for the growth, not one for each tween beyond the limit.
    EXPECT_EQ(capture.Count(LogLevel::Warning, "capacity"), 1);
    Run(0.25f);
    for (float v : values) EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(Tweens::Count(), 0);
}

// Reserve adds room without changing the numbers set by SetCapacity, so the settings still read
// 125 and 40 while the real capacity is larger.
TEST_F(TweenBasics, ReservedRoomPlaysWithoutGrowingAndKeepsTheSetting) {
    Tweens::SetCapacity(125, 40);
    // Based on the current capacity, which earlier tests may have raised, so that Reserve really
    // has to add room.
    const int tweens = Tweens::TweenCapacity() + 100, sequences = Tweens::SequenceCapacity() + 50;
    Tweens::Reserve(tweens, sequences);
    EXPECT_GE(Tweens::TweenCapacity(), tweens);
    EXPECT_GE(Tweens::SequenceCapacity(), sequences);
    EXPECT_EQ(Tweens::TweenCapacitySetting(), 125);
    EXPECT_EQ(Tweens::SequenceCapacitySetting(), 40);
    Tweens::Reserve(1, 1);  // never shrinks
    EXPECT_GE(Tweens::TweenCapacity(), tweens);

    // A peak within the reserved room: no pool grows, so no warning.
    LogCapture capture;
    float sink = 0;
    // Makes as many sequences as were reserved, each with a tween inside, and plays no frame, so
    // they all exist at the same time.
    for (int i = 0; i < sequences; ++i)
        Tweens::NewSequence().Append(Tweens::Float(0, 1, 0.1f, [&sink](float x) { sink = x; }));
    EXPECT_EQ(capture.Count(LogLevel::Warning, "capacity"), 0);
    EXPECT_GE(Tweens::SequenceCapacity(), sequences);
}

TEST_F(TweenBasics, SettersAfterTheStartDoNothing) {
    Tween t = Value(10, 1).SetEase(Ease::Linear);
    Run(0.25f);
    // Accepted without effect once the tween has begun. In-quad would read 2.5 at half time and
    // the delay would hold the value back, but it goes on in a straight line to 5.
    t.SetEase(Ease::InQuad).SetLoops(3).SetDelay(5);
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_EQ(t.Duration(true), 1.0f);
}

// NaN as duration becomes 0, and neither the negative delay nor the infinite time scale keeps the
// tween from finishing. It still writes its end value before it goes.
TEST_F(TweenBasics, BadNumbersAreRefused) {
    Tween t =
        Value(10, std::nanf("")).SetDelay(-1).SetTimeScale(std::numeric_limits<float>::infinity());
    EXPECT_EQ(t.Duration(), 0.0f);  // a zero-length tween: done at its first update
    Frame();
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(t.IsValid());
}

// The finished tween stays until it is killed by hand. It is complete and not playing, yet its
// handle remains valid.
TEST_F(TweenBasics, AutoKillOffKeepsTheCompletedTween) {
    Tween t = Value(10, 0.25f).SetAutoKill(false);
    Run(0.5f);
    EXPECT_TRUE(t.IsValid());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Kill();
    EXPECT_FALSE(t.IsValid());
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

// A frame of 0.25 s spans 250,000 loops of 1e-6 s. The number handled in one frame has to be
// limited, so both frames together report at most 200 steps, and the value stays between its two
// ends.
TEST_F(TweenBasics, TinyEndlessLoopsDoNotStallALongFrame) {
    int steps = 0;
    Tween t =
        Value(1, 1e-6f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] {
            ++steps;
        });
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_GT(steps, 0);
    EXPECT_LE(steps, 200);
    EXPECT_GE(value, 0.0f);
    EXPECT_LE(value, 1.0f);
}

// Each loop adds its 90 degrees to the last one's end, giving 270. Loops that started over would
// stop at 90.
TEST_F(TweenBasics, IncrementalRotationKeepsTurning) {
    Transform* t = NewObject();
    Tweens::Rotate(t, {0, 90, 0}, 0.25f, RotateMode::LocalAxisAdd)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Incremental);
    Run(0.75f);
    EXPECT_NEAR(Quaternion::Angle(t->Rotation(), Quaternion::Euler(0, 270, 0)), 0.0f, 0.05f);
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

class Watcher : public Component {
public:
    // Must be set before the first frame, as Update reads through it without a check.
    const float* watched = nullptr;
    std::vector<float> seen;
    void Update() override { seen.push_back(*watched); }
};

TEST_F(TweenBasics, TweensRunAfterTheUpdateHooksOnce) {
    auto* watcher = GameObject::Create("Watcher")->AddComponent<Watcher>();
    watcher->watched = &value;
    int updates = 0;
    Value(10, 1).SetEase(Ease::Linear).OnUpdate([&] { ++updates; });
    // Frame one: the hook sees 0, then the tween writes 2.5. Frame two: the hook sees 2.5, then
    // the tween writes 5. Tweens running before the hooks would give 2.5 and 5.
    Frame(0.25f);
    Frame(0.25f);
    // Each frame's Update hooks see the value of the frame before.
    EXPECT_EQ(watcher->seen, (std::vector<float>{0, 2.5f}));
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_EQ(updates, 2);
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

TEST_F(TweenBasics, ResetOrUpdateFromACallbackIsSafe) {
    float later = 0;
    // Made first, so its callback runs ahead of the tween below. If the nested update counted, its
    // 5 s would carry that one to its end at 1 instead of 0.25.
    Value(10, 1).OnUpdate([] { Tweens::Update(5); });  // ignored: one update per frame
    Tweens::Float(0, 1, 1, [&](float v) { later = v; }).SetEase(Ease::Linear);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(later, 0.25f);
    // Both callbacks are due in the same frame with no time between them. The reset in the first
    // must stop the sequence before the second is reached.
    Tweens::NewSequence().AppendCallback([] { Tweens::Reset(); }).AppendCallback(Note("never"));
    Frame(0.25f);  // ASan: the update must not walk the cleared list
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Tweens::Count(), 0);
    // A new tween after the reset must play as usual, so the interrupted update has left nothing
    // blocked.
    Value(1, 0.25f);
    Run(0.5f);
    EXPECT_EQ(value, 1.0f);
}

}  // namespace
}  // namespace eng::test

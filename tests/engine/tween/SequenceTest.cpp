/*
 * Checks how sequences place tweens, intervals and callbacks on one timeline and play them back.
 * Each test builds a sequence, moves the clock by Frame or Run, then compares the slot values and
 * the log of callback names with times worked out in advance. Items must be added before the first
 * update, which starts the sequence and freezes its layout. A Frame advances 0.125 s, and most
 * durations are multiples of that, so checks fall exactly on the boundaries of items.
 */
#include <gtest/gtest.h>

#include "tests/engine/tween/TweenTestSupport.h"

namespace eng::test {
namespace {

using Strings = std::vector<std::string>;

class SequenceTimeline : public TweenFixture {
protected:
    // A linear 0 -> 1 tween of slot i.
    Tween Slot(int i, float duration) {
        // The getter and setter reach the slot through the fixture, so the tween must not be
        // updated after the fixture is gone. The linear ease makes each expected value a plain
        // fraction of the elapsed time.
        return Tweens::To([this, i] { return slots[i]; }, [this, i](float v) { slots[i] = v; },
                          1.0f, duration)
            .SetEase(Ease::Linear);
    }
    // Zeroed for each test, since googletest builds a new fixture every time; the expected values
    // count on starting from 0.
    float slots[8] = {};
};

TEST_F(SequenceTimeline, WorkedTimeline) {
    // A [0,1]  B [0,0.5]  interval [1,1.25]  C [1,2] (joins the interval's start)
    // D [2,2.5]  E [0.2,3.2]  f at 3.2
    Sequence s = Tweens::NewSequence()
                     .Append(Slot(0, 1.0f))
                     .Join(Slot(1, 0.5f))
                     .AppendInterval(0.25f)
                     .Join(Slot(2, 1.0f))
                     .Append(Slot(3, 0.5f))
                     .Insert(0.2f, Slot(4, 3.0f))
                     .AppendCallback(Note("f"));
    // The end is set by the item that finishes last, not by the last one appended: E runs from 0.2
    // for 3 s. The callback is appended at that end.
    EXPECT_FLOAT_EQ(s.Duration(), 3.2f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(slots[0], 1.0f);
    EXPECT_FLOAT_EQ(slots[1], 1.0f);
    EXPECT_EQ(slots[2], 0.0f);  // C waits for 1.0
    // E began at 0.2, so at 1.0 it has played 0.8 of its 3 s.
    EXPECT_NEAR(slots[4], 0.8f / 3.0f, 1e-6f);
    Run(0.125f);
    EXPECT_FLOAT_EQ(slots[2], 0.125f);
    Run(1.0f);  // 2.125
    EXPECT_FLOAT_EQ(slots[2], 1.0f);
    // D starts at 2.0, where C ends, and has played 0.125 of its 0.5 s.
    EXPECT_FLOAT_EQ(slots[3], 0.25f);
    Run(1.0f);  // 3.125
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(s.IsValid());
    Run(0.125f);  // 3.25: past 3.2
    EXPECT_EQ(log, Strings{"f"});
    EXPECT_FLOAT_EQ(slots[4], 1.0f);
    // Once complete, the sequence is released and its handle turns invalid.
    EXPECT_FALSE(s.IsValid());
}

TEST_F(SequenceTimeline, OwnEaseShapesTheWholeTimeline) {
    Tweens::NewSequence().Append(Slot(0, 1.0f)).SetEase(Ease::OutQuad);
    Run(0.5f);
    // The ease bends the sequence's own clock: half the time gives position 0.75, and the linear
    // slot follows it.
    EXPECT_FLOAT_EQ(slots[0], 0.75f);
}

TEST_F(SequenceTimeline, CallbacksAtOneTimeFireInInsertionOrder) {
    Tweens::NewSequence()
        .AppendCallback(Note("a"))  // at 0
        .InsertCallback(0.25f, Note("c"))
        .InsertCallback(0.25f, Note("d"))
        .PrependCallback(Note("b"))  // also at 0, added after a
        .Append(Slot(0, 0.5f))       // at 0.25, after the last callback
        .OnStart(Note("start"))
        .OnComplete(Note("complete"));
    // The first update reaches 0.125, which passes the callbacks at 0 but not those at 0.25. A
    // prepended callback has no length, so it moves nothing.
    Frame();
    EXPECT_EQ(log, (Strings{"start", "a", "b"}));
    // Now at 0.625, short of the end at 0.75 (0.25 plus the slot's 0.5), so complete must not be
    // logged yet.
    Run(0.5f);
    EXPECT_EQ(log, (Strings{"start", "a", "b", "c", "d"}));
    Run(0.125f);
    EXPECT_EQ(log, (Strings{"start", "a", "b", "c", "d", "complete"}));
}

TEST_F(SequenceTimeline, NestedSequencesAndNestedCallbacks) {
    Sequence inner = Tweens::NewSequence()
                         .Append(Slot(1, 0.25f))
                         .Append(Slot(2, 0.25f).OnComplete(Note("inner slot")));
    inner.OnComplete(Note("inner"));
    Sequence outer =
        Tweens::NewSequence().Append(Slot(0, 0.5f)).Insert(0.25f, inner).OnComplete(Note("outer"));
    // The inner sequence lasts 0.5 and starts at 0.25, so it outlasts the outer slot and sets the
    // length.
    EXPECT_FLOAT_EQ(outer.Duration(), 0.75f);
    EXPECT_TRUE(inner.IsNested());
    Run(0.375f);
    EXPECT_FLOAT_EQ(slots[0], 0.75f);
    // At 0.375 the inner clock reads 0.125, half of its first slot.
    EXPECT_FLOAT_EQ(slots[1], 0.5f);
    EXPECT_EQ(slots[2], 0.0f);
    Run(0.375f);
    EXPECT_FLOAT_EQ(slots[2], 1.0f);
    // All three end in the same update; completion is reported from the innermost outwards.
    EXPECT_EQ(log, (Strings{"inner slot", "inner", "outer"}));
    inner.Kill();  // nested handles are driven by their parent only: harmless
}

TEST_F(SequenceTimeline, PrependAndDelaysShiftTheTimeline) {
    Sequence s = Tweens::NewSequence()
                     .Append(Slot(0, 0.25f))
                     .Prepend(Slot(1, 0.25f))
                     .PrependInterval(0.25f)
                     .Append(Slot(2, 0.25f).SetDelay(0.25f));  // a nested delay is honoured
    // Each prepend pushes back what is already there: interval 0 to 0.25, slot 1 to 0.5, slot 0 to
    // 0.75. Then come slot 2's delay to 1.0 and its play to 1.25.
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    Run(0.375f);  // interval, then slot 1 half way
    EXPECT_FLOAT_EQ(slots[1], 0.5f);
    EXPECT_EQ(slots[0], 0.0f);
    Run(0.375f);  // 0.75: slot 0 done
    EXPECT_FLOAT_EQ(slots[0], 1.0f);
    Run(0.25f);  // 1.0: slot 2 still in its delay
    EXPECT_EQ(slots[2], 0.0f);
    Run(0.125f);
    EXPECT_FLOAT_EQ(slots[2], 0.5f);
}

TEST_F(SequenceTimeline, RestartLoopsRewindAndRefireTheirCallbacks) {
    int loopStarts = 0, steps = 0;
    Tweens::NewSequence()
        .InsertCallback(0, [&] { ++loopStarts; })
        .Append(Slot(0, 0.5f))
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; })
        .OnComplete(Note("done"));
    Run(0.75f);
    EXPECT_FLOAT_EQ(slots[0], 0.5f);  // second loop, from the start again
    // The callback at time 0 belongs to the timeline, so it fires again as each loop begins.
    EXPECT_EQ(loopStarts, 2);
    Run(0.75f);
    EXPECT_EQ(loopStarts, 3);
    // The last loop counts as a step too, while OnComplete is called once, after all loops.
    EXPECT_EQ(steps, 3);
    EXPECT_FLOAT_EQ(slots[0], 1.0f);
    EXPECT_EQ(log, Strings{"done"});
}

TEST_F(SequenceTimeline, YoyoLoopsPlayTheTimelineBackwards) {
    Tweens::NewSequence().Append(Slot(0, 0.5f)).Append(Slot(1, 0.5f)).SetLoops(2, LoopType::Yoyo);
    Run(1.25f);  // a quarter into the backward pass
    // 1.25 s is 0.25 into the way back, so the timeline stands at 0.75: slot 1 is half way and
    // slot 0 still at its end.
    EXPECT_FLOAT_EQ(slots[1], 0.5f);
    EXPECT_FLOAT_EQ(slots[0], 1.0f);
    Run(0.5f);
    EXPECT_EQ(slots[1], 0.0f);
    EXPECT_FLOAT_EQ(slots[0], 0.5f);
    Run(0.25f);
    // An even number of yoyo loops ends where it began, with the values at their start.
    EXPECT_EQ(slots[0], 0.0f);
}

TEST_F(SequenceTimeline, StartCallbackRunsAtTheFirstUpdateEvenWithADelay) {
    Sequence s = Tweens::NewSequence().Append(Slot(0, 0.5f)).SetDelay(0.5f).OnStart(Note("start"));
    EXPECT_TRUE(log.empty());
    Frame();
    EXPECT_EQ(log, Strings{"start"});
    // With the first frame this makes 0.5 s, exactly the delay, so nothing has moved yet.
    Run(0.375f);
    EXPECT_EQ(slots[0], 0.0f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(slots[0], 0.5f);
    EXPECT_TRUE(s.IsValid());
}

TEST_F(SequenceTimeline, KillCompletingSkipsTimelineCallbacksCompleteWithCallbacksFiresThem) {
    // Both ways of ending early put the values at their end and fire the sequence's own complete
    // and kill callbacks. They differ in what lies on the timeline: Kill(true) passes over it
    // silently.
    for (bool withCallbacks : {false, true}) {
        SCOPED_TRACE(withCallbacks);
        // Both rounds share one fixture, so the first round's tweens and log must be cleared or
        // they would show up in the second.
        Tweens::Reset();
        log.clear();
        Sequence s = Tweens::NewSequence()
                         .Append(Slot(0, 1.0f).OnComplete(Note("nested complete")))
                         .AppendCallback(Note("end callback"))
                         .OnComplete(Note("complete"))
                         .OnKill(Note("kill"));
        Run(0.5f);
        if (withCallbacks)
            s.Complete(true);
        else
            s.Kill(true);
        EXPECT_FLOAT_EQ(slots[0], 1.0f);
        if (withCallbacks)
            EXPECT_EQ(log, (Strings{"nested complete", "end callback", "complete", "kill"}));
        else
            EXPECT_EQ(log, (Strings{"complete", "kill"}));
        EXPECT_FALSE(s.IsValid());
    }
}

TEST_F(SequenceTimeline, KilledInsideItsOwnCallbackStopsAtOnce) {
    // Declared before it is built so the callback can capture it by reference. Callbacks run in an
    // update, by which time the handle has been assigned.
    Sequence s;
    s = Tweens::NewSequence()
            .AppendCallback([&] { s.Kill(); })
            .AppendCallback(Note("never"))
            .Append(Slot(0, 0.5f))
            .OnKill(Note("kill"));
    Run(0.5f);
    // The second callback is also at time 0, so this shows that a kill ends the current pass over
    // the timeline, not just later updates.
    EXPECT_EQ(log, Strings{"kill"});
    EXPECT_EQ(slots[0], 0.0f);
}

TEST_F(SequenceTimeline, DestroyedNestedTargetIsSkippedAndTheRestPlays) {
    Transform* a = NewObject("A");
    Transform* b = NewObject("B");
    Sequence s = Tweens::NewSequence()
                     .Append(Tweens::MoveX(a, 1, 0.5f).SetEase(Ease::Linear))
                     .Join(Tweens::MoveX(b, 1, 1).SetEase(Ease::Linear))
                     .OnComplete(Note("complete"));
    Run(0.25f);
    // Object A goes half way through its tween. Its part is dropped, but B still needs its full
    // second and the sequence must complete.
    Scene::Destroy(a->GetGameObject());
    Run(1.0f);
    EXPECT_FLOAT_EQ(b->Position().x, 1.0f);
    EXPECT_EQ(log, Strings{"complete"});
    EXPECT_FALSE(s.IsValid());
}

TEST_F(SequenceTimeline, EndlessNestedLoopsPlayOnce) {
    Sequence s = Tweens::NewSequence().Append(Slot(0, 0.5f).SetLoops(-1)).Append(Slot(1, 0.5f));
    // An endless child would leave the items after it no start time, so it counts as a single
    // pass: 0.5 + 0.5.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(slots[0], 1.0f);
    EXPECT_FLOAT_EQ(slots[1], 1.0f);
    EXPECT_FALSE(s.IsValid());
}

TEST_F(SequenceTimeline, EmptyAndIntervalOnlySequencesComplete) {
    Tweens::NewSequence().OnStart(Note("empty start")).OnComplete(Note("empty done"));
    Tweens::NewSequence().AppendInterval(0.25f).OnComplete(Note("interval done"));
    Tweens::DelayedCall(0.25f, Note("delayed"));
    Frame();
    EXPECT_EQ(log, (Strings{"empty start", "empty done"}));
    Frame();
    // Two frames make 0.25 s, so both end in this update and report in the order they were
    // created.
    EXPECT_EQ(log, (Strings{"empty start", "empty done", "interval done", "delayed"}));
}

TEST_F(SequenceTimeline, ItemsCannotBeAddedAfterTheStartNorNestedTwice) {
    Tween p = Slot(0, 0.5f);
    Sequence s = Tweens::NewSequence().Append(p);
    Sequence other = Tweens::NewSequence().Append(p);  // already nested: ignored
    // The tween stays with its first parent, so this sequence remains empty.
    EXPECT_EQ(other.Duration(), 0.0f);
    s.Append(s);  // itself: ignored
    Frame();
    s.Append(Slot(1, 5.0f)).AppendInterval(3);
    // The first update fixed the layout, so neither the 5 s tween nor the 3 s interval is added.
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
}

TEST_F(SequenceTimeline, RestartOfTwoTweensOnOneValueReturnsToRest) {
    // Like a pendulum: out to 1 and back to 0 on the same value, looping.
    float angle = 0;
    // The second tween must read its start value when its turn comes. Read while building, it
    // would be 0, and a move from 0 to 0 would show no way back.
    auto get = [&] { return angle; };
    auto set = [&](float v) { angle = v; };
    std::vector<float> seen;
    Tweens::NewSequence()
        .Append(Tweens::To(get, set, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::To(get, set, 0.0f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(-1)
        .OnUpdate([&] { seen.push_back(angle); });
    Run(2.0f);
    const std::vector<float> expected = {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
    // 2 s in steps of 0.125 gives 16 updates, eight to a loop, so both loops are compared with the
    // same eight values.
    ASSERT_EQ(seen.size(), 16u);
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i % 8], 1e-6f) << i;
}

TEST_F(SequenceTimeline, StepShapedSequence) {
    // A 0.3 s step: the jump, a joined take-off (3 parts), a landing inserted at 0.28 s.
    Transform* shoe = NewObject("Shoe");
    Transform* model = NewObject("Model");
    bool jumping = false;
    Sequence takeOff = Tweens::NewSequence()
                           .Append(Tweens::Scale(model, Vector3{1.2f, 0.8f, 1.2f}, 0.0125f))
                           .Append(Tweens::Scale(model, 1.0f, 0.025f))
                           .Join(Tweens::LocalRotate(model, {0, 0, -10}, 0.025f))
                           .Append(Tweens::Scale(model, Vector3{1, 1.5f, 1}, 0.00625f));
    // This ease shapes the take-off as a whole, over its 0.04375 s.
    takeOff.SetEase(Ease::InQuad);
    Sequence landing = Tweens::NewSequence()
                           .Append(Tweens::Scale(model, Vector3{1.4f, 0.7f, 1.4f}, 0.05f))
                           .Join(Tweens::LocalRotate(model, {0, 0, 0}, 0.05f))
                           .Append(Tweens::Scale(model, 1.0f, 0.1f));
    // As a nested sequence it starts when the parent reaches 0.28, so its start callback marks
    // that moment.
    landing.SetEase(Ease::InQuad).OnStart(Note("landing"));
    Sequence step =
        Tweens::NewSequence()
            .Append(Tweens::Jump(shoe, {2, 0, 0}, 1, 1, 0.3f).OnComplete(Note("landed")))
            .Join(takeOff)
            .Insert(0.28f, landing)
            .OnStart([&] { jumping = true; })
            .OnComplete(Note("step done"));
    // The landing outlasts the jump: 0.28 + 0.05 + 0.1.
    EXPECT_FLOAT_EQ(step.Duration(), 0.43f);
    EXPECT_FALSE(jumping);
    FrameLoop::RunFrame(1.0f / 60);
    EXPECT_TRUE(jumping);
    // Seventeen frames in all: past 0.28, where the landing starts, but before the jump ends at
    // 0.3.
    for (int i = 0; i < 16; ++i) FrameLoop::RunFrame(1.0f / 60);  // 0.2833 s
    EXPECT_EQ(log, Strings{"landing"});
    for (int i = 0; i < 2; ++i) FrameLoop::RunFrame(1.0f / 60);  // 0.3167 s
    EXPECT_EQ(log, (Strings{"landing", "landed"}));
    EXPECT_EQ(shoe->Position(), (Vector3{2, 0, 0}));
    Run(0.25f);
    EXPECT_EQ(log, (Strings{"landing", "landed", "step done"}));
    // Take-off and landing both drive the model's scale; the last tween must leave it exactly at
    // one, or errors would build up from step to step.
    EXPECT_EQ(model->LocalScale(), Vector3::One());
    EXPECT_TRUE(model->LocalRotation() == Quaternion::Identity());
}

}  // namespace
}  // namespace eng::test

// The two effects that animate their own parts: the harmful edible's splat (pops up,
// holds, shrinks, goes back by itself) and the apple crash (flies apart, never goes back).
#include <cmath>

#include "engine/tween/Tweens.h"
#include "game/camera/AppleCrashEffect.h"
#include "game/world/ShitCrashEffect.h"
#include "tests/game/GameTestEnv.h"

namespace {

// Compares axis by axis, so the tolerance holds for each coordinate and not for the distance. A
// failure is reported at a line in this helper, and the text in what tells which call it came
// from.
void ExpectNear(Vector3 got, Vector3 want, float tol, const char* what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// An effect given back to the pool hangs under the pool's own transform, while one taken with a
// null parent does not, so the parent alone tells the two states apart.
bool Parked(const Component* c) {
    return c->GetTransform()->Parent() == PoolObjects::Instance()->GetTransform();
}

class TweenedEffectsTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Starts with no tweens left from another test; the checks on eng::Tweens::Count() rely on
        // that.
        eng::Tweens::Reset();
        eng::Tweens::Init();
        // The blob's rest height of 0.5 and rest scale of 0.1 are the numbers the splat tests
        // expect back, and SplatAt starts its scale from the same 0.1. Change them together.
        Put("templates", "Splat", R"({"name":"Splat","components":[
              {"type":"ShitCrashEffect","_effect":"#Blob"}],
            "children":[{"name":"Blob","position":[0,0.5,0],"scale":[0.1,0.1,0.1]}]})");
        // The two apples rest at different offsets from the node, one along x and one along y and
        // z, so a flight that scales the offset shows on all three axes. Neither gives a scale,
        // and the tests expect both to rest at one.
        Put("templates", "Crash", R"({"name":"Crash","components":[
              {"type":"AppleCrashEffect","apples":["#A","#B"]}],
            "children":[{"name":"A","position":[0.2,0,0]},{"name":"B","position":[0,0.1,-0.3]}]})");
        // The pool's list names both templates and has to be in place before Init.
        Put("configs", "PoolObjectsStorage", R"({"ObjectsInPool":["Splat","Crash"]})");
        PoolObjects::Instance()->Init();
    }
    void TearDown() override {
        eng::Tweens::Reset();
        GameTest::TearDown();
    }
};

// Where the splat's timeline puts the blob after `elapsed` seconds: the sequence's
// in-quad stretches the 0.1 s pop to about 0.32 s of real time.
struct SplatPose {
    // The rise is measured from the blob's rest position, while the scale is the blob's local
    // scale itself.
    float rise, scale;
};
// Squaring the elapsed share gives the place on the timeline, and the pose is read there. At 0.2 s
// the place is 0.04, the pop is outQuad(0.4) = 0.64, so the rise is 1.92 and the scale 0.1 + 7.9 *
// 0.64 = 5.156. From 1 s on the time is clamped and the scale stays at 0.
SplatPose SplatAt(float elapsed) {
    const float D = 1.0f;
    const float u = std::fmin(elapsed / D, 1.0f);
    const float pos = D * u * u;  // in-quad timeline
    auto outQuad = [](float x) { return x * (2 - x); };
    const float pop = outQuad(std::fmin(pos / 0.1f, 1.0f));
    float scale = 0.1f + (8.0f - 0.1f) * pop;
    if (pos > 0.6f) {
        const float s = 1.70158f, x = (pos - 0.6f) / 0.4f;
        // The in-back curve dips below zero first, so the blob swells a little past 8 before it
        // shrinks: at 0.9 s the place is 0.81, x is 0.525 and the scale about 8.62.
        scale = 8.0f + (0 - 8.0f) * (x * x * ((s + 1) * x - s));  // in-back
    }
    return {3.0f * pop, scale};
}

TEST_F(TweenedEffectsTest, SplatPopsUpHoldsShrinksThenRestsAndGoesBackAfterOneSecond) {
    ShitCrashEffect* fx = PoolObjects::Get<ShitCrashEffect>(nullptr, {5, 0, 0});
    ASSERT_NE(fx, nullptr);
    Transform* blob = fx->Effect()->GetTransform();
    const Vector3 rest{0, 0.5f, 0};
    ExpectNear(blob->LocalPosition(), rest, 1e-5f, "at rest when taken");

    const double start = Time::GameTimeExact();
    struct Check {
        int frames;
        const char* what;
    };
    // 12 frames: mid pop; 30: holding (the pop took ~0.32 s); 54: shrinking.
    for (const Check& c : {Check{12, "mid pop"}, Check{18, "holding"}, Check{24, "shrinking"}}) {
        gametest::Frames(c.frames);
        const float elapsed = static_cast<float>(Time::GameTimeExact() - start);
        // The tween's first step comes one frame after it was made, so allow one frame.
        const SplatPose early = SplatAt(elapsed - 1 / 60.0f), late = SplatAt(elapsed);
        const float y = blob->LocalPosition().y - rest.y, s = blob->LocalScale().x;
        // The two poses one frame apart bound the blob, but which is the larger depends on the
        // phase: the scale grows during the pop and falls late in the shrink. Hence the smaller
        // and the larger are picked each time.
        EXPECT_GE(y, std::fmin(early.rise, late.rise) - 1e-3f) << c.what;
        EXPECT_LE(y, std::fmax(early.rise, late.rise) + 1e-3f) << c.what;
        EXPECT_GE(s, std::fmin(early.scale, late.scale) - 1e-3f) << c.what;
        EXPECT_LE(s, std::fmax(early.scale, late.scale) + 1e-3f) << c.what;
    }
    gametest::Frames(1);
    EXPECT_NEAR(blob->LocalPosition().y - rest.y, 3.0f, 1e-3f);  // still up while it shrinks
    EXPECT_FALSE(Parked(fx));

    double back = -1;
    // Looks after every single frame to catch the first one in which the effect is parked. If that
    // never happens within 60 frames, back stays at -1 and the lower bound below fails.
    for (int i = 0; i < 60 && back < 0; ++i) {
        gametest::Frames(1);
        if (Parked(fx)) back = Time::GameTimeExact() - start;
    }
    EXPECT_GE(back, 1.0 - 1e-4);
    // The return may come up to two frames after the full second; the 1e-4 is for rounding.
    EXPECT_LE(back, 1.0 + 2 / 60.0 + 1e-4);
    ExpectNear(blob->LocalPosition(), rest, 1e-5f, "rested position");
    ExpectNear(blob->LocalScale(), {0.1f, 0.1f, 0.1f}, 1e-5f, "rested scale");
    EXPECT_EQ(fx->GetTransform()->LocalScale(), Vector3::One());
}

TEST_F(TweenedEffectsTest, SplatParkedMidBurstRestsAndAReplayIsWhole) {
    ShitCrashEffect* fx = PoolObjects::Get<ShitCrashEffect>(nullptr, {0, 0, 0});
    Transform* blob = fx->Effect()->GetTransform();
    gametest::Frames(30);
    // Released halfway through its second, while the blob is held up at full size. The splat puts
    // its blob back to rest on parking, unlike the apple crash, which does so when taken again.
    PoolObjects::Release(fx, true);
    ExpectNear(blob->LocalScale(), {0.1f, 0.1f, 0.1f}, 1e-5f, "rested when parked early");
    ShitCrashEffect* again = PoolObjects::Get<ShitCrashEffect>(nullptr, {0, 0, 0});
    ASSERT_EQ(again, fx);
    // This is 80 frames after the first take but only 50 into the replay. The first burst's second
    // ran out at 60, the replay's does at 60 of its own, which the 15 further frames pass.
    gametest::Frames(50);  // past the first burst's end: it must not park the replay
    EXPECT_FALSE(Parked(again));
    gametest::Frames(15);
    EXPECT_TRUE(Parked(again));
}

TEST_F(TweenedEffectsTest, ApplesFlyToThreeTimesTheirOffsetShrinkThenGrowBackAndStayOut) {
    AppleCrashEffect* fx = PoolObjects::Get<AppleCrashEffect>(nullptr, {2, 0, 0});
    ASSERT_NE(fx, nullptr);
    ASSERT_EQ(fx->apples.size(), 2u);
    Transform* a = fx->apples[0]->GetTransform();
    Transform* b = fx->apples[1]->GetTransform();
    gametest::Frames(31);  // the 0.5 s sequence (flight and pause) is over
    ExpectNear(a->LocalPosition(), {0.6f, 0, 0}, 1e-4f, "A out");
    ExpectNear(b->LocalPosition(), {0, 0.3f, -0.9f}, 1e-4f, "B out");
    EXPECT_NEAR(a->LocalScale().x, 0.6f, 0.05f);  // the scale-back has just begun
    gametest::Frames(20);
    ExpectNear(a->LocalScale(), Vector3::One(), 1e-4f, "A grown back");
    gametest::Frames(120);
    EXPECT_FALSE(Parked(fx));  // it never gives itself back

    // Parked and taken again: every apple starts from its rest position.
    PoolObjects::Release(fx, true);
    ExpectNear(a->LocalPosition(), {0.6f, 0, 0}, 1e-4f, "parking changes nothing on the apples");
    // Taking the effect puts the apples back, and the flight must aim from that rest offset. Aimed
    // from where parking left A, at 0.6, it would end at 1.8.
    AppleCrashEffect* again = PoolObjects::Get<AppleCrashEffect>(nullptr, {0, 0, 0});
    ASSERT_EQ(again, fx);
    ExpectNear(a->LocalPosition(), {0.2f, 0, 0}, 1e-5f, "A back at rest");
    ExpectNear(b->LocalPosition(), {0, 0.1f, -0.3f}, 1e-5f, "B back at rest");
    gametest::Frames(31);
    ExpectNear(a->LocalPosition(), {0.6f, 0, 0}, 1e-4f, "A out again, not nine times");
}

TEST_F(TweenedEffectsTest, AReplayMidFlightKillsTheOldBurst) {
    AppleCrashEffect* fx = PoolObjects::Get<AppleCrashEffect>(nullptr, {0, 0, 0});
    Transform* a = fx->apples[0]->GetTransform();
    gametest::Frames(10);
    PoolObjects::Release(fx, true);
    PoolObjects::Get<AppleCrashEffect>(nullptr, {0, 0, 0});
    // The first burst was cut off after 10 frames, so this holds only if the new take resets the
    // scale and no old tween goes on changing it.
    ExpectNear(a->LocalScale(), Vector3::One(), 1e-5f, "scale back at rest");
    gametest::Frames(31);
    ExpectNear(a->LocalPosition(), {0.6f, 0, 0}, 1e-4f, "one flight, from rest");
    gametest::Frames(25);
    ExpectNear(a->LocalScale(), Vector3::One(), 1e-4f, "grown back");
}

TEST_F(TweenedEffectsTest, ParkedMidFlightTheApplesStopAndNoTweenAimsAtThem) {
    AppleCrashEffect* fx = PoolObjects::Get<AppleCrashEffect>(nullptr, {0, 0, 0});
    Transform* a = fx->apples[0]->GetTransform();
    gametest::Frames(8);
    // Makes sure that tweens are running at all, so that the zero after the release means they
    // were stopped.
    ASSERT_GT(eng::Tweens::Count(), 0);
    PoolObjects::Release(fx, true);
    EXPECT_EQ(eng::Tweens::Count(), 0) << "the flight, the scale-backs and the growth";
    // The apples freeze wherever the flight had brought them, so the reference is read after the
    // release and is not the rest position.
    const Vector3 parked = a->LocalPosition();
    const Vector3 parkedScale = a->LocalScale();
    gametest::Frames(60);
    ExpectNear(a->LocalPosition(), parked, 1e-6f, "still while parked");
    ExpectNear(a->LocalScale(), parkedScale, 1e-6f, "no scale-back while parked");
}

}  // namespace

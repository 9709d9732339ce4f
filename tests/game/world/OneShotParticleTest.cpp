// The pooled one-shot bursts: each plays when it leaves the pool and goes back by
// itself exactly its time later, cleared; a recycled one plays again from the start.
#include "game/world/OneShotParticle.h"

#include <functional>
#include <typeindex>

#include "engine/app/FrameLoop.h"
#include "engine/platform/Platform.h"
#include "game/world/ParticleEffects.h"
#include "tests/game/GameTestEnv.h"

namespace {

using eng::ParticleSystem;

// Pairs a label for failure messages with a getter that hides the concrete effect type, so one
// loop can run the same checks on different classes through the OneShotParticle base.
struct Kind {
    const char* name;
    std::function<OneShotParticle*(Vector3)> get;
};

template <class T>
Kind KindOf(const char* name) {
    // The lambda captures nothing, since T is fixed by the template. Passing a null parent puts
    // the effect at the top level of the scene, which is what lets Parked tell a playing effect
    // from a returned one.
    return {name, [](Vector3 at) -> OneShotParticle* { return PoolObjects::Get<T>(nullptr, at); }};
}

const std::vector<Kind>& AllKinds() {
    static const std::vector<Kind> kinds = {
        KindOf<AppleParticle>("AppleParticle"),
        KindOf<AppleChangedParticle>("AppleChangedParticle"),
        KindOf<CrystalParticle>("CrystalParticle"),
        KindOf<KeyPickupParticle>("KeyPickupParticle"),
        KindOf<ShitParticle>("ShitParticle"),
        KindOf<DeadParticle>("DeadParticle"),
        KindOf<CrusheblPlatformEffect>("CrusheblPlatformEffect"),
        KindOf<NucleusBoomParticle>("NucleusBoomParticle"),
        KindOf<PortalEnterExitParticle>("PortalEnterExitParticle"),
    };
    return kinds;
}

bool Parked(const Component* c) {
    // Being a direct child of the pool object counts as parked. This works for effects taken with
    // a null parent; one taken through the position-only Get stays under the pool object and would
    // look parked from the start.
    return c->GetTransform()->Parent() == PoolObjects::Instance()->GetTransform();
}

int LiveParticles(const Component* c) {
    std::vector<ParticleSystem*> systems;
    // Gathers the systems of the whole subtree, so particles left in a child system count as well
    // as those of the main one.
    c->GetGameObject()->GetComponentsInChildren(systems, true);
    int n = 0;
    for (ParticleSystem* ps : systems) n += ps->ParticleCount();
    return n;
}

// Runs frames until c is parked (at most limit); the game seconds it took.
double SecondsUntilParked(const Component* c, int limit = 600) {
    const double start = Time::GameTimeExact();
    // Parked is tested before each frame, so an effect already back costs no frames and gives 0.
    // When the limit runs out the elapsed time is returned all the same: 600 frames of 1/60 s give
    // about 10 s, so callers need an upper bound or a Parked check to notice.
    for (int i = 0; i < limit && !Parked(c); ++i) gametest::Frames(1);
    return Time::GameTimeExact() - start;
}

class ShippedEffectsTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::InstallEngineSystems();  // particles are simulated
        eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
        // The capture has to exist before Init to see what Init logs, and it ends with SetUp, so
        // the errors are copied into a member for the test to report.
        LogCapture log;
        PoolObjects::Instance()->Init();
        initErrors = log.Errors();
    }
    std::vector<std::string> initErrors;
};

TEST_F(ShippedEffectsTest, EachBurstPlaysAtItsPlaceAndGoesBackClearedAfterItsTime) {
    // The streamed initErrors[0] is evaluated only when the expectation fails, that is when the
    // vector has an element, so an empty list is never indexed.
    EXPECT_TRUE(initErrors.empty()) << initErrors[0];
    for (const Kind& kind : AllKinds()) {
        SCOPED_TRACE(kind.name);
        const Vector3 at{4, 1.5f, -2};
        OneShotParticle* fx = kind.get(at);
        // A failed ASSERT leaves the whole test, so the kinds after this one are not run.
        ASSERT_NE(fx, nullptr);
        // Callers take it with no parent: the top level of the scene, at the given place.
        EXPECT_EQ(fx->GetTransform()->Parent(), nullptr);
        EXPECT_NEAR((fx->GetTransform()->Position() - at).Magnitude(), 0, 1e-4f);
        ASSERT_NE(fx->System(), nullptr);
        gametest::Frames(2);
        EXPECT_GT(LiveParticles(fx), 0);
        EXPECT_GT(fx->Duration(), 0.0f);

        // The two frames already run are added back, because SecondsUntilParked starts counting
        // here. The effect returns on the first frame at or after its time, so up to one frame
        // late is accepted: a duration of 0.51 s would end on frame 31, at about 0.517 s, inside
        // the limit of about 0.527 s.
        const double out = 2 / 60.0 + SecondsUntilParked(fx);
        EXPECT_GE(out, fx->Duration() - 1e-4);
        EXPECT_LE(out, fx->Duration() + 1 / 60.0 + 1e-4);
        EXPECT_TRUE(Parked(fx));
        EXPECT_EQ(LiveParticles(fx), 0);
        EXPECT_FALSE(fx->System()->IsPlaying());
        EXPECT_EQ(fx->GetTransform()->LocalScale(), Vector3::One());
        // typeid on the dereferenced base pointer gives the concrete class, which is the key the
        // pool counts by. One parked object means the same instance came back and was not entered
        // twice.
        EXPECT_EQ(PoolObjects::ParkedCount(typeid(*fx)), 1);
    }
}

// Looks at the template map directly instead of taking effects out. The list repeats the types of
// AllKinds, so a new effect has to be added in both places.
TEST_F(ShippedEffectsTest, EveryPooledEffectHasItsTemplate) {
    const std::vector<std::type_index> types = {
        typeid(AppleParticle),          typeid(AppleChangedParticle),
        typeid(CrystalParticle),        typeid(KeyPickupParticle),
        typeid(ShitParticle),           typeid(DeadParticle),
        typeid(CrusheblPlatformEffect), typeid(NucleusBoomParticle),
        typeid(PortalEnterExitParticle)};
    for (const auto& type : types)
        EXPECT_TRUE(PoolObjects::DefaultTemplatesInPool.contains(type))
            << PoolObjects::NameOf(type);
}

TEST_F(ShippedEffectsTest, ARecycledBurstIsTheSameObjectAndReplaysFromTheStart) {
    CrystalParticle* first = PoolObjects::Get<CrystalParticle>(nullptr, {1, 0, 0});
    gametest::Frames(1);
    // The count after exactly one frame is the baseline; the replay below is also measured after
    // one frame, so the two are comparable.
    const int firstBurst = first->System()->ParticleCount();
    // The returned time is not needed here. The assertion that follows catches the case where the
    // wait gave up at its limit.
    SecondsUntilParked(first);
    ASSERT_TRUE(Parked(first));

    CrystalParticle* again = PoolObjects::Get<CrystalParticle>(nullptr, {7, 0, 0});
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->GetTransform()->Parent(), nullptr);
    EXPECT_TRUE(again->System()->IsPlaying());
    // Read before any frame runs, so the exact comparison with zero holds only if the hand-out
    // itself rewinds the system.
    EXPECT_EQ(again->System()->PlaybackTime(), 0.0f);
    gametest::Frames(1);
    EXPECT_EQ(again->System()->ParticleCount(), firstBurst);  // the same burst again
    // Its time counts from this hand-out.
    const double out = 1 / 60.0 + SecondsUntilParked(again);
    EXPECT_GE(out, again->Duration() - 1e-4);
    EXPECT_LE(out, again->Duration() + 1 / 60.0 + 1e-4);
}

// The first play is released after 30 frames and the second is watched for 40, which makes 70
// since the first hand-out. The case therefore needs a duration above 40/60 s, about 0.67 s, and
// below 70/60 s, about 1.17 s, for a leftover timer to show itself as an early return.
TEST_F(ShippedEffectsTest, ParkedEarlyItsOldTimerDoesNotCutTheNextPlayShort) {
    DeadParticle* fx = PoolObjects::Get<DeadParticle>(nullptr, {0, 0, 0});
    gametest::Frames(30);
    PoolObjects::Release(fx, true);  // someone gives it back half way
    // No frame has run since Release, so the particles must be cleared by the release itself.
    EXPECT_EQ(LiveParticles(fx), 0);
    DeadParticle* again = PoolObjects::Get<DeadParticle>(nullptr, {0, 0, 0});
    // The old timer matters only if the same object is handed out again, so the test stops here if
    // it is not.
    ASSERT_EQ(again, fx);
    gametest::Frames(40);  // past the first hand-out's time
    EXPECT_FALSE(Parked(again));
    EXPECT_GT(LiveParticles(again), 0);
    const double out = 40 / 60.0 + SecondsUntilParked(again);
    EXPECT_GE(out, again->Duration() - 1e-4);
}

// Leaves Init to the tests, which first put their own template and the storage config that names
// it, then fill the pool from them.
class OwnEffectsTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::InstallEngineSystems();
    }
};

TEST_F(OwnEffectsTest, TheTimeIsTheEffectsNotTheParticleSystems) {
    // A looping system and one longer than the effect: both cut off at _duration.
    Put("templates", "Boom",
        R"({"name":"Boom","components":[
              {"type":"NucleusBoomParticle","_particleSystem":"#:ParticleSystem","_duration":0.5},
              {"type":"ParticleSystem","looping":true,"duration":0.2,"rateOverTime":50,
               "startLifetime":[3,3]}],
            "children":[{"name":"Long","components":[
              {"type":"ParticleSystem","duration":5,"rateOverTime":20,"startLifetime":[4,4]}]}]})");
    Put("configs", "PoolObjectsStorage", R"({"ObjectsInPool":["Boom"]})");
    PoolObjects::Instance()->Init();
    NucleusBoomParticle* fx = PoolObjects::Get<NucleusBoomParticle>(Vector3{3, 3, 3});
    // The world-position overload keeps the parent: it stays under the pool object.
    EXPECT_EQ(fx->GetTransform()->Parent(), PoolObjects::Instance()->GetTransform());
    const double start = Time::GameTimeExact();
    // Minus one means not back yet. If 120 frames, about 2 s, pass without a return, it stays
    // negative and the lower bound below fails.
    double back = -1;
    for (int i = 0; i < 120 && back < 0; ++i) {
        gametest::Frames(1);
        // The parent never changes in this case, so the return is recognised by the local position
        // going from {3, 3, 3} back to zero.
        if (fx->GetTransform()->LocalPosition() == Vector3::Zero())
            back = Time::GameTimeExact() - start;
    }
    EXPECT_GE(back, 0.5 - 1e-4);
    EXPECT_LE(back, 0.5 + 1 / 60.0 + 1e-4);
    EXPECT_EQ(LiveParticles(fx), 0);
    // A root system still emitting 50 particles a second would produce about 8 in these 10 frames,
    // so a count of zero shows it was stopped and not just cleared once.
    gametest::Frames(10);
    EXPECT_EQ(LiveParticles(fx), 0);  // parked systems stay stopped
}

TEST_F(OwnEffectsTest, WithoutAParticleSystemItStillGoesBack) {
    Put("templates", "Bare",
        R"({"name":"Bare","components":[{"type":"AppleParticle","_duration":0.25}]})");
    Put("configs", "PoolObjectsStorage", R"({"ObjectsInPool":["Bare"]})");
    PoolObjects::Instance()->Init();
    AppleParticle* fx = PoolObjects::Get<AppleParticle>(nullptr, {0, 0, 0});
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->System(), nullptr);
    // No frame has run since the hand-out, so nothing is added to the time. With no system to
    // play, _duration alone decides the return: 0.25 s is 15 frames.
    const double out = SecondsUntilParked(fx);
    EXPECT_GE(out, 0.25 - 1e-4);
    EXPECT_LE(out, 0.25 + 1 / 60.0 + 1e-4);
}

}  // namespace

// Moving, door and crumbling platforms and the cannon, on the showcase level through
// the race flow: real frames, real physics, the player's walker stepping while held.
#include <fstream>
#include <sstream>

#include "engine/render/TrailRenderer.h"
#include "game/core/Level.h"
#include "game/core/LevelGenerator.h"
#include "game/walkers/BoosterController.h"
#include "game/world/AppleChanger.h"
#include "game/world/Cannon.h"
#include "game/world/CrusheblPlatform.h"
#include "game/world/Crystal.h"
#include "game/world/MovementPlatform.h"
#include "game/world/Nucleus.h"
#include "game/world/ParticleEffects.h"
#include "game/world/ShitPlatform.h"
#include "tests/game/RaceFixture.h"

using gametest::Frames;

namespace {

std::string ShowLevel() {
    std::ifstream in(HOPLANE_SOURCE_DIR "/assets/levels/ShowPlatforms.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Platform indices of the showcase's player lane.
constexpr std::size_t kMoving = 3, kCrumbling = 5, kDoor = 7;

class MovingPlatformsTest : public gametest::RaceTest {
protected:
    /// Whether a landing burst is handed out within `frames` frames (the level parks some
    /// ahead, so one playing shows as one fewer parked, or as a new one).
    static bool BurstWithin(int frames) {
        const int parked = PoolObjects::ParkedCount(typeid(NucleusBoomParticle));
        const bool existed = Scene::Find("NucleusBoomParticle") != nullptr;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (PoolObjects::ParkedCount(typeid(NucleusBoomParticle)) < parked) return true;
            if (!existed && Scene::Find("NucleusBoomParticle")) return true;
        }
        return false;
    }

protected:
    void SetUp() override {
        RaceTest::SetUp();
        Catalogue({ShowLevel()});
        StartScene();
        GameController::StartGameplay();
    }
    template <class T>
    static T* At(std::size_t i, std::size_t lane = 0) {
        return dynamic_cast<T*>(PlatformOf(lane, i));
    }
    static Cannon* LaneCannon(std::size_t lane) {
        return RoadAt(lane)
            ->GetTransform()
            ->Find("Obstacles/Cannon")
            ->GetGameObject()
            ->GetComponent<Cannon>();
    }
    static eng::Collider& TriggerOf(Sneaker* s) { return *s->Trigger.Get(); }
};

TEST_F(MovingPlatformsTest, ACrackedPlatformKillsTheSecondSneakerUnlessBoosted) {
    CrusheblPlatform* p = At<CrusheblPlatform>(kCrumbling);
    ASSERT_NE(p, nullptr);
    const Color whole = p->Material()->GetColor();
    SneakersParent* w = Player();
    for (bool boosted : {true, false}) {
        SCOPED_TRACE(boosted ? "boosted" : "not boosted");
        p->ToStartState();
        w->MyBoosterController->SetIsBoostEnable(boosted);
        p->BootsTriggerEnter(TriggerOf(w->_leftSneaker.Get()));
        // A first entry cracks it even under boost: darker, the pieces sagging.
        EXPECT_TRUE(p->IsReadyDead());
        EXPECT_NE(p->Material()->GetColor(), whole);
        EXPECT_FALSE(w->WaitDead);
        p->BootsTriggerEnter(TriggerOf(w->_rightSneaker.Get()));
        EXPECT_EQ(w->WaitDead, !boosted);
        EXPECT_EQ(p->IsCollapsing(), !boosted);
        // Leaving it while boosted changes nothing either.
        if (boosted) {
            p->BootsTriggerExit(TriggerOf(w->_leftSneaker.Get()));
            EXPECT_FALSE(p->IsCollapsing());
        }
    }
    // The collapse parks it after a second.
    const int frames = FramesUntil(90, [&] { return !p->IsCollapsing(); });
    EXPECT_GE(frames, 59);
    EXPECT_EQ(p->GetTransform()->Position(), CrusheblPlatform::kParkPosition);
}

TEST_F(MovingPlatformsTest, ASneakerLeavingCollapsesItAndARestartRestoresItWithItsEdible) {
    CrusheblPlatform* p = At<CrusheblPlatform>(kCrumbling);
    const Vector3 home = p->GetTransform()->Position();
    const Vector3 slot = p->SlotPoint();
    ASSERT_NE(p->_crystal.Get(), nullptr);
    _held = true;
    // The walker steps on and off on its own.
    ASSERT_GT(FramesUntil(600, [&] { return p->IsCollapsing(); }), 0);
    EXPECT_EQ(p->_crystal.Get(), nullptr);
    ASSERT_GT(FramesUntil(90, [&] { return !p->IsCollapsing(); }), 0);
    EXPECT_EQ(p->GetTransform()->Position(), CrusheblPlatform::kParkPosition);
    // A walker taking the road restores it, but brings no edible back.
    Player()->InitMyRoad(RoadAt(0));
    EXPECT_EQ(p->GetTransform()->Position(), home);
    EXPECT_EQ(p->_crystal.Get(), nullptr);
    p->Dead();
    Frames(70);
    GameController::RestartLevel();
    EXPECT_EQ(p->GetTransform()->Position(), home);
    EXPECT_FALSE(p->IsReadyDead());
    ASSERT_NE(p->_crystal.Get(), nullptr);
    EXPECT_EQ(p->_crystal->GetTransform()->Position(), slot);
}

TEST_F(MovingPlatformsTest, ASneakerStaysAChildOfAMovingPlatformAfterSteppingOffUntilItDies) {
    MovementPlatform* p = At<MovementPlatform>(kMoving);
    ASSERT_NE(p, nullptr);
    // The edible rides along.
    ASSERT_NE(p->_appleChanger.Get(), nullptr);
    EXPECT_EQ(p->_appleChanger->GetTransform()->Parent(), p->GetTransform());
    _held = true;
    Sneaker* rider = nullptr;
    ASSERT_GT(
        FramesUntil(
            400,
            [&] {
                for (Sneaker* s : {Player()->_leftSneaker.Get(), Player()->_rightSneaker.Get()})
                    if (s->GetTransform()->Parent() == p->GetTransform()) rider = s;
                return rider != nullptr;
            }),
        0);
    // Its next step takes it off the platform; it stays the platform's child.
    const float beyond = PlatformOf(0, kMoving + 1)->GetTransform()->Position().x;
    ASSERT_GT(FramesUntil(200, [&] { return rider->Position().x > beyond; }), 0);
    EXPECT_EQ(rider->GetTransform()->Parent(), p->GetTransform());
    SneakersParent* w = Player();
    GameController::Dead(rider, false, nullptr);
    EXPECT_EQ(rider->GetTransform()->Parent(), w->GetTransform());
}

TEST_F(MovingPlatformsTest, ARestartMidCycleSnapsBackAndWaitsTheStartOffsetAgain) {
    MovementPlatform* moving = At<MovementPlatform>(kMoving);
    ShitPlatform* door = At<ShitPlatform>(kDoor);
    ASSERT_NE(door, nullptr);
    const Vector3 liftHome = door->Lift()->LocalPosition();
    // Mid-cycle: moving halfway out, the doors half open.
    Frames(6 + 60 + 30);
    ASSERT_NE(moving->GetTransform()->Position(), moving->StartPosition());
    ASSERT_NE(door->Lift()->LocalPosition(), liftHome);
    GameController::RestartLevel();
    EXPECT_EQ(moving->GetTransform()->Position(), moving->StartPosition());
    EXPECT_FALSE(moving->IsCycling());
    EXPECT_EQ(door->Lift()->LocalPosition(), liftHome);
    EXPECT_FALSE(door->IsCycling());
    // 0.1 s offset plus the 1 s pause at the start: still home after 1.05 s, moving by 1.3 s.
    Frames(63);
    EXPECT_TRUE(moving->IsCycling());
    EXPECT_EQ(moving->GetTransform()->Position(), moving->StartPosition());
    Frames(15);
    EXPECT_NE(moving->GetTransform()->Position(), moving->StartPosition());
    EXPECT_NE(door->Lift()->LocalPosition(), liftHome);
}

TEST_F(MovingPlatformsTest, ARestartMidFlightRemovesTheBallWithNoBurst) {
    Cannon* cannon = LaneCannon(0);
    // Lane 0 lands first (1.6 s offset and reload, 1 s flight); a landing leaves a burst.
    for (bool restartMidFlight : {true, false}) {
        SCOPED_TRACE(restartMidFlight ? "restart mid-flight" : "landing");
        ASSERT_GT(
            FramesUntil(
                400,
                [&] { return cannon->CurrentNucleus() && cannon->CurrentNucleus()->IsFlying(); }),
            0);
        Nucleus* ball = cannon->CurrentNucleus();
        ASSERT_TRUE(cannon->Cross()->ActiveSelf());
        Frames(20);
        if (restartMidFlight) {
            GameController::RestartLevel();
            EXPECT_FALSE(ball->IsFlying());
            EXPECT_FALSE(ball->Trail()->Emitting);
            EXPECT_FALSE(ball->DeadChecker()->ActiveSelf());
            EXPECT_FALSE(cannon->Cross()->ActiveSelf());  // at once, no shrink
            EXPECT_EQ(cannon->CurrentNucleus(), nullptr);
            EXPECT_FALSE(BurstWithin(60));
        } else {
            EXPECT_TRUE(BurstWithin(60));
        }
    }
}

TEST_F(MovingPlatformsTest, ABallGivenBackToThePoolDropsItsFlightAndLanding) {
    // No cannon of the level may take balls from the pool meanwhile, and the balls the
    // level parked ahead are taken out, so the ball given back is the next one handed out.
    GameController::DestroyLevel();
    Frames(1);
    while (PoolObjects::ParkedCount(typeid(Nucleus)) > 0) PoolObjects::Get<Nucleus>();
    int landings = 0;
    FireData data;
    data.StartPosition = {0, 5, 0};
    data.Path.Waypoints = {{0, 5, 0}, {1, 6, 0}, {2, 5, 0}};
    data.Duration = 0.5f;
    for (bool landed : {false, true}) {
        SCOPED_TRACE(landed ? "landed" : "given back mid-flight");
        Nucleus* ball = PoolObjects::Get<Nucleus>(data.StartPosition);
        ASSERT_NE(ball, nullptr);
        ball->Fire(data, [&landings] { ++landings; });
        Frames(landed ? 40 : 10);
        if (!landed) PoolObjects::Release(ball, true);
        Frames(40);
        EXPECT_EQ(landings, landed ? 1 : 0);
        EXPECT_FALSE(ball->IsFlying());
        EXPECT_FALSE(ball->DeadChecker()->ActiveSelf());
        // Parked where the pool keeps its objects, not where the flight would have gone.
        EXPECT_EQ(ball->GetTransform()->Position(),
                  PoolObjects::Instance()->GetTransform()->Position());
        // The next user gets a quiet ball.
        EXPECT_EQ(PoolObjects::Get<Nucleus>(data.StartPosition), ball);
        Frames(40);
        EXPECT_EQ(landings, landed ? 1 : 0);
        EXPECT_EQ(ball->GetTransform()->Position(), data.StartPosition);
        PoolObjects::Release(ball, true);
    }
}

}  // namespace

TEST_F(MovingPlatformsTest, ALevelsCannonsAreCountedActiveOrNotAndOnlyItsOwn) {
    // The balls a level needs are counted from its cannons, asleep ones included.
    Level* level = LevelGenerator::CurrentLevel.Get();
    ASSERT_NE(level, nullptr);
    std::vector<Cannon*> found;
    level->GetGameObject()->GetComponentsInChildren(found, true);
    ASSERT_FALSE(found.empty());
    LaneCannon(0)->GetGameObject()->SetActive(false);
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    elsewhere->SetActive(false);
    elsewhere->AddComponent<Cannon>();
    EXPECT_EQ(Cannon::CountUnder(level->GetTransform()), static_cast<int>(found.size()));
    EXPECT_EQ(Cannon::CountUnder(elsewhere->GetTransform()), 1);
    eng::Scene::DestroyImmediate(elsewhere);
    EXPECT_EQ(Cannon::CountUnder(level->GetTransform()), static_cast<int>(found.size()));
}

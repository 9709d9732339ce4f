// The walker rig on the shipped templates: what a walker taken from the pool is made
// of, how it binds to its road, how it is parked again, the body models and the
// goose's death.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "game/config/MovementConfig.h"
#include "game/walkers/ColliderChanger.h"
#include "game/walkers/GouseBodyDeadDetector.h"
#include "game/walkers/Reviver.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakerAnimator.h"
#include "game/walkers/SneakerVisibleChanger.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/Level.h"
#include "game/world/Road.h"
#include "game/world/StartPlatform.h"
#include "tests/game/GameTestEnv.h"

namespace {

class WalkerRigTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
        ASSERT_NE(Templates::Instantiate(Templates::Load("Hub")), nullptr);
        GameController::StandDown();  // the test lays out its own level and walkers
        SneakersParent::Model = ModelEnum::Gouse;
        const LevelRef& ref = LevelCasher::GetLevels(LevelComplexity::Easy).front();
        GameObject* copy = Templates::Instantiate(ref.Get(), ApplicationObserver::LevelContainer());
        ASSERT_NE(copy, nullptr);
        _level = copy->GetComponent<Level>();
        ASSERT_TRUE(_level);
        gametest::Frames(1);
    }
    Road* PlayerRoad() const { return _level->GetRoadWithType(RoadType::Player).front().Get(); }
    Road* AIRoad() const { return _level->GetRoadWithType(RoadType::AI).front().Get(); }

    // What the race flow does at a lane's start: a walker from the pool, bound to the road.
    SneakersParent* Spawn(Road* road) {
        const Vector3 at = road->GetCheckPointStartPosition(false);
        SneakersParent* w = PoolObjects::Get<SneakersParent>(nullptr, at);
        if (w) w->InitMyRoad(road);
        return w;
    }
    // What revival and the race flow do at the end: pool hook, then destroy.
    static void Remove(SneakersParent* w) {
        w->OnReturnToPool();
        Scene::Destroy(w->GetGameObject());
    }

    Ref<Level> _level;
};

TEST_F(WalkerRigTest, TakenFromThePoolTheSneakersAreTiedAndDressed) {
    LogCapture log;
    SneakersParent* w = Spawn(PlayerRoad());
    ASSERT_NE(w, nullptr);
    Sneaker* left = w->_leftSneaker.Get();
    Sneaker* right = w->_rightSneaker.Get();
    ASSERT_TRUE(left && right);
    EXPECT_NE(left, right);
    // Under the walker, side by side along z, the left one mirrored.
    EXPECT_EQ(left->GetTransform()->Parent(), w->GetTransform());
    EXPECT_EQ(left->GetTransform()->LocalPosition(), (Vector3{0, 0, 0.5f}));
    EXPECT_EQ(right->GetTransform()->LocalPosition(), (Vector3{0, 0, -0.5f}));
    EXPECT_FLOAT_EQ(left->Flip->LocalScale().z, -1.0f);
    EXPECT_FLOAT_EQ(right->Flip->LocalScale().z, 1.0f);
    EXPECT_EQ(left->LineContainer->LocalPosition(), (Vector3{0, 0.6f, 0.25f}));
    EXPECT_EQ(right->LineContainer->LocalPosition(), (Vector3{0, 0.6f, 0.25f}));
    // Each sneaker's spring holds the other one, with the movement values.
    EXPECT_EQ(left->SpringJoint->Anchor, (Vector3{0, 0.5f, -0.5f}));
    EXPECT_EQ(right->SpringJoint->Anchor, (Vector3{0, 0.5f, 0.5f}));
    EXPECT_EQ(left->SpringJoint->ConnectedBody.Get(), right->RigidBody.Get());
    EXPECT_EQ(right->SpringJoint->ConnectedBody.Get(), left->RigidBody.Get());
    EXPECT_FLOAT_EQ(left->SpringJoint->Spring, MovementConfig::Spring());
    EXPECT_FLOAT_EQ(left->SpringJoint->MaxDistance, MovementConfig::MaxDistance());
    // Goose shown and tied to both sneakers; boy hidden.
    EXPECT_TRUE(w->GouseGO()->ActiveSelf());
    EXPECT_FALSE(w->BoyGO()->ActiveSelf());
    EXPECT_EQ(w->LeftSpringJoin()->ConnectedBody.Get(), left->RigidBody.Get());
    EXPECT_EQ(w->RightSpringJoin()->ConnectedBody.Get(), right->RigidBody.Get());
    EXPECT_EQ(w->CurrentSelectedTransform(), w->GouseLine());
    // Bound to the walker and its new booster; the road's goose colour on an own copy.
    EXPECT_EQ(left->MyParent.Get(), w);
    EXPECT_EQ(right->MyParent.Get(), w);
    ASSERT_TRUE(w->MyBoosterController);
    ASSERT_TRUE(w->baseMovementController);
    EXPECT_FALSE(w->IsAI);
    EXPECT_EQ(w->GouseMaterial()->GetColor(), PlayerRoad()->_gouseColor);
    EXPECT_NE(w->GouseMaterial(), eng::Materials::Get("GooseBody"));
    EXPECT_EQ(w->GouseMaterial()->GetColor("_Intensity"), Color(0.12f, 0.12f, 0.12f, 1));
    EXPECT_EQ(left->Emission(), Color(0.12f, 0.12f, 0.12f, 1));
    // Dressed in the player's selection, line coloured by it.
    const Reward* selected = RewardManager::GetReward(PlayerData::SneakerSelected());
    EXPECT_EQ(left->sneakerVisibleChanger->CurrentModel(), selected->Mesh());
    EXPECT_EQ(w->MainLine()->StartColor, selected->LineColor());
    EXPECT_EQ(left->SneakerMover->MyRoad.Get(), PlayerRoad());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(WalkerRigTest, AWalkerStandsOnItsStartPlatformWithTheGooseAbove) {
    SneakersParent* w = Spawn(PlayerRoad());
    ASSERT_NE(w, nullptr);
    gametest::Frames(120);
    const float top = PlayerRoad()->StartPlatform()->LeftBoots->Position().y;
    for (const Sneaker* s : {w->_leftSneaker.Get(), w->_rightSneaker.Get()})
        EXPECT_NEAR(s->Position().y, top, 0.05f);
    const Vector3 body = w->GouseLine()->Position();
    EXPECT_GT(body.y, top + 0.5f);
    EXPECT_LT(body.y, top + 1.2f);
    // Legs: from each sneaker's collar to the goose.
    ASSERT_EQ(w->MainLine()->PositionCount(), 3);
    EXPECT_EQ(w->MainLine()->GetPosition(1), body);
    EXPECT_EQ(w->MainLine()->GetPosition(0), w->_leftSneaker->LineContainerModel->Position());
}

}  // namespace

namespace {

TEST_F(WalkerRigTest, AComputerWalkerWearsItsRoadsModelAfterEveryRespawn) {
    LogCapture log;
    PlayerData::SetSneakerSelected(RewardKey::Boots1);
    SneakersParent* w = Spawn(AIRoad());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsAI);
    const RewardKey drawn = AIRoad()->GetAiERewardType();
    const Reward* reward = RewardManager::GetReward(drawn);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(w->_leftSneaker->sneakerVisibleChanger->CurrentModel(), reward->Mesh());
    EXPECT_EQ(w->_rightSneaker->sneakerVisibleChanger->CurrentModel(), reward->Mesh());
    EXPECT_EQ(w->MainLine()->StartColor, reward->LineColor());
    EXPECT_FALSE(w->IsSubscribe);
    EXPECT_EQ(w->GouseMaterial()->GetColor(), AIRoad()->_gouseColor);
    // The player's shop choice leaves a computer walker's sneakers as they are.
    PlayerData::SetSneakerSelected(RewardKey::Boots2);
    EXPECT_EQ(w->_leftSneaker->sneakerVisibleChanger->CurrentModel(), reward->Mesh());
    // A respawn on the same road: the same model again.
    Remove(w);
    gametest::Frames(1);
    SneakersParent* again = Spawn(AIRoad());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->_leftSneaker->sneakerVisibleChanger->CurrentModel(), reward->Mesh());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace

namespace {

TEST_F(WalkerRigTest, ReturnedSneakersAreParkedAndHandedOutAgainReady) {
    SneakersParent* w = Spawn(PlayerRoad());
    ASSERT_NE(w, nullptr);
    gametest::Frames(5);
    const Ref<Sneaker> left = w->_leftSneaker;
    const Ref<Sneaker> right = w->_rightSneaker;
    left->SneakerMover->Jump();
    left->SetContainsRB(eng::kConstraintsNone);
    left->SetBootsDynamicFriction(0);
    const Ref<SneakersParent> walker(w);
    Remove(w);
    gametest::Frames(1);
    EXPECT_FALSE(walker) << "the walker object itself is destroyed, never parked";
    EXPECT_EQ(PoolObjects::ParkedCount(typeid(SneakersParent)), 0);
    EXPECT_EQ(PoolObjects::ParkedCount(typeid(Sneaker)), 2);
    for (const Ref<Sneaker>& s : {left, right}) {
        ASSERT_TRUE(s) << "a parked sneaker outlives its walker";
        EXPECT_TRUE(s->InPool);
        EXPECT_FALSE(s->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(s->MyParent);
        EXPECT_FALSE(s->SneakerMover->ActiveMove());
        EXPECT_EQ(s->RigidBody->Constraints(), eng::kFreezeRotation);
        EXPECT_FLOAT_EQ(s->ColliderChanger->FullCollider()->Material().DynamicFriction, 1.0f);
        EXPECT_TRUE(s->ColliderChanger->FullCollider()->Enabled());
        EXPECT_FALSE(s->ColliderChanger->MoveCollider()->Enabled());
        EXPECT_EQ(s->GetTransform()->Parent(), PoolObjects::Instance()->GetTransform());
    }
    // The next walker takes the same two, ready to race.
    SneakersParent* next = Spawn(PlayerRoad());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(PoolObjects::ParkedCount(typeid(Sneaker)), 0);
    EXPECT_EQ(next->_leftSneaker.Get(), left.Get());
    EXPECT_EQ(next->_rightSneaker.Get(), right.Get());
    for (const Ref<Sneaker>& s : {left, right}) {
        EXPECT_FALSE(s->InPool);
        EXPECT_TRUE(s->GetGameObject()->ActiveSelf());
        EXPECT_TRUE(s->RigidBody->UseGravity());
        EXPECT_FALSE(s->RigidBody->IsKinematic());
        EXPECT_EQ(s->MyParent.Get(), next);
        EXPECT_EQ(s->GetTransform()->LocalScale(), Vector3::One());
    }
    // Sides may swap between walkers: the mirror follows the side, not the object.
    EXPECT_FLOAT_EQ(next->_leftSneaker->Flip->LocalScale().z, -1.0f);
    EXPECT_FLOAT_EQ(next->_rightSneaker->Flip->LocalScale().z, 1.0f);
}

TEST_F(WalkerRigTest, EachSpawnHasANewBoosterThatTheSneakersFollow) {
    SneakersParent* w = Spawn(PlayerRoad());
    ASSERT_NE(w, nullptr);
    std::shared_ptr<BoosterController> first = w->MyBoosterController;
    w->OnGetInPool();  // a second spawn hook on the same walker (what a reuse would do)
    ASSERT_TRUE(w->MyBoosterController);
    EXPECT_NE(w->MyBoosterController, first);
    GameController::SetIsGameStarted(true);
    first->BoostEnableChanged.Raise(true);  // the old booster no longer reaches them
    EXPECT_FALSE(w->_leftSneaker->IsRainbowRunning());
    w->MyBoosterController->BoostEnableChanged.Raise(true);
    EXPECT_TRUE(w->_leftSneaker->IsRainbowRunning());
    EXPECT_TRUE(w->_rightSneaker->IsRainbowRunning());
}

TEST_F(WalkerRigTest, TheBodyModelDecidesWhatIsShownAndHowTheMainLineRuns) {
    struct Case {
        ModelEnum model;
        bool goose, boy;
        int points;
    };
    for (const Case c :
         {Case{ModelEnum::Gouse, true, false, 3}, Case{ModelEnum::Boy, false, true, 3},
          Case{ModelEnum::None, false, false, 7}}) {
        SneakersParent::Model = c.model;
        SneakersParent* w = Spawn(PlayerRoad());
        ASSERT_NE(w, nullptr);
        gametest::Frames(2);
        EXPECT_EQ(w->GouseGO()->ActiveSelf(), c.goose) << static_cast<int>(c.model);
        EXPECT_EQ(w->BoyGO()->ActiveSelf(), c.boy) << static_cast<int>(c.model);
        ASSERT_EQ(w->MainLine()->PositionCount(), c.points) << static_cast<int>(c.model);
        if (c.model == ModelEnum::Boy) {
            EXPECT_EQ(w->MainLine()->GetPosition(1), w->CurrentSelectedTransform()->Position());
            EXPECT_EQ(w->LeftSpringJoin()->ConnectedBody.Get(), w->_leftSneaker->RigidBody.Get());
        }
        if (c.model == ModelEnum::None) {
            // The rope: left sneaker, the five rope points, right sneaker.
            EXPECT_EQ(w->MainLine()->GetPosition(0), w->_leftSneaker->LineContainer->Position());
            EXPECT_EQ(w->MainLine()->GetPosition(3),
                      w->GetTransform()->Find("Rope/P2")->Position());
            EXPECT_EQ(w->MainLine()->GetPosition(6), w->_rightSneaker->LineContainer->Position());
        }
        Remove(w);
        gametest::Frames(1);
    }
}

TEST_F(WalkerRigTest, StopBootsUndoesASquashInTheMiddle) {
    SneakersParent* w = Spawn(PlayerRoad());
    ASSERT_NE(w, nullptr);
    gametest::Frames(3);
    Transform* anim = w->_leftSneaker->SneakerAnimator->AnimationTransform.Get();
    w->_leftSneaker->SneakerAnimator->StartJump();
    gametest::Frames(4);  // the take-off ends stretched and tilted
    ASSERT_NE(anim->LocalScale(), Vector3::One());
    w->_leftSneaker->SneakerAnimator->Stopped();
    gametest::Frames(1);  // and the landing squash has begun
    ASSERT_NE(anim->LocalScale(), Vector3::One());
    w->StopBoots();
    EXPECT_EQ(anim->LocalScale(), Vector3::One());
    EXPECT_EQ(anim->LocalRotation(), Quaternion::Identity());
    EXPECT_EQ(w->_leftSneaker->RigidBody->Velocity(), Vector3::Zero());
}

TEST_F(WalkerRigTest, DeathAndPortalHideTheirParts) {
    SneakersParent* w = Spawn(PlayerRoad());
    ASSERT_NE(w, nullptr);
    w->Dead();
    EXPECT_FALSE(w->MainLine()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(w->GouseGO()->ActiveSelf());
    EXPECT_TRUE(w->_leftSneaker->SneakerAnimator->GetGameObject()->ActiveSelf());
    w->InPortal();
    EXPECT_FALSE(w->_leftSneaker->SneakerAnimator->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(w->_rightSneaker->SneakerAnimator->GetGameObject()->ActiveSelf());
    // Death physics: free tumbling, no friction, sneakers back under the walker.
    w->SetBootsDynamicFriction(0);
    w->SetBootsConstraints(eng::kConstraintsNone);
    EXPECT_EQ(w->_leftSneaker->RigidBody->Constraints(), eng::kConstraintsNone);
    EXPECT_FLOAT_EQ(w->_rightSneaker->ColliderChanger->FullCollider()->Material().StaticFriction,
                    0);
    // Returned: the visible sneakers are shown again for their next walker.
    const Ref<Sneaker> left = w->_leftSneaker;
    Remove(w);
    EXPECT_TRUE(left->SneakerAnimator->GetGameObject()->ActiveSelf());
}

TEST_F(WalkerRigTest, AKillerTouchingTheGooseKillsOnceAndLoosensItsJoints) {
    SneakersParent* w = Spawn(AIRoad());
    ASSERT_NE(w, nullptr);
    gametest::Frames(30);
    int deaths = 0;
    Reviver::WalkerDied.Add(this, 0, [&deaths](SneakersParent*) { ++deaths; });
    auto* joint =
        w->GetTransform()->Find("Gouse/Neck")->GetGameObject()->GetComponent<eng::CharacterJoint>();
    ASSERT_NE(joint, nullptr);
    const float twist = joint->HighTwistLimit.Limit, swing = joint->Swing1Limit.Limit;
    // Something harmless first: a plain box dropped onto the goose.
    auto drop = [&](const char* tag) {
        GameObject* box = GameObject::Create(tag);
        box->SetTag(tag);
        box->AddComponent<eng::BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
        box->GetTransform()->SetPosition(w->GouseLine()->Position() + Vector3{0, 0.45f, 0});
        gametest::Frames(3);
        Scene::Destroy(box);
        gametest::Frames(1);
    };
    GameController::SetIsGameStarted(true);  // a killer kills only in a race
    drop("Untagged");
    EXPECT_EQ(deaths, 0);
    EXPECT_FALSE(w->DeadDetector()->isDead);
    EXPECT_FALSE(w->baseMovementController->IsDead);
    drop("Killer");
    // Revival took the computer walker's death: its controller is dead, its body hidden.
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(w->baseMovementController->IsDead);
    EXPECT_FALSE(w->GouseGO()->ActiveSelf());
    EXPECT_TRUE(w->DeadDetector()->isDead);
    EXPECT_FLOAT_EQ(joint->HighTwistLimit.Limit, twist * 20);
    EXPECT_FLOAT_EQ(joint->Swing1Limit.Limit, swing * 20);
    w->GouseGO()->SetActive(true);  // shown again, the body still reacts to nothing
    drop("Killer");                 // dead already: no second report
    EXPECT_EQ(deaths, 1);
    EXPECT_FLOAT_EQ(joint->HighTwistLimit.Limit, twist * 20);
    // The respawned walker reacts again.
    Remove(w);
    gametest::Frames(1);
    SneakersParent* fresh = Spawn(AIRoad());
    EXPECT_FALSE(fresh->DeadDetector()->isDead);
}

TEST_F(WalkerRigTest, ColouringWithoutAMainLineIsReported) {
    // A walker template whose main line is not wired: the line is drawn, the walker
    // cannot reach it.
    std::string text;
    ASSERT_TRUE(eng::Assets::ReadText("templates", "SneakersParent", text));
    const std::string field = R"("_mainLine": "#MainLine:LineRenderer",)";
    const std::size_t at = text.find(field);
    ASSERT_NE(at, std::string::npos);
    text.erase(at, field.size());
    PoolObjects::DefaultTemplatesInPool[typeid(SneakersParent)] =
        Templates::Parse(text, "SneakersParent.json");
    SneakersParent* w = Spawn(PlayerRoad());
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->MainLine(), nullptr);
    auto* line =
        w->GetTransform()->Find("MainLine")->GetGameObject()->GetComponent<eng::LineRenderer>();
    ASSERT_NE(line, nullptr);
    const Color start = line->StartColor, end = line->EndColor;
    const Reward* reward = RewardManager::GetReward(RewardKey::Boots3);
    ASSERT_NE(reward, nullptr);
    ASSERT_NE(reward->LineColor(), start) << "a colour that would show a change";
    LogCapture log;
    w->SelectedSneakerChanged(RewardKey::Boots3);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "Ошибка мидимо тут");
    EXPECT_EQ(line->StartColor, start);
    EXPECT_EQ(line->EndColor, end);
    gametest::Frames(2);  // the frame update draws the line without recolouring it
    EXPECT_EQ(line->StartColor, start);
    EXPECT_EQ(line->EndColor, end);
}

TEST_F(WalkerRigTest, TheRearSneakerIsRememberedAtEachChangeOfThePress) {
    SneakersParent* w = Spawn(PlayerRoad());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetNextSneakerToStep(), w->_leftSneaker.Get());
    w->_leftSneaker->SetPosition(w->_leftSneaker->Position() + Vector3{2, 0, 0});
    ApplicationObserver::IsClickedChanged.Raise();
    EXPECT_EQ(w->GetNextSneakerToStep(), w->_rightSneaker.Get());
}

}  // namespace

namespace {

TEST_F(WalkerRigTest, HeldPressWalksTheRigAlongItsRoadWithTheGooseBetweenItsSneakers) {
    SneakersParent* w = Spawn(PlayerRoad());
    ASSERT_NE(w, nullptr);
    gametest::Frames(10);
    bool held = true;
    PointerSource::IsHeld = [&held] { return held; };
    GameController::SetIsGameStarted(true);
    int steps = 0;
    for (Sneaker* s : {w->_leftSneaker.Get(), w->_rightSneaker.Get()})
        s->SneakerMover->JumpComplete.Add(&steps, 0, [&steps](SneakerMover*) { ++steps; });
    const float startX = w->_leftSneaker->Position().x;
    gametest::Frames(150);  // 2.5 s of stepping with the squash animations nested
    EXPECT_GE(steps, 6);
    const float l = w->_leftSneaker->Position().x, r = w->_rightSneaker->Position().x;
    EXPECT_GT(std::min(l, r), startX + 6.0f);
    const float goose = w->GouseLine()->Position().x;
    EXPECT_GT(goose, std::min(l, r) - 0.6f);
    EXPECT_LT(goose, std::max(l, r) + 0.6f);
    held = false;
    gametest::Frames(30);
    // Landed: the goose rests above its sneakers again.
    EXPECT_GT(w->GouseLine()->Position().y,
              std::max(w->_leftSneaker->Position().y, w->_rightSneaker->Position().y) + 0.4f);
    for (const Sneaker* s : {w->_leftSneaker.Get(), w->_rightSneaker.Get()}) {
        EXPECT_FALSE(s->SneakerMover->IsJumping);
        EXPECT_NEAR(s->SneakerAnimator->AnimationTransform->LocalScale().y, 1.0f, 1e-3f);
    }
}

TEST_F(WalkerRigTest, ParkedWalkersStopListeningAndDrawing) {
    SneakersParent* w = Spawn(PlayerRoad());
    ASSERT_NE(w, nullptr);
    gametest::Frames(2);
    const Vector3 drawn = w->MainLine()->GetPosition(0);
    w->OnReturnToPool();
    EXPECT_TRUE(w->InPool());
    w->MonoUpdate(1.0f / 60);
    EXPECT_EQ(w->MainLine()->GetPosition(0), drawn);
    Sneaker* before = w->GetNextSneakerToStep();
    ApplicationObserver::IsClickedChanged.Raise();  // no longer heard: nothing read
    EXPECT_EQ(w->GetNextSneakerToStep(), before);
    Scene::Destroy(w->GetGameObject());
    gametest::Frames(1);
}

}  // namespace

namespace {

TEST_F(WalkerRigTest, ASneakerEntersAZoneOnceThroughBothOfItsColliders) {
    SneakersParent* w = Spawn(PlayerRoad());
    ASSERT_NE(w, nullptr);
    gametest::Frames(60);
    GameController::SetIsGameStarted(true);  // finish entries count during a race
    FinishController::BootsSpawned(w);
    Sneaker* left = w->_leftSneaker.Get();
    const Vector3 foot = left->Position();
    GameObject* zone = GameObject::Create("Zone");
    zone->SetTag("Finish");
    auto* box = zone->AddComponent<eng::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({1, 1, 0.6f});
    zone->GetTransform()->SetPosition(foot + Vector3{0, 0.3f, 0});
    gametest::Frames(2);
    ASSERT_TRUE(FinishController::IsFinished(left));
    // Raised so that the full collider (0.3 high) is out and the volume (0.4) still in.
    zone->GetTransform()->SetPosition(foot + Vector3{0, 0.36f + 0.5f, 0});
    gametest::Frames(2);
    EXPECT_TRUE(FinishController::IsFinished(left));
    zone->GetTransform()->SetPosition(foot + Vector3{0, 3, 0});
    gametest::Frames(2);
    EXPECT_FALSE(FinishController::IsFinished(left));
    // Switched off while inside (no exit), later on again: a new entry.
    zone->GetTransform()->SetPosition(foot + Vector3{0, 0.3f, 0});
    gametest::Frames(2);
    ASSERT_TRUE(FinishController::IsFinished(left));
    box->SetEnabled(false);
    FinishController::Clear();
    FinishController::BootsSpawned(w);
    gametest::Frames(30);
    box->SetEnabled(true);
    gametest::Frames(2);
    EXPECT_TRUE(FinishController::IsFinished(left));
}

}  // namespace

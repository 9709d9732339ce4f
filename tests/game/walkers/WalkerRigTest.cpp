// The walker rig on the shipped templates: what a walker taken from the pool is made
// of, how it binds to its road, how it is parked again, the body models and the
// goose's death.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "game/config/MovementConfig.h"
#include "game/core/Level.h"
#include "game/core/Road.h"
#include "game/walkers/ColliderChanger.h"
#include "game/walkers/GouseBodyDeadDetector.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakerAnimator.h"
#include "game/walkers/SneakerVisibleChanger.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/StartPlatform.h"
#include "tests/game/GameTestEnv.h"

namespace {

class WalkerRigTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
        ASSERT_NE(Templates::Instantiate(Templates::Load("Hub")), nullptr);
        SneakersParent::Model = ModelEnum::Gouse;
        const LevelRef& ref = LevelCasher::GetLevels(LevelComplexity::Easy).front();
        GameObject* copy = Templates::Instantiate(ref.tmpl, ApplicationObserver::LevelContainer());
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

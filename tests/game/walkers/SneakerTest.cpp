// A sneaker on the shipped template: squash timings, boost colours and particle,
// which model it wears, and its colliders.
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/walkers/ColliderChanger.h"
#include "game/walkers/SkinVisualChanger.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakerAnimator.h"
#include "game/walkers/SneakerVisibleChanger.h"
#include "game/walkers/SneakersParent.h"
#include "tests/game/GameTestEnv.h"

namespace {

using eng::Sequence;

class SneakerTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
        ASSERT_NE(Templates::Instantiate(Templates::Load("Hub")), nullptr);
        SneakersParent::Model = ModelEnum::Gouse;
        _walker = PoolObjects::Get<SneakersParent>(nullptr, {0, 50, 0});
        ASSERT_TRUE(_walker);
        _sneaker = _walker->_leftSneaker;
        ASSERT_TRUE(_sneaker);
        _anim = _sneaker->SneakerAnimator->AnimationTransform.Get();
    }
    // Plays s by hand in steps of dt and returns the scale at each given time.
    static Vector3 ScaleAt(Transform* t, float seconds) {
        eng::Tweens::Update(0.0f);  // start capture
        eng::Tweens::Update(seconds);
        return t->LocalScale();
    }
    Ref<SneakersParent> _walker;
    Ref<Sneaker> _sneaker;
    Transform* _anim = nullptr;
};

TEST_F(SneakerTest, TheThreeAnimationsLastAsDesignedAndEndWhereTheyShould) {
    SneakerAnimator* a = _sneaker->SneakerAnimator.Get();
    struct Case {
        const char* name;
        Sequence s;
        float duration;  // seconds
        Vector3 endScale;
        Vector3 endEuler;
    };
    const Case cases[] = {
        {"take-off", a->StartJump(), 0.04375f, {1, 1.5f, 1}, {0, 0, 350}},
        {"landing", a->Stopped(), 0.15f, {1, 1, 1}, {0, 0, 0}},
        {"drop", a->ForceDownMove(), 0.15f, {0.8f, 1.6f, 0.8f}, {0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.s.Duration(), c.duration, 1e-5f) << c.name;
    for (const Case& c : cases) c.s.Kill();
    for (const Case& c : cases) {
        _anim->SetLocalScale(Vector3::One());
        _anim->SetLocalRotation(Quaternion::Identity());
        Sequence s = c.name[0] == 't'   ? a->StartJump()
                     : c.name[0] == 'l' ? a->Stopped()
                                        : a->ForceDownMove();
        const Vector3 end = ScaleAt(_anim, c.duration + 0.01f);
        EXPECT_NEAR(end.x, c.endScale.x, 1e-4f) << c.name;
        EXPECT_NEAR(end.y, c.endScale.y, 1e-4f) << c.name;
        EXPECT_NEAR(_anim->LocalEulerAngles().z, c.endEuler.z, 1e-2f) << c.name;
        EXPECT_FALSE(s.IsValid()) << c.name;
    }
}

TEST_F(SneakerTest, TakeOffSquashesFirstUnderAnInQuadTimeline) {
    // In-quad over 0.04375 s: the squash (the first 0.0125 s of the timeline) takes the
    // first sqrt(0.0125 / 0.04375) = 53% of the real time.
    _sneaker->SneakerAnimator->StartJump();
    const float squashEnds = 0.04375f * std::sqrt(0.0125f / 0.04375f);
    const Vector3 early = ScaleAt(_anim, squashEnds * 0.5f);
    EXPECT_GT(early.x, 1.0f);
    EXPECT_LT(early.y, 1.0f);
    eng::Tweens::Update(squashEnds * 0.5f - 1e-4f);  // just before the squash's end
    EXPECT_NEAR(_anim->LocalScale().y, 0.6f, 0.01f);
}

TEST_F(SneakerTest, LandingAndDropCallTheirCallbacksWhenTheirPartsEnd) {
    std::vector<std::string> calls;
    _sneaker->SneakerAnimator->StartJump([&] { calls.push_back("jump"); }, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"jump"}));  // at once
    calls.clear();
    // The drop's move comes when it is back at scale 1: 0.05 s of its 0.15 s timeline,
    // in real time 0.15 * sqrt(1/3) = 0.087 s under in-quad.
    _sneaker->SneakerAnimator->ForceDownMove([&] { calls.push_back("move"); },
                                             [&] { calls.push_back("drop done"); });
    ScaleAt(_anim, 0.08f);
    EXPECT_TRUE(calls.empty());
    eng::Tweens::Update(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"move"}));
    eng::Tweens::Update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"move", "drop done"}));
    calls.clear();
    _sneaker->SneakerAnimator->Stopped([&] { calls.push_back("stop"); },
                                       [&] { calls.push_back("landing done"); });
    ScaleAt(_anim, 0.2f);
    EXPECT_EQ(calls, (std::vector<std::string>{"stop", "landing done"}));
}

TEST_F(SneakerTest, TheEndOfPlayEasesTheChildBack) {
    _anim->SetLocalScale({1.3f, 0.7f, 1.3f});
    GameController::SetIsGameStarted(false);
    ScaleAt(_anim, 0.2f);
    EXPECT_EQ(_anim->LocalScale(), Vector3::One());
}

TEST_F(SneakerTest, ARainbowRunsOnlyDuringABoostOfARace) {
    eng::ParticleSystem* particle = _sneaker->BoostParticle();
    ASSERT_NE(particle, nullptr);
    // Outside a race: nothing starts.
    _sneaker->BoostChanged(true);
    EXPECT_FALSE(_sneaker->IsRainbowRunning());
    EXPECT_FALSE(particle->GetGameObject()->ActiveSelf());
    GameController::SetIsGameStarted(true);
    // An end without a rainbow leaves everything as it is.
    particle->GetGameObject()->SetActive(true);
    _sneaker->BoostChanged(false);
    EXPECT_TRUE(particle->GetGameObject()->ActiveSelf());
    particle->GetGameObject()->SetActive(false);
    _sneaker->BoostChanged(true);
    EXPECT_TRUE(_sneaker->IsRainbowRunning());
    EXPECT_TRUE(particle->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(particle->IsPlaying());
    // The first colour holds for the first transition time (0.25 s in the template).
    gametest::Frames(6);
    const Color first(1, 59 / 255.0f, 59 / 255.0f, 1);  // "#FF3B3B"
    EXPECT_NEAR(_sneaker->Emission().g, first.g, 1e-3f);
    EXPECT_NEAR(_sneaker->Emission().b, first.b, 1e-3f);
    gametest::Frames(30);
    EXPECT_GT(_sneaker->Emission().g, first.g + 0.1f);  // on its way to orange, then yellow
    // The end restores the colour of creation and hides the particle.
    _sneaker->BoostChanged(false);
    EXPECT_FALSE(_sneaker->IsRainbowRunning());
    EXPECT_FALSE(particle->GetGameObject()->ActiveSelf());
    EXPECT_EQ(_sneaker->Emission(), Color(0, 0, 0, 1));
    // Parked: a boost leaves it alone.
    PoolObjects::Release(_sneaker.Get(), true);
    _sneaker->BoostChanged(true);
    EXPECT_FALSE(_sneaker->IsRainbowRunning());
}

TEST_F(SneakerTest, ThePlayersSneakerFollowsTheShopAComputerOneDoesNot) {
    PlayerData::SetSneakerSelected(RewardKey::Boots1);
    Sneaker* right = _walker->_rightSneaker.Get();
    EXPECT_EQ(_sneaker->sneakerVisibleChanger->CurrentModel(), "SneakerModel1");
    PlayerData::SetSneakerSelected(RewardKey::Boots4);
    EXPECT_EQ(_sneaker->sneakerVisibleChanger->CurrentModel(), "SneakerModel4");
    EXPECT_EQ(right->sneakerVisibleChanger->CurrentModel(), "SneakerModel4");
    // A skin or a crystal prize dresses nothing.
    PlayerData::SetSneakerSelected(RewardKey::Skin1);
    EXPECT_EQ(_sneaker->sneakerVisibleChanger->CurrentModel(), "SneakerModel4");
    // A computer walker's sneaker keeps its own model.
    _walker->IsAI = true;
    _sneaker->IsAiChanged(RewardKey::Boots7);
    EXPECT_EQ(_sneaker->sneakerVisibleChanger->CurrentModel(), "SneakerModel7");
    PlayerData::SetSneakerSelected(RewardKey::Boots2);
    EXPECT_EQ(_sneaker->sneakerVisibleChanger->CurrentModel(), "SneakerModel7");
    // A player's sneaker ignores IsAiChanged.
    _walker->IsAI = false;
    _sneaker->IsAiChanged(RewardKey::Boots9);
    EXPECT_EQ(_sneaker->sneakerVisibleChanger->CurrentModel(), "SneakerModel7");
}

TEST_F(SneakerTest, AModelIsBuiltOncePerSneakerAndKeepsTheEmission) {
    PlayerData::SetSneakerSelected(RewardKey::Boots1);
    _sneaker->SetEmission(Color(0.3f, 0.1f, 0.1f, 1));
    PlayerData::SetSneakerSelected(RewardKey::Boots5);
    PlayerData::SetSneakerSelected(RewardKey::Boots1);
    PlayerData::SetSneakerSelected(RewardKey::Boots5);
    Transform* flip = _sneaker->Flip.Get();
    int models = 0, shown = 0;
    for (Transform* child : flip->Children()) {
        ++models;
        if (child->GetGameObject()->ActiveSelf()) ++shown;
    }
    EXPECT_EQ(models, 2);
    EXPECT_EQ(shown, 1);
    for (const auto& m : _sneaker->sneakerVisibleChanger->CurrentMaterials())
        EXPECT_EQ(m->GetColor("_Intensity"), Color(0.3f, 0.1f, 0.1f, 1));
    // The upper's material (the upper and the toe share it) is the sneaker's own copy;
    // the shared materials, the sole's among them, stay untouched.
    ASSERT_EQ(_sneaker->sneakerVisibleChanger->CurrentMaterials().size(), 1u);
    Transform* model = nullptr;
    for (Transform* child : flip->Children())
        if (child->GetGameObject()->ActiveSelf()) model = child;
    ASSERT_NE(model, nullptr);
    auto material = [model](const char* node) {
        return model->Find(node)
            ->GetGameObject()
            ->GetComponent<eng::MeshRenderer>()
            ->SharedMaterial();
    };
    EXPECT_EQ(material("Upper"), material("Toe"));
    EXPECT_EQ(material("Upper"), _sneaker->sneakerVisibleChanger->CurrentMaterials().front());
    EXPECT_EQ(material("Sole"), eng::Materials::Get("SneakerSole"));
    EXPECT_EQ(eng::Materials::Get("Sneaker5")->GetColor("_Intensity"), Color(0, 0, 0, 1));
    EXPECT_EQ(eng::Materials::Get("SneakerSole")->GetColor("_Intensity"), Color(0, 0, 0, 1));
}

TEST_F(SneakerTest, TheMoveColliderStandsInForATenthOfASecond) {
    ColliderChanger* c = _sneaker->ColliderChanger.Get();
    c->ActiveMoveCollider();
    EXPECT_TRUE(c->MoveCollider()->Enabled());
    EXPECT_FALSE(c->FullCollider()->Enabled());
    gametest::Frames(3);
    EXPECT_FALSE(c->FullCollider()->Enabled());
    gametest::Frames(5);
    EXPECT_TRUE(c->FullCollider()->Enabled());
    EXPECT_FALSE(c->MoveCollider()->Enabled());
    c->DisableAll();
    EXPECT_FALSE(c->FullCollider()->Enabled());
    EXPECT_FALSE(c->MoveCollider()->Enabled());
    c->SetDynamicFriction(0.25f);
    c->SetStaticFriction(0.5f);
    EXPECT_FLOAT_EQ(c->MoveCollider()->Material().DynamicFriction, 0.25f);
    EXPECT_FLOAT_EQ(c->FullCollider()->Material().StaticFriction, 0.5f);
    EXPECT_EQ(c->FullCollider()->Material().FrictionCombine, eng::SurfaceCombine::Average);
}

TEST_F(SneakerTest, ASkinShowsExactlyItsVariant) {
    auto tmpl = Templates::Parse(R"({"name": "Skins",
        "components": [{"type": "SkinVisualChanger", "_skins": ["#A:Skin", "#B:Skin", "#C:Skin"]}],
        "children": [{"name": "A", "components": [{"type": "Skin", "RewardKey": "SkinNone"}]},
                     {"name": "B", "components": [{"type": "Skin", "RewardKey": "Skin1"}]},
                     {"name": "C", "components": [{"type": "Skin", "RewardKey": "Skin2"}]}]})",
                                 "Skins.json");
    PlayerData::SetSkinSelected(RewardKey::Skin2);
    GameObject* go = Templates::Instantiate(tmpl);
    ASSERT_NE(go, nullptr);
    auto shown = [go](const char* name) {
        return go->GetTransform()->Find(name)->GetGameObject()->ActiveSelf();
    };
    // At creation: the worn skin.
    EXPECT_FALSE(shown("A"));
    EXPECT_FALSE(shown("B"));
    EXPECT_TRUE(shown("C"));
    struct Case {
        RewardKey key;
        bool a, b, c;
    };
    for (const Case c :
         {Case{RewardKey::Skin1, false, true, false}, Case{RewardKey::SkinNone, true, false, false},
          Case{RewardKey::FAKE, false, false, false}}) {
        PlayerData::SetSkinSelected(c.key);
        EXPECT_EQ(shown("A"), c.a) << RewardKeyName(c.key);
        EXPECT_EQ(shown("B"), c.b) << RewardKeyName(c.key);
        EXPECT_EQ(shown("C"), c.c) << RewardKeyName(c.key);
    }
}

}  // namespace

// A finished walker's sneakers hop in an endless tween; once parked and handed out at
// another level's start, nothing may still move them (they were stuck under the start).
TEST_F(SneakerTest, APooledSneakerCarriesNoTweenKeyedToIt) {
    Transform* t = _sneaker->GetTransform();
    eng::Tweens::NewSequence()
        .Append(eng::Tweens::MoveY(Ref<Transform>(t), -5.0f, 0.3f))
        .SetLoops(-1, eng::LoopType::Restart)
        .SetTarget(t);
    eng::Tweens::MoveY(Ref<Transform>(t), -7.0f, 1.0f);
    gametest::Frames(2);
    PoolObjects::Release<Sneaker>(_sneaker.Get(), true);
    Sneaker* again = PoolObjects::Get<Sneaker>(nullptr, {3, 9, 0});
    ASSERT_EQ(again, _sneaker.Get());
    again->RigidBody->SetIsKinematic(true);  // only tweens could move it now
    gametest::Frames(30);
    EXPECT_NEAR(again->GetTransform()->Position().y, 9.0f, 1e-4f);
}

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

std::vector<std::string> gLog;

class Probe : public Component {
public:
    std::string id;
    void Awake() override { gLog.push_back(id + ".Awake"); }
    void OnEnable() override { gLog.push_back(id + ".OnEnable"); }
    void Start() override { gLog.push_back(id + ".Start"); }
    void Update() override { gLog.push_back(id + ".Update"); }
    void FixedUpdate() override { gLog.push_back(id + ".Fixed"); }
    void OnDisable() override { gLog.push_back(id + ".OnDisable"); }
    void OnDestroy() override { gLog.push_back(id + ".OnDestroy"); }
};

class Idle : public Component {};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::ResetWorld();
        gLog.clear();
    }
    void TearDown() override { FrameLoop::ResetWorld(); }
    static void Frame() { FrameLoop::RunFrame(1.0f / 60); }
    // The log without physics-step entries, for tests about frame hooks.
    static std::vector<std::string> FrameHooks() {
        std::vector<std::string> out;
        for (auto& s : gLog)
            if (s.find(".Fixed") == std::string::npos) out.push_back(s);
        return out;
    }
    static Probe* Add(GameObject* g, std::string id) {
        Scene::BeginCreationBatch();
        auto* p = g->AddComponent<Probe>();
        p->id = std::move(id);
        Scene::EndCreationBatch();
        return p;
    }
};

}  // namespace

// World rotations are kept between reads; turning an ancestor (or the transform itself)
// must show in the next read, however deep.
TEST(TransformCache, WorldRotationFollowsEveryAncestor) {
    FrameLoop::ResetWorld();
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a->GetTransform());
    GameObject* c = GameObject::Create("C", b->GetTransform());
    Transform* t = c->GetTransform();
    t->SetLocalRotation(Quaternion::Euler({0, 10, 0}));
    EXPECT_NEAR(t->EulerAngles().y, 10, 1e-3);
    a->GetTransform()->SetLocalRotation(Quaternion::Euler({0, 20, 0}));
    EXPECT_NEAR(t->EulerAngles().y, 30, 1e-3);
    (void)b->GetTransform()->LocalToWorldMatrix();  // matrix read, rotation not
    b->GetTransform()->SetLocalRotation(Quaternion::Euler({0, 5, 0}));
    EXPECT_NEAR(t->EulerAngles().y, 35, 1e-3);
    EXPECT_NEAR(t->Forward().x, std::sin(35.0f * 3.14159265f / 180.0f), 1e-4);
    t->SetParent(nullptr, true);
    EXPECT_NEAR(t->EulerAngles().y, 35, 1e-3) << "the world pose kept when leaving";
    a->GetTransform()->SetLocalRotation(Quaternion::Identity());
    EXPECT_NEAR(t->EulerAngles().y, 35, 1e-3) << "no longer below A";
    FrameLoop::ResetWorld();
}

// The physics world and the renderer each keep a moved list: one taking its list must not
// hide a move from the other, and each hears only the transforms it watches.
TEST(TransformMoves, EachMovedListHearsEveryMoveOfWhatItWatches) {
    FrameLoop::ResetWorld();
    using L = Transform::MoveList;
    std::vector<Transform*> physics, render;
    Transform::TakeMoved(L::Physics, physics);
    Transform::TakeMoved(L::Render, render);
    GameObject* parent = GameObject::Create("Parent");
    Transform* both = GameObject::Create("Both", parent->GetTransform())->GetTransform();
    Transform* drawn = GameObject::Create("Drawn")->GetTransform();
    both->Watch();
    both->Watch(L::Render);
    drawn->Watch(L::Render);
    Transform::TakeMoved(L::Physics, physics);
    Transform::TakeMoved(L::Render, render);
    EXPECT_EQ(physics, std::vector<Transform*>{both}) << "watching queues once";
    EXPECT_EQ(render, (std::vector<Transform*>{both, drawn}));
    (void)both->LocalToWorldMatrix();  // what a taker does: read the pose
    (void)drawn->LocalToWorldMatrix();

    parent->GetTransform()->SetPosition({1, 0, 0});  // moves `both` through its parent
    drawn->SetPosition({2, 0, 0});
    Transform::TakeMoved(physics);  // the physics list, as the physics world takes it
    EXPECT_EQ(physics, std::vector<Transform*>{both});
    Transform::TakeMoved(L::Render, render);
    EXPECT_EQ(render, (std::vector<Transform*>{both, drawn})) << "not emptied by the physics";

    drawn->SetPosition({3, 0, 0});
    GameObject* doomed = drawn->GetGameObject();
    Scene::DestroyImmediate(doomed);
    Transform::TakeMoved(L::Render, render);
    EXPECT_EQ(render, std::vector<Transform*>{nullptr}) << "a destroyed transform is left null";
    both->Unwatch(L::Render);
    both->SetPosition({4, 0, 0});
    Transform::TakeMoved(L::Render, render);
    EXPECT_TRUE(render.empty());
    Transform::TakeMoved(L::Physics, physics);
    EXPECT_EQ(physics, std::vector<Transform*>{both});
    both->Unwatch();
    FrameLoop::ResetWorld();
}

TEST(HookDetection, OnlyOverriddenHooksAreScheduled) {
    EXPECT_EQ(HooksOf<Idle>(), 0u);
    EXPECT_EQ(HooksOf<Probe>(), kHookUpdate | kHookFixedUpdate | kHookStart);
}

TEST_F(SceneTest, CreationHooksRunBeforeAnyFirstFrameHook) {
    Scene::BeginCreationBatch();
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a->GetTransform());
    a->AddComponent<Probe>()->id = "a";
    b->AddComponent<Probe>()->id = "b";
    EXPECT_TRUE(gLog.empty());  // nothing runs until the whole batch exists
    Scene::EndCreationBatch();
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    gLog.clear();
    Frame();
    // Start, then (the first 1/60 s frame has no fixed step due yet) Update.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(SceneTest, InactiveObjectsWakeOnActivationAndDisabledOnesStartLate) {
    GameObject* g = GameObject::Create("G");
    g->SetActive(false);
    Probe* p = Add(g, "p");
    EXPECT_TRUE(gLog.empty());
    g->SetActive(true);
    EXPECT_EQ(gLog, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    p->SetEnabled(false);
    gLog.clear();
    Frame();
    Frame();
    EXPECT_TRUE(gLog.empty());  // no Start while disabled
    gLog.clear();
    p->SetEnabled(true);
    Frame();
    EXPECT_EQ(FrameHooks(), (std::vector<std::string>{"p.OnEnable", "p.Start", "p.Update"}));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* g = GameObject::Create("G");
    GameObject* child = GameObject::Create("C", g->GetTransform());
    Add(g, "g");
    Add(child, "c");
    Ref<GameObject> ref(g), childRef(child);
    Frame();
    gLog.clear();
    Scene::Destroy(g);
    EXPECT_TRUE(ref);  // still readable in this frame
    EXPECT_TRUE(ref->IsPendingDestroy());
    Scene::FlushDestroys();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_EQ(gLog, (std::vector<std::string>{"g.OnDisable", "c.OnDisable", "g.OnDestroy",
                                              "c.OnDestroy"}));
    EXPECT_EQ(Scene::ObjectCount(), 0);
}

TEST_F(SceneTest, DestroyInUpdateStillSeesTheRestOfTheFrame) {
    struct SelfDestroy : Component {
        void Update() override { Scene::Destroy(GetGameObject()); }
    };
    GameObject* a = GameObject::Create("A");
    a->AddComponent<SelfDestroy>();
    Probe* later = Add(a, "later");
    Frame();  // later.Update still runs in the frame of the Destroy
    EXPECT_NE(std::find(gLog.begin(), gLog.end(), "later.Update"), gLog.end());
    EXPECT_EQ(gLog.back(), "later.OnDestroy");
    (void)later;
}

TEST_F(SceneTest, RefOfAComponentEmptiesWhenItIsRemoved) {
    GameObject* g = GameObject::Create("G");
    Ref<Probe> p(Add(g, "p"));
    Scene::Destroy(p.Get());
    EXPECT_TRUE(p);
    Scene::FlushDestroys();
    EXPECT_FALSE(p);
    EXPECT_EQ(g->GetComponent<Probe>(), nullptr);
}

TEST_F(SceneTest, SetParentKeepsTheWorldPose) {
    GameObject* parent = GameObject::Create("P");
    parent->GetTransform()->SetPosition({5, 0, 0});
    parent->GetTransform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("C");
    child->GetTransform()->SetPosition({9, 4, -2});
    child->GetTransform()->SetRotation(Quaternion::Euler(0, 30, 0));
    child->GetTransform()->SetParent(parent->GetTransform(), true);
    Vector3 local = child->GetTransform()->LocalPosition();
    EXPECT_NEAR(local.x, 2, 1e-5f);
    EXPECT_NEAR(local.y, 2, 1e-5f);
    EXPECT_NEAR(local.z, -1, 1e-5f);
    Vector3 world = child->GetTransform()->Position();
    EXPECT_NEAR(world.x, 9, 1e-4f);
    EXPECT_NEAR(world.y, 4, 1e-4f);
    EXPECT_NEAR(world.z, -2, 1e-4f);
    EXPECT_TRUE(child->GetTransform()->Rotation() == Quaternion::Euler(0, 30, 0));
    EXPECT_NEAR(child->GetTransform()->LossyScale().x, 1, 1e-5f);
    // keepWorld false: the local pose stays, so the object moves with the new parent.
    GameObject* other = GameObject::Create("O");
    other->GetTransform()->SetPosition({0, 10, 0});
    child->GetTransform()->SetParent(other->GetTransform(), false);
    EXPECT_NEAR(child->GetTransform()->Position().y, 12, 1e-4f);
}

TEST_F(SceneTest, MovingAParentMovesChildrenAndBumpsTheirVersion) {
    GameObject* p = GameObject::Create("P");
    GameObject* c = GameObject::Create("C", p->GetTransform());
    c->GetTransform()->SetLocalPosition({1, 0, 0});
    (void)c->GetTransform()->Position();
    auto v = c->GetTransform()->WorldVersion();
    p->GetTransform()->SetPosition({0, 3, 0});
    EXPECT_NE(c->GetTransform()->WorldVersion(), v);
    EXPECT_NEAR(c->GetTransform()->Position().y, 3, 1e-6f);
    p->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_NEAR(c->GetTransform()->Position().z, -1, 1e-5f);
}

TEST_F(SceneTest, DeactivatingRunsOnDisableBelowAndStopsUpdates) {
    GameObject* p = GameObject::Create("P");
    GameObject* c = GameObject::Create("C", p->GetTransform());
    Add(c, "c");
    Frame();
    gLog.clear();
    p->SetActive(false);
    EXPECT_FALSE(c->ActiveInHierarchy());
    EXPECT_TRUE(c->ActiveSelf());
    Frame();
    EXPECT_EQ(gLog, (std::vector<std::string>{"c.OnDisable"}));
    gLog.clear();
    p->SetActive(true);
    Frame();
    EXPECT_EQ(FrameHooks(), (std::vector<std::string>{"c.OnEnable", "c.Update"}));
}

TEST_F(SceneTest, ScenesLoadByNameAndKeepSurvivors) {
    Scene::RegisterScene("One", [] { GameObject::Create("InOne"); });
    Scene::RegisterScene("Two", [] { GameObject::Create("InTwo"); });
    ASSERT_TRUE(Scene::LoadSceneImmediate("One"));
    GameObject* keeper = GameObject::Create("Keeper");
    Scene::DontDestroyOnLoad(keeper);
    Scene::LoadScene("Two");
    EXPECT_NE(Scene::Find("InOne"), nullptr);  // the load happens next frame
    Frame();
    EXPECT_EQ(Scene::Find("InOne"), nullptr);
    EXPECT_NE(Scene::Find("InTwo"), nullptr);
    EXPECT_NE(Scene::Find("Keeper"), nullptr);
    EXPECT_EQ(Scene::ActiveSceneName(), "Two");
}

TEST_F(SceneTest, RootsKeepTheirOrderAsObjectsComeAndGoAnywhereInTheList) {
    // Roots leaving from the middle, objects made under a parent (a root for a moment)
    // and a root re-parented and back: the list reads in order, each knows its place.
    std::vector<GameObject*> made;
    for (int i = 0; i < 6; ++i) made.push_back(GameObject::Create("R" + std::to_string(i)));
    GameObject* keeper = made[0];
    made[2]->GetTransform()->SetParent(keeper->GetTransform());
    Scene::DestroyImmediate(made[4]);
    GameObject::Create("Child", made[1]->GetTransform());
    made[3]->GetTransform()->SetParent(keeper->GetTransform());
    made[3]->GetTransform()->SetParent(nullptr);  // back, at the end
    EXPECT_EQ(Scene::Find("R3"), made[3]);
    std::vector<std::string> names;
    for (GameObject* r : Scene::Roots()) names.push_back(r->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"R0", "R1", "R5", "R3"}));
    EXPECT_EQ(made[5]->GetTransform()->GetSiblingIndex(), 2);
    EXPECT_EQ(made[3]->GetTransform()->GetSiblingIndex(), 3);
    // Many more in and out than the list has room for: still in order, nothing lost.
    for (int round = 0; round < 3000; ++round) {
        GameObject* g = GameObject::Create("Temp");
        g->GetTransform()->SetParent(keeper->GetTransform());
        g->GetTransform()->SetParent(nullptr);
        if (round % 2 == 0) g->GetTransform()->SetParent(keeper->GetTransform());
        made[1]->GetTransform()->SetParent(keeper->GetTransform());
        made[1]->GetTransform()->SetParent(nullptr);
    }
    EXPECT_EQ(Scene::Roots().size(), 4u + 1500u);
    EXPECT_EQ(Scene::Roots()[0], keeper);
    EXPECT_EQ(Scene::Roots()[1], made[5]);
    EXPECT_EQ(Scene::Roots()[2], made[3]);
    EXPECT_EQ(Scene::Roots().back(), made[1]);
    FrameLoop::ResetWorld();
    EXPECT_TRUE(Scene::Roots().empty());
}

TEST_F(SceneTest, ChildrenKeepTheirOrderAsTheyLeaveFromAnywhereInTheList) {
    // A parking place handing out its oldest children and taking new ones at the end,
    // as the pool does: every read of the list sees the siblings in order.
    GameObject* park = GameObject::Create("Park");
    Transform* pt = park->GetTransform();
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 6; ++i) kids.push_back(GameObject::Create("K" + std::to_string(i), pt));
    kids[0]->GetTransform()->SetParent(elsewhere->GetTransform());  // the front
    kids[3]->GetTransform()->SetParent(nullptr);                    // the middle
    EXPECT_EQ(pt->ChildCount(), 4);
    EXPECT_EQ(pt->GetChild(0), kids[1]->GetTransform());
    EXPECT_EQ(pt->GetChild(2), kids[4]->GetTransform());
    EXPECT_EQ(kids[5]->GetTransform()->GetSiblingIndex(), 3);
    EXPECT_EQ(pt->Find("K4"), kids[4]->GetTransform());
    EXPECT_EQ(pt->Find("K3"), nullptr);
    // Moving the parent still reaches every child left, none that went.
    EXPECT_EQ(kids[5]->GetTransform()->Position(), Vector3::Zero());  // cleaned
    const std::uint32_t before = kids[5]->GetTransform()->WorldVersion();
    pt->SetPosition({1, 2, 3});
    EXPECT_NE(kids[5]->GetTransform()->WorldVersion(), before);
    EXPECT_EQ(kids[5]->GetTransform()->Position(), Vector3(1, 2, 3));
    kids[3]->GetTransform()->SetParent(pt, false);  // back, at the end
    kids[1]->GetTransform()->SetSiblingIndex(2);
    auto names = [&] {
        std::vector<std::string> out;
        for (Transform* c : pt->Children()) out.push_back(c->GetGameObject()->Name());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"K2", "K4", "K1", "K5", "K3"}));
    for (std::size_t i = 0; i < pt->Children().size(); ++i)
        EXPECT_EQ(pt->Children()[i]->GetSiblingIndex(), static_cast<int>(i));
    // Many more through than the list has room for, oldest out first and the newest
    // straight back out, nothing reading the list meanwhile: still in order.
    std::deque<Transform*> parked(pt->Children().begin(), pt->Children().end());
    for (int round = 0; round < 3000; ++round) {
        GameObject* g = GameObject::Create("T" + std::to_string(round), pt);
        if (round % 3 == 0) {
            g->GetTransform()->SetParent(elsewhere->GetTransform());
            continue;
        }
        parked.push_back(g->GetTransform());
        if (round % 2 == 0) {
            parked.front()->SetParent(elsewhere->GetTransform());
            parked.pop_front();
        }
    }
    EXPECT_EQ(pt->ChildCount(), static_cast<int>(parked.size()));
    EXPECT_EQ(std::vector<Transform*>(parked.begin(), parked.end()), pt->Children());
    // A parent with holes in its list goes with all its children, the rest stays.
    const int total = Scene::ObjectCount();
    const int inPark = 1 + pt->ChildCount();
    Scene::DestroyImmediate(park);
    EXPECT_EQ(Scene::ObjectCount(), total - inPark);
    EXPECT_EQ(elsewhere->GetTransform()->ChildCount(), 6 + 3000 - (inPark - 1));
    FrameLoop::ResetWorld();
    EXPECT_TRUE(Scene::Roots().empty());
}

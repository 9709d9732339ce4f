// Raycasts stay exact while the ray tree is kept up to date piecemeal: boxes nudged within
// their tree bounds, moved far out of them, switched off and on, added and destroyed,
// enough of each to force rebuilds on the way.
#include "PhysicsFixture.h"
#include "engine/core/Random.h"

namespace physics_test {
namespace {

using RayTreeUpkeepTest = PhysicsTest;

struct Column {
    GameObject* go = nullptr;
    float y = 0, z = 0, height = 1;
    bool on = true;
};

TEST_F(RayTreeUpkeepTest, RaysFindEveryBoxWhereItIsThroughMovesSwitchesAddsAndDestroys) {
    // One box per column x = 2 i; a ray straight down onto it meets only that box.
    constexpr int kColumns = 160;
    std::vector<Column> columns(kColumns);
    for (int i = 0; i < kColumns; ++i)
        columns[i].go = MakeBox("B" + std::to_string(i), {.position = {2.0f * i, 0, 0}});
    Random::InitState(77);
    auto check = [&](int round) {
        for (int i = 0; i < kColumns; ++i) {
            const Column& c = columns[static_cast<std::size_t>(i)];
            RaycastHit hit;
            const bool any =
                Physics::Raycast({2.0f * i, 20, c.z}, {0, -1, 0}, 100, kAllLayers, hit);
            const bool expected = c.go && c.on;
            ASSERT_EQ(any, expected) << "column " << i << " in round " << round;
            if (!any) continue;
            ASSERT_EQ(hit.GetCollider()->GetGameObject(), c.go) << i << " in round " << round;
            ASSERT_NEAR(hit.Distance, 20 - (c.y + 0.5f * c.height), 1e-4f) << i << " " << round;
        }
    };
    for (int round = 0; round < 300; ++round) {
        for (int op = 0; op < 6; ++op) {
            Column& c = columns[static_cast<std::size_t>(Random::Range(0, kColumns))];
            const int what = Random::Range(0, 6);
            if (!c.go) {  // a destroyed column gets a new box
                c = {};
                c.go = MakeBox("N", {.position = {0, 0, 0}});
                const auto i = &c - columns.data();
                c.go->GetTransform()->SetPosition({2.0f * static_cast<float>(i), 0, 0});
                continue;
            }
            Transform* t = c.go->GetTransform();
            if (what == 0) {  // a nudge, inside its bounds
                c.y += Random::Range(-0.03f, 0.03f);
                c.z += Random::Range(-0.03f, 0.03f);
            } else if (what == 1) {  // far off to the side, up or down
                c.y = Random::Range(-6.0f, 6.0f);
                c.z = Random::Range(-20.0f, 20.0f);
            } else if (what == 2) {  // taller or shorter
                c.height = Random::Range(0.5f, 2.0f);
                t->SetLocalScale({1, c.height, 1});
            } else if (what == 3 || what == 4) {  // off, or on again
                c.on = !c.on;
                c.go->GetComponent<BoxCollider>()->SetEnabled(c.on);
            } else {
                Scene::DestroyImmediate(c.go);
                c.go = nullptr;
            }
            if (c.go) t->SetPosition({t->Position().x, c.y, c.z});
        }
        Steps(1);
        check(round);
        if (HasFatalFailure()) return;
    }
}

TEST_F(RayTreeUpkeepTest, BoxesMetAtTheSameDistanceGoToTheOldestWhateverTheTreeDid) {
    // Two boxes with one top face: a ray onto it meets both at once and reports the one
    // made first, before and after the tree is reshaped around them.
    GameObject* older = MakeBox("Older", {.position = {0, 0, 0}, .size = {2, 1, 2}});
    GameObject* newer = MakeBox("Newer", {.position = {0.5f, 0, 0}, .size = {2, 1, 2}});
    auto onTop = [] {
        RaycastHit hit;
        if (!Physics::Raycast({0.25f, 5, 0}, {0, -1, 0}, 10, kAllLayers, hit)) return std::string();
        return hit.GetCollider()->GetGameObject()->Name();
    };
    const struct {
        const char* what;
        void (*reshape)(GameObject* older, GameObject* newer);
    } cases[] = {
        {"as built", [](GameObject*, GameObject*) {}},
        {"the older one switched off and on",
         [](GameObject* o, GameObject*) {
             o->GetComponent<BoxCollider>()->SetEnabled(false);
             Steps(1);
             o->GetComponent<BoxCollider>()->SetEnabled(true);
         }},
        {"the newer one moved away and back",
         [](GameObject*, GameObject* n) {
             n->GetTransform()->SetPosition({30, 0, 0});
             Steps(1);
             n->GetTransform()->SetPosition({0.5f, 0, 0});
         }},
        {"many boxes added around them",
         [](GameObject*, GameObject*) {
             for (int i = 0; i < 80; ++i)
                 MakeBox("Filler", {.position = {3.0f + static_cast<float>(i), 0, 5}});
         }},
    };
    for (const auto& c : cases) {
        c.reshape(older, newer);
        Steps(1);
        EXPECT_EQ(onTop(), "Older") << c.what;
    }
}

}  // namespace
}  // namespace physics_test

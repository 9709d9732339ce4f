/*
 * Casts rays into small scenes of boxes and compares the answers with values worked out by hand:
 * hit or miss, and for a hit things like the collider, distance, normal and body. Scenes come from
 * the fixture's MakeBox, and the rays run along an axis to keep the sums short. Tests that move,
 * relayer or destroy boxes run a frame or call Physics::SyncTransforms before querying again, so
 * that the changes have been picked up by then.
 */
#include "PhysicsFixture.h"
#include "engine/core/Log.h"

namespace physics_test {
namespace {

using RaycastTest = PhysicsTest;

struct RayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    std::uint32_t mask;
    const char* expected;  // nullptr: no hit
    // Counted in world units whatever the direction's length, and not read when expected is null.
    float distance;
};

TEST_F(RaycastTest, MaskAndFirstHitTable) {
    // Unit boxes along +x: A (layer 0) at 2, B (layer 8) at 4, C (layer 8) at 6.
    MakeBox("A", {.position = {2, 0, 0}});
    MakeBox("B", {.position = {4, 0, 0}, .layer = 8});
    MakeBox("C", {.position = {6, 0, 0}, .layer = 8});
    // A near face lies 0.5 before its box's centre, so from the origin B is met at 4 - 0.5 = 3.5:
    // a reach of 3 misses it, and exactly 3.5 still counts. From x = 2, inside A, B's face is 1.5
    // away. Coming back from x = 9, C's far face at 6.5 is 2.5 away.
    const RayCase cases[] = {
        {"closest of all", {0, 0, 0}, {1, 0, 0}, 100, kAllLayers, "A", 1.5f},
        {"platform mask skips A", {0, 0, 0}, {1, 0, 0}, 100, 1u << 8, "B", 3.5f},
        {"everything but 8", {0, 0, 0}, {1, 0, 0}, 100, ~(1u << 8), "A", 1.5f},
        {"no layer", {0, 0, 0}, {1, 0, 0}, 100, 1u << 5, nullptr, 0},
        {"too short", {0, 0, 0}, {1, 0, 0}, 3, 1u << 8, nullptr, 0},
        {"exactly long enough", {0, 0, 0}, {1, 0, 0}, 3.5f, 1u << 8, "B", 3.5f},
        {"origin inside A is not a hit on A", {2, 0, 0}, {1, 0, 0}, 100, kAllLayers, "B", 1.5f},
        {"unnormalised direction", {0, 0, 0}, {10, 0, 0}, 100, kAllLayers, "A", 1.5f},
        {"backwards", {0, 0, 0}, {-1, 0, 0}, 100, kAllLayers, nullptr, 0},
        {"from the far side", {9, 0, 0}, {-1, 0, 0}, 100, 1u << 8, "C", 2.5f},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, kAllLayers, nullptr, 0},
        {"infinite length", {0, 0, 0}, {1, 0, 0}, INFINITY, 1u << 8, "B", 3.5f},
    };
    for (const RayCase& c : cases) {
        RaycastHit hit;
        const bool any = Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, hit);
        EXPECT_EQ(any, c.expected != nullptr) << c.name;
        // A row that wrongly misses has no collider to look into, so it stops here with its
        // failure already recorded.
        if (!any || !c.expected) continue;
        EXPECT_EQ(hit.GetCollider()->GetGameObject()->Name(), c.expected) << c.name;
        EXPECT_NEAR(hit.Distance, c.distance, 1e-5) << c.name;
        // Normalized first because the distance is in units: the {10, 0, 0} row would otherwise
        // expect the point at x = 15, not 1.5.
        EXPECT_TRUE(hit.Point == c.origin + c.direction.Normalized() * c.distance) << c.name;
        EXPECT_TRUE(hit.Normal == -c.direction.Normalized()) << c.name;
        EXPECT_EQ(hit.GetRigidBody(), nullptr) << c.name;
    }
}

TEST_F(RaycastTest, DefaultMaskLeavesOutIgnoreRaycastLayer) {
    MakeBox("Hidden", {.position = {2, 0, 0}, .layer = 2});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, kAllLayers));
}

TEST_F(RaycastTest, TriggersHitByDefaultUnlessTurnedOff) {
    MakeBox("Zone", {.position = {2, 0, 0}, .trigger = true});
    MakeBox("Wall", {.position = {4, 0, 0}});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, kAllLayers, hit));
    EXPECT_EQ(hit.GetCollider()->GetGameObject()->Name(), "Zone");
    // The argument of a single call outranks the global setting both ways: Skip passes through
    // Zone while the setting is on, and Include further down stops at it once the setting is off.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, kAllLayers, hit, TriggerHits::Skip));
    EXPECT_EQ(hit.GetCollider()->GetGameObject()->Name(), "Wall");
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, kAllLayers, hit));
    EXPECT_EQ(hit.GetCollider()->GetGameObject()->Name(), "Wall");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, kAllLayers, hit, TriggerHits::Include));
    EXPECT_EQ(hit.GetCollider()->GetGameObject()->Name(), "Zone");
}

TEST_F(RaycastTest, CompoundChildReportsChildColliderAndParentBody) {
    GameObject* platform = GameObject::Create("Platform");
    platform->SetLayer(8);
    auto* rb = platform->AddComponent<RigidBody>();
    rb->SetIsKinematic(true);
    // Neither child is given a body, so both boxes belong to the one on Platform. A hit then names
    // the child as its collider but Platform as its body and transform.
    MakeBox("Left", {.position = {0, 0, 2}, .layer = 8}, platform->GetTransform());
    MakeBox("Right", {.position = {0, 0, -2}, .layer = 8}, platform->GetTransform());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, -2}, {0, -1, 0}, 10, 1u << 8, hit));
    EXPECT_EQ(hit.GetCollider()->GetGameObject()->Name(), "Right");
    EXPECT_EQ(hit.GetRigidBody(), rb);
    EXPECT_EQ(hit.GetTransform(), platform->GetTransform());
    EXPECT_NEAR(hit.Distance, 4.5f, 1e-5);
    EXPECT_TRUE(hit.Normal == Vector3::Up());
    // The boxes cover z from -2.5 to -1.5 and from 1.5 to 2.5, and Platform has no collider of its
    // own.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, 1u << 8))
        << "the gap between the children";
}

TEST_F(RaycastTest, RotatedAndScaledBoxes) {
    GameObject* go = MakeBox("Slab", {.position = {0, 0, 0}, .euler = {0, 0, 45}});
    // Stretches the box along its own x, before the turn. This keeps the ray off an edge: it lands
    // 0.5 along the top face, which would be the very corner of a unit box but is well inside one
    // reaching to 1.
    go->GetTransform()->SetLocalScale({2, 1, 1});
    RaycastHit hit;
    // A 2 x 1 box turned 45 degrees about z, hit straight down at x = 0: its top face
    // lies 0.5 from the centre along (-0.707, 0.707), so the ray meets it at y = 0.5 / 0.707.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, kAllLayers, hit));
    const float top = 0.5f * std::sqrt(2.0f);
    EXPECT_NEAR(hit.Point.y, top, 1e-4);
    EXPECT_NEAR(hit.Normal.x, -std::sqrt(0.5f), 1e-4);
    EXPECT_NEAR(hit.Normal.y, std::sqrt(0.5f), 1e-4);
}

TEST_F(RaycastTest, FollowsStaticCollidersMovedByCode) {
    GameObject* go = MakeBox("Platform", {.position = {0, 0, 0}, .layer = 8});
    EXPECT_TRUE(Physics::Raycast({0, 3, 0}, {0, -1, 0}, 5, 1u << 8));
    go->GetTransform()->SetPosition({10, 0, 0});
    // A frame of no length adds no simulated time, yet the new place must still reach the queries.
    FrameLoop::RunFrame(0.0f);
    EXPECT_FALSE(Physics::Raycast({0, 3, 0}, {0, -1, 0}, 5, 1u << 8));
    EXPECT_TRUE(Physics::Raycast({10, 3, 0}, {0, -1, 0}, 5, 1u << 8));
    go->SetLayer(0);
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({10, 3, 0}, {0, -1, 0}, 5, 1u << 8));
}

// Only moved transforms are looked at: a collider moved through an ancestor, a collider
// moved twice between queries, and one destroyed after moving are all handled.
TEST_F(RaycastTest, FollowsCollidersMovedThroughAncestorsAndSurvivesDestroyedOnes) {
    GameObject* group = GameObject::Create("Group");
    GameObject* child =
        MakeBox("Child", {.position = {0, 0, 0}, .layer = 8}, group->GetTransform());
    GameObject* gone = MakeBox("Gone", {.position = {20, 0, 0}, .layer = 8});
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, -1, 0}, 5, 1u << 8));
    group->GetTransform()->SetPosition({5, 0, 0});
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast({5, 3, 0}, {0, -1, 0}, 5, 1u << 8))
        << "the child moved with its parent";
    (void)child->GetTransform()->Position();  // read by other code in between
    // A second move of the same group, after a sync and a read. If either left the child looking
    // up to date for good, its box would stay behind at x = 5.
    group->GetTransform()->SetPosition({8, 0, 0});
    gone->GetTransform()->SetPosition({30, 0, 0});
    // Destroyed while its move is still waiting to be picked up, so the next frame must not reach
    // for the dead object.
    Scene::DestroyImmediate(gone);
    FrameLoop::RunFrame(0.02f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({8, 3, 0}, {0, -1, 0}, 5, 1u << 8, hit));
    EXPECT_EQ(hit.GetCollider()->GetGameObject(), child);
    EXPECT_FALSE(Physics::Raycast({5, 3, 0}, {0, -1, 0}, 5, 1u << 8));
    EXPECT_FALSE(Physics::Raycast({30, 3, 0}, {0, -1, 0}, 5, 1u << 8));
}

TEST_F(RaycastTest, NonFiniteInputIsRefused) {
    MakeBox("A", {.position = {2, 0, 0}});
    LogCapture log;
    EXPECT_FALSE(Physics::Raycast({NAN, 0, 0}, {1, 0, 0}, 10, kAllLayers));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {INFINITY, 0, 0}, 10, kAllLayers));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, NAN, kAllLayers));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, -1, kAllLayers));
    // Four casts but three errors: the NaN origin, infinite direction and NaN length are reported,
    // while a negative length is a plain miss. An infinite length is valid, as the table test
    // shows.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

}  // namespace
}  // namespace physics_test

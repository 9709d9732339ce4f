/*
 * Builds small box scenes, steps them and checks what contacts do: which hits are logged, where
 * bodies come to rest, which body a collider belongs to and whether a rerun gives the same bits.
 * Where motion matters, Steps or RunFrame advances the world before transforms, raycasts or a
 * Recorder are read. Take hands over the lines logged so far, while Hits keeps the collisions for
 * later inspection. SteppedSceneHash resets the world itself, so one test can run it twice.
 */
#include <cstring>

#include "PhysicsFixture.h"
#include "engine/data/Template.h"
#include "engine/physics/SpringJoint.h"

namespace physics_test {
namespace {

using CollisionTest = PhysicsTest;

TEST_F(CollisionTest, LandingReportsEnterOnceToBothSides) {
    GameObject* floor = MakeBox("Floor", {.size = {10, 1, 10}});
    GameObject* crate = MakeBox("Crate", {.position = {0, 2, 0}, .body = true});
    auto* floorLog = floor->AddComponent<Recorder>();
    auto* crateLog = crate->AddComponent<Recorder>();
    Lines floorLines, crateLines;
    // Draining both logs after each step covers the whole fall: a hit repeated while the contact
    // lasts would add a second line and fail the exact comparisons below.
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        for (auto& l : Take(floorLog)) floorLines.push_back(l);
        for (auto& l : Take(crateLog)) crateLines.push_back(l);
    }
    EXPECT_EQ(floorLines, (Lines{"hit:Crate"}));
    EXPECT_EQ(crateLines, (Lines{"hit:Floor"}));
    ASSERT_EQ(crateLog->Hits.size(), 1u);
    const Collision& hit = crateLog->Hits[0];
    EXPECT_EQ(hit.GetRigidBody(), nullptr);
    // Positive because it is the other side's velocity as seen from the falling crate. The crate
    // drops one unit, from 2 to 1, and 2 * g * 1 passes 3 squared once gravity exceeds 4.5.
    EXPECT_GT(hit.RelativeVelocity.y, 3.0f) << "the floor comes up at the falling crate";
    ASSERT_FALSE(hit.Contacts.empty());
    EXPECT_TRUE(hit.Contacts[0].Normal == Vector3::Up()) << "from the floor towards the crate";
    EXPECT_NEAR(hit.Contacts[0].Point.y, 0.5f, 0.05f);
    // The same contact from the other side, with the normal flipped: each recorder's normal points
    // towards its own object.
    EXPECT_TRUE(floorLog->Hits[0].Contacts[0].Normal == Vector3::Down());
    EXPECT_NEAR(crate->GetTransform()->Position().y, 1.0f, 0.02f) << "resting on the floor";
}

TEST_F(CollisionTest, BodyLeftRestingFallsWhenItsPlatformMovesAway) {
    GameObject* platform = MakeBox("Platform", {.size = {2, 1, 2}});
    GameObject* crate = MakeBox("Crate", {.position = {0, 1, 0}, .body = true});
    Steps(200);  // long enough for a sleeping body to doze off
    EXPECT_NEAR(crate->GetTransform()->Position().y, 1.0f, 0.02f);
    // A static collider moved by its transform has to wake the crate that may be asleep on it;
    // otherwise the crate would hang in the air at y 1.
    platform->GetTransform()->SetPosition({5, 0, 0});
    Steps(30);
    EXPECT_LT(crate->GetTransform()->Position().y, 0.0f);
}

TEST_F(CollisionTest, CompoundKinematicPlatformCarriesABodyByItsTransform) {
    // A lift of two slabs moved by its transform (as a tween does), a crate riding on it.
    GameObject* lift = GameObject::Create("Lift");
    lift->AddComponent<RigidBody>()->SetIsKinematic(true);
    MakeBox("SlabA", {.position = {-1, 0, 0}, .size = {2, 0.5f, 2}}, lift->GetTransform());
    MakeBox("SlabB", {.position = {1, 0, 0}, .size = {2, 0.5f, 2}}, lift->GetTransform());
    // The slab tops are at 0.25 and the crate's half height is 0.25, so it settles with its centre
    // at 0.5.
    GameObject* crate =
        MakeBox("Crate", {.position = {-1, 0.6f, 0}, .size = {0.5f, 0.5f, 0.5f}, .body = true});
    auto* log = crate->AddComponent<Recorder>();
    Steps(30);
    // One small pose per step keeps the contact alive; in all the lift rises 0.5 and turns 15
    // degrees.
    for (int i = 1; i <= 50; ++i) {
        lift->GetTransform()->SetPosition({0, 0.01f * i, 0});
        lift->GetTransform()->SetRotation(Quaternion::Euler(0, 0.3f * i, 0));
        Steps(1);
    }
    EXPECT_NEAR(crate->GetTransform()->Position().y, 0.5f + 0.25f + 0.25f, 0.03f)
        << "carried up half a unit";
    // The log names the child slab touched, not the lift that owns the body. SlabA covers x from
    // -2 to 0, so the crate at -1 stays clear of SlabB.
    EXPECT_EQ(Take(log), (Lines{"hit:SlabA"}))
        << "one landing; the contact is kept while the lift moves";
}

TEST_F(CollisionTest, KinematicAgainstStaticReportsNothing) {
    MakeBox("Wall", {});
    // The two unit boxes overlap by half, so an empty log cannot come from their being apart.
    GameObject* mover =
        MakeBox("Mover", {.position = {0.5f, 0, 0}, .body = true, .kinematic = true});
    auto* log = mover->AddComponent<Recorder>();
    Steps(3);
    EXPECT_EQ(Take(log), Lines{});
}

TEST_F(CollisionTest, IgnoredLayersPassThrough) {
    Physics::IgnoreLayerCollision(0, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 0));
    MakeBox("Floor", {.size = {10, 1, 10}});
    GameObject* ghost = MakeBox("Ghost", {.position = {0, 2, 0}, .body = true, .layer = 9});
    Steps(60);
    EXPECT_LT(ghost->GetTransform()->Position().y, 0.0f);
}

TEST_F(CollisionTest, CompoundBodyRestsOnAllItsChildren) {
    MakeBox("Floor", {.size = {10, 1, 10}});
    GameObject* table = GameObject::Create("Table");
    table->GetTransform()->SetPosition({0, 2, 0});
    table->AddComponent<RigidBody>();
    // MakeBox takes world positions even under a parent: the legs are centred at the table's own
    // height and reach 0.5 below it. On a floor whose top is 0.5 the table stands at 1.0.
    MakeBox("LegL", {.position = {-1, 2, 0}, .size = {0.2f, 1, 0.2f}}, table->GetTransform());
    MakeBox("LegR", {.position = {1, 2, 0}, .size = {0.2f, 1, 0.2f}}, table->GetTransform());
    Steps(100);
    EXPECT_NEAR(table->GetTransform()->Position().y, 1.0f, 0.03f);
    EXPECT_LT(Quaternion::Angle(table->GetTransform()->Rotation(), Quaternion::Identity()), 1.0f);
}

// A child box moved against its body is re-posed inside the body's compound: the body
// stands on the moved leg at once and stays the same body in the world.
TEST_F(CollisionTest, CompoundChildMovedByCodeIsFollowedInPlace) {
    MakeBox("Floor", {.size = {10, 1, 10}});
    GameObject* table = GameObject::Create("Table");
    table->GetTransform()->SetPosition({0, 2, 0});
    auto* rb = table->AddComponent<RigidBody>();
    // With rotation frozen, pushing the sunken legs out of the floor can only raise the table, not
    // tip it.
    rb->SetConstraints(kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ);
    MakeBox("LegL", {.position = {-1, 2, 0}, .size = {0.2f, 1, 0.2f}}, table->GetTransform());
    GameObject* legR =
        MakeBox("LegR", {.position = {1, 2, 0}, .size = {0.2f, 1, 0.2f}}, table->GetTransform());
    Steps(100);
    ASSERT_NEAR(table->GetTransform()->Position().y, 1.0f, 0.03f);
    const int bodies = Physics::BodyCount();
    // Both legs 0.3 lower (LegL too, so the table stays level): it stands 0.3 higher.
    legR->GetTransform()->SetLocalPosition(legR->GetTransform()->LocalPosition() +
                                           Vector3{0, -0.3f, 0});
    Transform* legL = table->GetTransform()->Find("LegL");
    legL->SetLocalPosition(legL->LocalPosition() + Vector3{0, -0.3f, 0});
    // The legs now reach 0.8 below the table's origin, into the floor, and are pushed out until
    // the table stands at 0.5 + 0.8 = 1.3.
    Steps(60);
    EXPECT_EQ(Physics::BodyCount(), bodies);
    EXPECT_NEAR(table->GetTransform()->Position().y, 1.3f, 0.03f);
    // The moved leg answers raycasts where it now is, as a child of the body.
    RaycastHit hit;
    // With the table at 1.3 the ray runs at y 0.55. The lowered leg covers 0.5 to 1.5 and is hit;
    // in its old pose it would cover 0.8 to 1.8 and the ray would pass beneath.
    ASSERT_TRUE(Physics::Raycast({3, table->GetTransform()->Position().y - 0.75f, 0}, {-1, 0, 0}, 5,
                                 kAllLayers, hit));
    EXPECT_EQ(hit.GetCollider()->GetGameObject(), legR);
    EXPECT_EQ(hit.GetRigidBody(), rb);
}

TEST_F(CollisionTest, ColliderJoinsAndLeavesItsBody) {
    GameObject* body = MakeBox("Body", {.position = {0, 5, 0}, .body = true, .gravity = false});
    GameObject* part = MakeBox("Part", {.position = {3, 5, 0}});
    EXPECT_EQ(part->GetComponent<BoxCollider>()->AttachedRigidBody(), nullptr);
    part->GetTransform()->SetParent(body->GetTransform());
    Steps(1);
    EXPECT_EQ(part->GetComponent<BoxCollider>()->AttachedRigidBody(),
              body->GetComponent<RigidBody>());
    // No step runs between switching the body off or on and the checks: the attachment has to
    // follow at once.
    body->GetComponent<RigidBody>()->SetEnabled(false);
    EXPECT_EQ(part->GetComponent<BoxCollider>()->AttachedRigidBody(), nullptr);
    // Losing its body does not take a collider out of the world.
    EXPECT_EQ(Physics::ColliderCount(), 2);
    body->GetComponent<RigidBody>()->SetEnabled(true);
    EXPECT_EQ(part->GetComponent<BoxCollider>()->AttachedRigidBody(),
              body->GetComponent<RigidBody>());
}

TEST_F(CollisionTest, DebugDrawEmitsTwelveEdgesPerBox) {
    MakeBox("A", {});
    MakeBox("B", {.position = {3, 0, 0}, .trigger = true});
    int lines = 0;
    float longest = 0;
    Physics::SetDebugDraw([&](Vector3 from, Vector3 to, Color) {
        ++lines;
        longest = std::max(longest, Vector3::Distance(from, to));
    });
    Physics::DebugDraw();
    EXPECT_EQ(lines, 24);
    // Unit boxes have edges of length 1, so a face diagonal (1.41) among the lines would show
    // here.
    EXPECT_NEAR(longest, 1.0f, 1e-5);
}

TEST_F(CollisionTest, TemplatesNameTheDesignerFields) {
    // The spring's "#Other:RigidBody" names a component on a child listed further down, so linking
    // it needs the children as well as the root.
    auto tmpl = Templates::Parse(R"({
        "name": "Sneaker", "layer": 8,
        "components": [
            { "type": "RigidBody", "mass": 2, "useGravity": false, "constraints": ["FreezeRotation", "FreezePositionZ"] },
            { "type": "BoxCollider", "size": [0.6, 0.4, 1.2], "center": [0, 0.2, 0], "isTrigger": false,
              "material": { "dynamicFriction": 1, "staticFriction": 0.5, "frictionCombine": "Maximum" } },
            { "type": "SpringJoint", "connectedBody": "#Other:RigidBody", "spring": 3, "maxDistance": 3,
              "minDistance": 0, "massScale": 1, "connectedMassScale": 1 } ],
        "children": [ { "name": "Other", "components": [ { "type": "RigidBody" } ] },
                      { "name": "Off", "components": [ { "type": "BoxCollider", "enabled": false } ] },
                      { "name": "Zone", "components": [ { "type": "BoxCollider", "isTrigger": true } ] } ] })",
                                 "sneaker.json");
    ASSERT_NE(tmpl, nullptr);
    GameObject* go = Templates::Instantiate(tmpl);
    ASSERT_NE(go, nullptr);
    auto* rb = go->GetComponent<RigidBody>();
    auto* box = go->GetComponent<BoxCollider>();
    auto* spring = go->GetComponent<SpringJoint>();
    ASSERT_TRUE(rb && box && spring);
    EXPECT_FLOAT_EQ(rb->Mass(), 2);
    EXPECT_FALSE(rb->UseGravity());
    EXPECT_EQ(rb->Constraints(), kFreezeRotation | kFreezePositionZ);
    EXPECT_TRUE(box->Size() == Vector3(0.6f, 0.4f, 1.2f));
    EXPECT_TRUE(box->Center() == Vector3(0, 0.2f, 0));
    EXPECT_FLOAT_EQ(box->Material().DynamicFriction, 1);
    EXPECT_EQ(box->Material().FrictionCombine, SurfaceCombine::Maximum);
    EXPECT_FLOAT_EQ(spring->Spring, 3);
    EXPECT_FLOAT_EQ(spring->MaxDistance, 3);
    EXPECT_EQ(spring->ConnectedBody.Get(),
              go->GetTransform()->Find("Other")->GetGameObject()->GetComponent<RigidBody>());
    RaycastHit hit;
    // The mask holds only the bit of layer 8, so a hit also shows that the template's layer
    // reached the object.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, 1u << 8, hit));
    EXPECT_NEAR(hit.Distance, 5 - 0.4f, 1e-5) << "centre raised by 0.2, half height 0.2";
    auto* off = go->GetTransform()->Find("Off")->GetGameObject()->GetComponent<BoxCollider>();
    auto* zone = go->GetTransform()->Find("Zone")->GetGameObject()->GetComponent<BoxCollider>();
    EXPECT_FALSE(off->InSimulation());
    EXPECT_TRUE(zone->IsTrigger());
    EXPECT_EQ(zone->AttachedRigidBody(), rb) << "a trigger riding on the sneaker";
}

// The same scene stepped the same way gives the same state, bit for bit.
std::uint64_t SteppedSceneHash() {
    FrameLoop::ResetWorld();
    Physics::Reset();
    MakeBox("Floor", {.size = {40, 1, 40}});
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 12; ++i) {
        // Remainders and growing angles keep the stack uneven, so the boxes tumble. Box 5, for
        // example, starts at (0.3, 7.0, 0.4), turned by 35 and 55 degrees.
        GameObject* b = MakeBox("Box" + std::to_string(i),
                                {.position = {0.3f * (i % 4), 1.5f + 1.1f * i, 0.2f * (i % 3)},
                                 .size = {0.8f, 0.6f, 1.0f},
                                 .euler = {7.0f * i, 11.0f * i, 0},
                                 .body = true});
        if (i % 2 == 1) {
            auto* s = b->AddComponent<SpringJoint>();
            // This box joins the list only further down, so back() is still the one before it:
            // springs link 0 to 1, 2 to 3, up to 10 to 11. The first odd index is 1, so the list
            // is not empty here.
            s->ConnectedBody = boxes.back()->GetComponent<RigidBody>();
            s->Spring = 40;
            s->Damper = 1;
            s->MaxDistance = 0.5f;
        }
        boxes.push_back(b);
    }
    boxes[3]->GetComponent<RigidBody>()->AddTorque({0, 30, 0}, ForceMode::Impulse);
    for (int i = 0; i < 200; ++i) FrameLoop::RunFrame(0.02f);
    std::uint64_t h = 1469598103934665603ull;
    // Folds in the exact bit pattern, lowest byte first. Even 0 and -0 hash differently, and the
    // smallest drift shows, which comparing within a tolerance would hide.
    auto mix = [&h](float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int k = 0; k < 4; ++k) {
            h ^= (bits >> (8 * k)) & 0xFFu;
            h *= 1099511628211ull;
        }
    };
    // The hash depends on order, so the boxes are visited as they were made: 12 boxes of 7 floats,
    // 336 bytes.
    for (GameObject* b : boxes) {
        const Vector3 p = b->GetTransform()->Position();
        const Quaternion q = b->GetTransform()->Rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(f);
    }
    return h;
}

TEST_F(CollisionTest, SteppedSceneIsDeterministic) {
    const std::uint64_t first = SteppedSceneHash();
    // A world that came before (more colliders than one tree rebuild's worth, never
    // stepped) must leave nothing behind that changes the next one.
    for (int i = 0; i < 50; ++i)
        MakeBox("Before" + std::to_string(i), {.position = {i * 2.0f, 0, 0}});
    const std::uint64_t second = SteppedSceneHash();
    // The two comparisons separate two failures: unequal runs mean that something carried over
    // between worlds, equal runs that miss the pinned value mean that the stepping itself gives
    // another result.
    EXPECT_EQ(first, second);
    // Pinned on this toolchain and Bullet build; a change here means the simulation changed.
    // (Re-pinned when static boxes stopped having their bounds refreshed every step: they
    // now settle in the broadphase's fixed tree, so pairs are found, and contacts solved,
    // in another order.)
    EXPECT_EQ(first, 0xcd6eaa25de008880ull) << std::hex << first;
}

}  // namespace
}  // namespace physics_test

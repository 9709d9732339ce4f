/*
 * Connects bodies with spring, fixed and character joints and checks the resulting velocities,
 * distances and angles. Joint fields are set before the first step, because that step builds the
 * joint from the poses the bodies have then. Tests that want a strained spring therefore step once
 * at rest, move a body by its transform and step again. Tests that loop over cases reset the world
 * before each one.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/SpringJoint.h"

namespace physics_test {
namespace {

using JointTest = PhysicsTest;

// The expected change is spring times stretch outside the band times step time, for a mass of 1.
// At bx 3.5 that is 10 * 0.5 * 0.02 = 0.1, positive because A is drawn towards B.
struct SpringCase {
    const char* name;
    float bx;   // where B is moved to (rest length 2, band [2, 3])
    float dvA;  // expected x velocity change of A after one step
};

TEST_F(JointTest, SpringActsOnlyOutsideItsBand) {
    const SpringCase cases[] = {
        {"inside the band", 2.5f, 0},
        {"at the band's top within tolerance", 3.02f, 0},
        {"stretched by 0.5 pulls together", 3.5f, 10 * 0.5f * 0.02f},
        {"squeezed by 0.5 pushes apart", 1.5f, -10 * 0.5f * 0.02f},
    };
    for (const SpringCase& c : cases) {
        FrameLoop::ResetWorld();
        Physics::Reset();
        GameObject* a = MakeBox("A", {.size = {0.2f, 0.2f, 0.2f}, .body = true, .gravity = false});
        GameObject* b = MakeBox(
            "B",
            {.position = {2, 0, 0}, .size = {0.2f, 0.2f, 0.2f}, .body = true, .gravity = false});
        auto* spring = a->AddComponent<SpringJoint>();
        spring->ConnectedBody = b->GetComponent<RigidBody>();
        // Auto configuration would make both anchors coincide, for a rest length of 0. With it
        // off, the spring runs between the bodies' centres, 2 apart.
        spring->AutoConfigureConnectedAnchor = false;
        spring->Spring = 10;
        spring->Damper = 0;
        spring->MinDistance = 0;
        // Both distances count from the rest length: 2 - 0 to 2 + 1 gives the band [2, 3].
        spring->MaxDistance = 1;
        Steps(1);  // built at rest, length 2
        EXPECT_NEAR(spring->RestLength(), 2.0f, 1e-6) << c.name;
        // Moved only after the joint is built; earlier, this spot would set the rest length and
        // leave no strain.
        b->GetTransform()->SetPosition({c.bx, 0, 0});
        Steps(1);
        EXPECT_NEAR(a->GetComponent<RigidBody>()->Velocity().x, c.dvA, 1e-5) << c.name;
        EXPECT_NEAR(b->GetComponent<RigidBody>()->Velocity().x, -c.dvA, 1e-5)
            << c.name << " (equal and opposite)";
    }
}

TEST_F(JointTest, SpringPullsABodyBackIntoItsBand) {
    GameObject* a = MakeBox("A", {.size = {0.2f, 0.2f, 0.2f}, .body = true, .gravity = false});
    auto* spring = a->AddComponent<SpringJoint>();  // to the world, at the body's start
    spring->Spring = 50;
    spring->Damper = 5;
    spring->MaxDistance = 1;
    Steps(1);
    EXPECT_NEAR(spring->RestLength(), 0.0f, 1e-6) << "auto-configured anchors coincide";
    a->GetTransform()->SetPosition({4, 0, 0});
    Steps(1);
    EXPECT_LT(a->GetComponent<RigidBody>()->Velocity().x, 0.0f);
    Steps(150);
    EXPECT_LT(spring->CurrentDistance(), 1.0f + 0.05f);
}

TEST_F(JointTest, MassScaleMakesABodyHeavierInTheJoint) {
    GameObject* a = MakeBox("A", {.size = {0.2f, 0.2f, 0.2f}, .body = true, .gravity = false});
    GameObject* b = MakeBox(
        "B", {.position = {1, 0, 0}, .size = {0.2f, 0.2f, 0.2f}, .body = true, .gravity = false});
    auto* spring = a->AddComponent<SpringJoint>();
    spring->ConnectedBody = b->GetComponent<RigidBody>();
    spring->Damper = 0;
    // A counts as twice as heavy inside the joint, so the same impulse changes its velocity half
    // as much: if B gains -0.2, A gains 0.1.
    spring->MassScale = 2;
    Steps(1);
    b->GetTransform()->SetPosition({2, 0, 0});
    Steps(1);
    EXPECT_NEAR(a->GetComponent<RigidBody>()->Velocity().x,
                -0.5f * b->GetComponent<RigidBody>()->Velocity().x, 1e-5);
}

TEST_F(JointTest, FixedJointCarriesABodyWithAKinematicOne) {
    GameObject* holder = MakeBox("Holder", {.body = true, .kinematic = true});
    GameObject* load = MakeBox("Load", {.position = {0, -1.5f, 0}, .body = true});
    auto* joint = load->AddComponent<FixedJoint>();
    joint->ConnectedBody = holder->GetComponent<RigidBody>();
    for (int i = 1; i <= 50; ++i) {
        // Small moves, each followed by a step, pull the load along; 50 * 0.05 ends at x 2.5.
        holder->GetComponent<RigidBody>()->MovePosition({0.05f * i, 0, 0});
        Steps(1);
    }
    const Vector3 p = load->GetTransform()->Position();
    EXPECT_NEAR(p.x, 2.5f, 0.05f);
    EXPECT_NEAR(p.y, -1.5f, 0.05f) << "held up against gravity";
}

TEST_F(JointTest, CharacterJointKeepsLimbsTogetherAndTurnsWithinLimits) {
    GameObject* torso = MakeBox("Torso", {.body = true, .kinematic = true});
    GameObject* arm =
        MakeBox("Arm", {.position = {1, 0, 0}, .size = {1, 0.2f, 0.2f}, .body = true});
    auto* joint = arm->AddComponent<CharacterJoint>();
    joint->ConnectedBody = torso->GetComponent<RigidBody>();
    // Half the arm's length from its centre: 1 - 0.5 = 0.5, on the torso's right face.
    joint->Anchor = {-0.5f, 0, 0};
    joint->Axis = {1, 0, 0};
    joint->SwingAxis = {0, 0, 1};
    joint->Swing1Limit.Limit = 30;  // about z: the arm may droop 30 degrees
    joint->Swing2Limit.Limit = 30;
    Steps(100);
    const Vector3 shoulder = arm->GetTransform()->TransformPoint({-0.5f, 0, 0});
    EXPECT_LT(Vector3::Distance(shoulder, {0.5f, 0, 0}), 0.05f);
    const float droop = Vector3::Angle(arm->GetTransform()->Right(), Vector3::Right());
    // Above 20 shows that the arm really sagged under gravity, below 36 that the 30 degree limit
    // stopped it, with some give.
    EXPECT_GT(droop, 20.0f);
    EXPECT_LT(droop, 36.0f);
}

TEST_F(JointTest, CharacterJointTwistRangeIsAsymmetric) {
    // Twist about x limited to [-10, 60] degrees: spun each way, the arm stops at its side.
    for (float spin : {4.0f, -4.0f}) {  // radians per second
        FrameLoop::ResetWorld();
        Physics::Reset();
        GameObject* torso = MakeBox("Torso", {.body = true, .kinematic = true});
        GameObject* arm = MakeBox(
            "Arm",
            {.position = {1, 0, 0}, .size = {1, 0.2f, 0.2f}, .body = true, .gravity = false});
        auto* joint = arm->AddComponent<CharacterJoint>();
        joint->ConnectedBody = torso->GetComponent<RigidBody>();
        joint->Anchor = {-0.5f, 0, 0};
        joint->LowTwistLimit.Limit = -10;
        joint->HighTwistLimit.Limit = 60;
        Steps(1);
        arm->GetComponent<RigidBody>()->SetAngularVelocity({spin, 0, 0});
        // Signed twist about x, from the arm's up vector; the furthest it got each way.
        float lowest = 0, highest = 0;
        for (int k = 0; k < 60; ++k) {
            Steps(1);
            const Vector3 up = arm->GetTransform()->Up();
            // Turning about x by t takes up to (0, cos t, sin t), so atan2(z, y) returns t with
            // its sign: (0, 0.5, 0.87) gives 60 degrees.
            const float twist = std::atan2(up.z, up.y) * Scalar::Rad2Deg;
            lowest = std::min(lowest, twist);
            highest = std::max(highest, twist);
        }
        if (spin > 0) {
            // At 4 radians per second the arm turns about 4.6 degrees a step, so the margin of 6
            // leaves room for one step's overshoot.
            EXPECT_NEAR(highest, 60, 6) << "stops at the high limit";
            EXPECT_GT(lowest, -15) << "and does not pass the low one on the way back";
        } else {
            EXPECT_NEAR(lowest, -10, 6) << "stops at the low limit";
            EXPECT_LT(highest, 65);
        }
    }
}

TEST_F(JointTest, JointedBodiesDoNotCollideUnlessAsked) {
    for (bool enable : {false, true}) {
        FrameLoop::ResetWorld();
        Physics::Reset();
        GameObject* a = MakeBox("A", {.body = true, .gravity = false});
        GameObject* b = MakeBox("B", {.position = {0.5f, 0, 0}, .body = true, .gravity = false});
        auto* spring = a->AddComponent<SpringJoint>();
        spring->ConnectedBody = b->GetComponent<RigidBody>();
        // Slack enough to keep the spring idle, so only contact can part the boxes, which overlap
        // by half.
        spring->MaxDistance = 10;
        spring->EnableCollision = enable;
        Steps(20);
        EXPECT_EQ(b->GetTransform()->Position().x > 0.6f, enable) << "overlapping boxes push apart";
    }
}

TEST_F(JointTest, SpringJointBreaksUnderBreakForce) {
    GameObject* a = MakeBox("A", {.size = {0.2f, 0.2f, 0.2f}, .body = true, .gravity = false});
    auto* spring = a->AddComponent<SpringJoint>();
    spring->Spring = 100;
    spring->BreakForce = 50;
    Steps(1);
    a->GetTransform()->SetPosition({1, 0, 0});
    Steps(1);
    EXPECT_TRUE(spring->IsBroken());
    // The overloaded spring breaks instead of pulling: it gives no impulse even in the step that
    // breaks it.
    EXPECT_FLOAT_EQ(a->GetComponent<RigidBody>()->Velocity().x, 0.0f);
}

}  // namespace
}  // namespace physics_test

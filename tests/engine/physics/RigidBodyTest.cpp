/*
 * Runs bodies through a known number of 0.02 s steps and compares their motion with values worked
 * out by hand. Forces, torques and move targets wait for the next step, so the tests set them,
 * step, and only then read the result. Gravity is switched off where it would blur the numbers,
 * and the tests that loop over force modes rebuild the world for each row.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace physics_test {
namespace {

using RigidBodyTest = PhysicsTest;

TEST_F(RigidBodyTest, FallsUnderGravityStepByStep) {
    GameObject* go = MakeBox("Ball", {.position = {0, 10, 0}, .body = true});
    Steps(10);
    // Semi-implicit Euler: y_n = y0 - g dt^2 n (n + 1) / 2.
    const double expected = 10.0 - 9.81 * 0.02 * 0.02 * 10 * 11 / 2;
    // The sum gives 10 - 0.21582 = 9.78418. The textbook g t^2 / 2 would drop only 0.1962, so the
    // tolerance tells the two apart: velocity is updated before position.
    EXPECT_NEAR(go->GetTransform()->Position().y, expected, 1e-4);
    EXPECT_NEAR(go->GetComponent<RigidBody>()->Velocity().y, -9.81f * 0.2f, 1e-4);
}

TEST_F(RigidBodyTest, LongFrameRunsTheCappedNumberOfSteps) {
    auto* rb = MakeBox("Ball", {.position = {0, 100, 0}, .body = true})->GetComponent<RigidBody>();
    FrameLoop::RunFrame(0.5f);  // capped at 1/3 s: 16 steps of 0.02 s
    EXPECT_NEAR(rb->Velocity().y, -9.81f * 0.02f * 16, 1e-4);
    FrameLoop::RunFrame(0.01f);  // carries the remainder: none or one more step
    FrameLoop::RunFrame(0.01f);
    // The cap leaves 0.3333 - 0.32 = 0.0133 s over. The first short frame brings that to 0.0233,
    // enough for one step, and the second only reaches 0.0133 again, so the total is 17.
    EXPECT_NEAR(rb->Velocity().y, -9.81f * 0.02f * 17, 1e-4);
}

TEST_F(RigidBodyTest, GravityOffAndGlobalGravity) {
    GameObject* off = MakeBox("Off", {.position = {0, 10, 0}, .body = true, .gravity = false});
    Physics::SetGravity({0, -1, 0});
    // Five steps at 1 unit/s^2 give this one -0.1 units/s, while the box with gravity off stays
    // where it is.
    GameObject* on = MakeBox("On", {.position = {5, 10, 0}, .body = true});
    Steps(5);
    EXPECT_FLOAT_EQ(off->GetTransform()->Position().y, 10.0f);
    EXPECT_NEAR(on->GetComponent<RigidBody>()->Velocity().y, -0.1f, 1e-5);
}

struct ForceCase {
    ForceMode mode;
    bool kinematic;
    float expectedDv;
};

TEST_F(RigidBodyTest, ForceModesGiveTheReferenceVelocityChange) {
    // With 10 applied to a mass of 2 for one step: Force gives 10 / 2 * 0.02 = 0.1, Acceleration
    // ignores the mass for 0.2, Impulse ignores the step for 10 / 2 = 5, and VelocityChange
    // ignores both for 10. A kinematic body takes no push at all.
    const ForceCase cases[] = {
        {ForceMode::Force, false, 0.1f},   {ForceMode::Acceleration, false, 0.2f},
        {ForceMode::Impulse, false, 5.0f}, {ForceMode::VelocityChange, false, 10.0f},
        {ForceMode::Impulse, true, 0.0f},
    };
    for (const ForceCase& c : cases) {
        // Without a fresh world the previous row's box would sit in the same place and collide
        // with the new one.
        FrameLoop::ResetWorld();
        Physics::Reset();
        GameObject* go =
            MakeBox("B", {.body = true, .kinematic = c.kinematic, .gravity = false, .mass = 2});
        auto* rb = go->GetComponent<RigidBody>();
        rb->AddForce({10, 0, 0}, c.mode);
        EXPECT_FLOAT_EQ(rb->Velocity().x, 0.0f) << "applied at the next step, not at once";
        Steps(1);
        EXPECT_NEAR(rb->Velocity().x, c.expectedDv, 1e-5) << static_cast<int>(c.mode);
    }
}

TEST_F(RigidBodyTest, TorqueModesUseTheInertia) {
    // Unit cube of mass 1: inertia 1/6 about each axis.
    const std::pair<ForceMode, float> cases[] = {{ForceMode::Force, 6 * 0.02f},
                                                 {ForceMode::Acceleration, 0.02f},
                                                 {ForceMode::Impulse, 6.0f},
                                                 {ForceMode::VelocityChange, 1.0f}};
    // A torque of 1 on an inertia of 1/6 turns at 6 rad/s^2, hence 6 * 0.02 for Force and 6 for
    // Impulse. The two modes that ignore inertia give 0.02 and 1.
    for (const auto& [mode, expected] : cases) {
        FrameLoop::ResetWorld();
        Physics::Reset();
        auto* rb = MakeBox("B", {.body = true, .gravity = false})->GetComponent<RigidBody>();
        rb->SetAngularDrag(0);
        rb->AddTorque({0, 1, 0}, mode);
        Steps(1);
        EXPECT_NEAR(rb->AngularVelocity().y, expected, 1e-4) << static_cast<int>(mode);
    }
}

TEST_F(RigidBodyTest, ConstraintsFreezeAxes) {
    auto* rb = MakeBox("B", {.position = {0, 5, 0}, .body = true})->GetComponent<RigidBody>();
    // Gravity stays on here, so the unchanged height shows the freeze at work. The free x axis
    // still travels 1 * 5 * 0.02 = 0.1.
    rb->SetConstraints(kFreezePositionY | kFreezeRotation);
    rb->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    rb->AddTorque({0, 0, 5}, ForceMode::VelocityChange);
    Steps(5);
    EXPECT_FLOAT_EQ(rb->GetTransform()->Position().y, 5.0f);
    EXPECT_NEAR(rb->GetTransform()->Position().x, 0.1f, 1e-5);
    EXPECT_TRUE(rb->GetTransform()->Rotation() == Quaternion::Identity());
    // Code may still move a frozen axis.
    rb->GetTransform()->SetPosition({0, 7, 0});
    Steps(1);
    EXPECT_FLOAT_EQ(rb->GetTransform()->Position().y, 7.0f);
}

TEST_F(RigidBodyTest, KinematicMovePositionTravelsAndPushes) {
    GameObject* pusher = MakeBox("Pusher", {.body = true, .kinematic = true});
    GameObject* crate =
        MakeBox("Crate", {.position = {1.05f, 0, 0}, .body = true, .gravity = false});
    auto* rb = pusher->GetComponent<RigidBody>();
    for (int i = 1; i <= 5; ++i) {
        // The crate's near face is at 0.55 and the pusher's front at 0.5, so the first move of 0.1
        // already closes the gap. Covering 0.1 in each 0.02 s step is a speed of 5 units/s.
        rb->MovePosition({0.1f * i, 0, 0});
        Steps(1);
        EXPECT_NEAR(pusher->GetTransform()->Position().x, 0.1f * i, 1e-5)
            << "at the target after each step";
    }
    // Only a lower bound, since the exact speed passed on is up to the contact solver.
    EXPECT_GT(crate->GetComponent<RigidBody>()->Velocity().x, 1.0f)
        << "pushed at the mover's speed (5 units/s)";
    EXPECT_NEAR(rb->Velocity().x, 5.0f, 1e-3) << "a kinematic body reads the speed it travels at";
}

TEST_F(RigidBodyTest, KinematicMoveRotationTurnsAtTheStep) {
    auto* rb = MakeBox("Door", {.body = true, .kinematic = true})->GetComponent<RigidBody>();
    rb->MoveRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(rb->GetTransform()->Rotation() == Quaternion::Identity());
    Steps(1);
    EXPECT_TRUE(rb->GetTransform()->Rotation() == Quaternion::Euler(0, 90, 0));
    EXPECT_NEAR(rb->AngularVelocity().y, 90 * Scalar::Deg2Rad / 0.02f, 1e-2)
        << "radians per second of the turn";
}

TEST_F(RigidBodyTest, DynamicMovePositionTeleportsKeepingVelocity) {
    auto* rb = MakeBox("B", {.body = true, .gravity = false})->GetComponent<RigidBody>();
    rb->SetVelocity({1, 0, 0});
    rb->MovePosition({5, 0, 0});
    EXPECT_FLOAT_EQ(rb->GetTransform()->Position().x, 0.0f) << "applied at the next step";
    Steps(1);
    // Placed at 5, then moved on by one step of its own velocity, 1 * 0.02. The jump does not
    // count as speed, unlike for a kinematic body, or the velocity would read about 250.
    EXPECT_NEAR(rb->GetTransform()->Position().x, 5.02f, 1e-5);
    EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-6);
}

TEST_F(RigidBodyTest, SneakerStepsAlongTargetsThenDropsWhenLeftAlone) {
    GameObject* floor = MakeBox("Floor", {.position = {0, -5, 0}, .size = {20, 1, 4}});
    (void)floor;
    auto* rb = MakeBox("Sneaker", {.position = {0, 1, 0}, .size = {0.6f, 0.4f, 1.2f}, .body = true})
                   ->GetComponent<RigidBody>();
    // Keeps the box level, so that it comes to rest with its centre half its height, 0.2, above
    // the floor's top: -4.5 + 0.2 = -4.3.
    rb->SetConstraints(kFreezeRotation);
    // A step: x goes 0 -> 1 over 15 steps at height 1, target set every frame.
    for (int i = 1; i <= 15; ++i) {
        // Each target puts the height back to 1 but leaves the falling speed to build up. The drop
        // below 1 is therefore a single step's worth: at i = 15 the speed is 2.943, and the drop
        // 0.0589.
        rb->MovePosition({i / 15.0f, 1, 0});
        Steps(1);
        const Vector3 p = rb->GetTransform()->Position();
        EXPECT_NEAR(p.x, i / 15.0f, 1e-4);
        // Placed at the target, then one step of its falling speed.
        EXPECT_NEAR(p.y, 1 - 9.81f * 0.02f * 0.02f * i, 1e-4);
    }
    // Left alone it falls freely from there, onto the floor's top at y = -4.5.
    const float v0 = rb->Velocity().y;
    Steps(5);
    // A target lasts for one step, so nothing holds the body now and five steps add the full 0.1 s
    // of gravity.
    EXPECT_NEAR(rb->Velocity().y, v0 - 9.81f * 0.1f, 1e-3);
    Steps(150);
    EXPECT_NEAR(rb->GetTransform()->Position().y, -4.3f, 0.03f);
    EXPECT_NEAR(rb->GetTransform()->Position().x, 1.0f, 1e-3);
}

TEST_F(RigidBodyTest, TransformMovedByCodeTeleportsTheBody) {
    GameObject* go = MakeBox("B", {.body = true, .gravity = false});
    go->GetTransform()->SetPosition({3, 4, 5});
    Steps(1);
    EXPECT_TRUE(go->GetComponent<RigidBody>()->Position() == Vector3(3, 4, 5));
    EXPECT_TRUE(go->GetTransform()->Position() == Vector3(3, 4, 5));
}

TEST_F(RigidBodyTest, KinematicSwitchMakesARagDoll) {
    auto* rb = MakeBox("B", {.position = {0, 5, 0}, .body = true, .kinematic = true})
                   ->GetComponent<RigidBody>();
    Steps(5);
    EXPECT_FLOAT_EQ(rb->GetTransform()->Position().y, 5.0f);
    rb->SetIsKinematic(false);
    Steps(20);
    // Twenty steps drop it by 9.81 * 0.0004 * 210 = 0.824, to 4.176. Nineteen would only reach
    // 4.254, so the bound also fails if the switch takes a step to work.
    EXPECT_LT(rb->GetTransform()->Position().y, 4.2f);
}

TEST_F(RigidBodyTest, BadValuesAreRefusedAndStateKept) {
    auto* rb = MakeBox("B", {.body = true, .gravity = false})->GetComponent<RigidBody>();
    LogCapture log;
    const float nan = std::nanf("");
    const float inf = INFINITY;
    rb->SetMass(-1);
    rb->SetMass(0);
    rb->SetMass(nan);
    EXPECT_FLOAT_EQ(rb->Mass(), 1.0f);
    for (Vector3 bad : {Vector3{nan, 0, 0}, Vector3{0, inf, 0}, Vector3{0, 0, -inf}}) {
        rb->SetVelocity(bad);
        rb->AddForce(bad, ForceMode::Impulse);
        rb->MovePosition(bad);
    }
    // Forces and targets only show after a step, so a bad value that had slipped through would
    // turn up in the pose or velocity now.
    Steps(1);
    EXPECT_TRUE(rb->Velocity() == Vector3::Zero());
    EXPECT_TRUE(rb->GetTransform()->Position() == Vector3::Zero());
    auto* box = rb->GetGameObject()->GetComponent<BoxCollider>();
    box->SetSize({-1, 1, 1});
    box->SetSize({nan, 1, 1});
    EXPECT_TRUE(box->Size() == Vector3::One());
    // Mass and size: a line per refusal; a vector fed to the body: once per kind and object.
    EXPECT_EQ(log.Count(LogLevel::Error), 8);
    EXPECT_EQ(log.Count(LogLevel::Error, "RigidBody velocity refused a non-finite value on B"), 1);
    log.Clear();
    // Clearing the capture does not make the body forget: its velocity refusal was reported above,
    // so a hundred more stay silent.
    for (int frame = 0; frame < 100; ++frame) rb->SetVelocity({nan, 0, 0});
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "a refusal repeated every step is not a flood";
}

}  // namespace
}  // namespace physics_test

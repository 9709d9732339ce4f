// The step's passes that walk only the bodies give Bullet's own results, bit for bit, on a
// long level: thousands of static boxes and still triggers, bodies falling, resting,
// riding a kinematic carrier that starts and stops, joined by a spring, switched between
// kinematic and dynamic, and objects made and destroyed on the way (which reorders
// Bullet's object array).
#include <cmath>
#include <cstring>

#include "PhysicsFixture.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/detail/StepWorld.h"
#include "engine/physics/detail/World.h"

namespace physics_test {
namespace {

using StepPassesTest = PhysicsTest;

detail::StepWorld& Stepper() {
    return *static_cast<detail::StepWorld*>(detail::World::Get().Dynamics());
}

struct Trace {
    std::vector<std::uint32_t> bits;  // every body's pose and velocities, every step
    Lines events;
    std::vector<float> carrierSpeed;  // the kinematic carrier's x velocity, every step
};

void Mix(Trace& t, Vector3 v) {
    for (float f : {v.x, v.y, v.z}) {
        std::uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        t.bits.push_back(b);
    }
}

Trace RunLongLevel(bool stock) {
    FrameLoop::ResetWorld();
    Physics::Reset();
    Stepper().UseStockPasses(stock);
    // The level: a lane of platforms with an edible-like trigger over each.
    std::vector<GameObject*> statics;
    for (int i = 0; i < 1500; ++i) {
        const float z = 1.1f * static_cast<float>(i);
        statics.push_back(MakeBox(
            "P" + std::to_string(i),
            {.position = {0, 0, z}, .size = {3, 0.5f, 1}, .euler = {0, 0.5f * (i % 7), 0}}));
        statics.push_back(
            MakeBox("E" + std::to_string(i),
                    {.position = {0.5f, 1.0f, z}, .size = {0.4f, 0.4f, 0.4f}, .trigger = true}));
    }
    std::vector<GameObject*> bodies;
    auto* log = statics[1]->AddComponent<Recorder>();
    for (int i = 0; i < 8; ++i) {
        GameObject* b = MakeBox("B" + std::to_string(i),
                                {.position = {0.2f * (i % 3), 1.5f + 0.7f * i, 2.2f * i + 0.3f},
                                 .size = {0.6f, 0.5f, 0.7f},
                                 .euler = {5.0f * i, 9.0f * i, 0},
                                 .body = true});
        b->AddComponent<Recorder>();
        bodies.push_back(b);
    }
    {  // a spring between two of them, a trigger riding on one
        auto* s = bodies[3]->AddComponent<SpringJoint>();
        s->ConnectedBody = bodies[2]->GetComponent<RigidBody>();
        s->Spring = 30;
        s->MaxDistance = 0.4f;
        MakeBox("Rider", {.position = {0, 0.6f, 0}, .size = {0.3f, 0.3f, 0.3f}, .trigger = true},
                bodies[5]->GetTransform());
    }
    GameObject* carrier = MakeBox(
        "Carrier",
        {.position = {-4, 0.5f, 30}, .size = {2, 0.4f, 2}, .body = true, .kinematic = true});
    GameObject* passenger = MakeBox(
        "Passenger", {.position = {-4, 1.1f, 30}, .size = {0.5f, 0.5f, 0.5f}, .body = true});
    bodies.push_back(carrier);
    bodies.push_back(passenger);
    auto* carrierBody = carrier->GetComponent<RigidBody>();

    Trace t;
    for (int step = 0; step < 240; ++step) {
        // The carrier travels, stops, travels back, stops.
        const bool moving = (step >= 20 && step < 80) || (step >= 120 && step < 160);
        if (moving) {
            const float dir = step < 100 ? 1.0f : -1.0f;
            carrierBody->MovePosition(carrier->GetTransform()->Position() +
                                      Vector3{0.05f * dir, 0, 0});
        }
        if (step == 60) Scene::DestroyImmediate(bodies[1]);  // a body leaves mid-array
        if (step == 90)
            for (int k = 100; k < 140; ++k)
                Scene::DestroyImmediate(statics[static_cast<std::size_t>(k)]);
        if (step == 100)
            bodies.push_back(MakeBox(
                "Late", {.position = {0.3f, 3, 40}, .size = {0.5f, 0.5f, 0.5f}, .body = true}));
        if (step == 130) bodies[4]->GetComponent<RigidBody>()->SetIsKinematic(true);
        if (step == 170) bodies[4]->GetComponent<RigidBody>()->SetIsKinematic(false);
        if (step == 180)
            bodies[6]->GetComponent<RigidBody>()->AddForce({0, 200, 40}, ForceMode::Impulse);
        FrameLoop::RunFrame(0.02f);
        for (std::size_t k = 0; k < bodies.size(); ++k) {
            if (k == 1 && step >= 60) continue;
            const Transform* tr = bodies[k]->GetTransform();
            const auto* rb = bodies[k]->GetComponent<RigidBody>();
            Mix(t, tr->Position());
            Mix(t, Vector3{tr->Rotation().x, tr->Rotation().y, tr->Rotation().z});
            Mix(t, rb->Velocity());
            Mix(t, rb->AngularVelocity());
        }
        t.carrierSpeed.push_back(carrierBody->Velocity().x);
    }
    for (std::size_t k = 0; k < bodies.size(); ++k) {
        if (k == 1) continue;  // destroyed
        if (auto* r = bodies[k]->GetComponent<Recorder>())
            for (const std::string& line : Take(r))
                t.events.push_back(bodies[k]->Name() + " " + line);
    }
    for (const std::string& line : Take(log)) t.events.push_back("E0 " + line);
    Stepper().UseStockPasses(false);
    return t;
}

TEST_F(StepPassesTest, ALongLevelStepsBitForBitAsWithBulletsOwnPasses) {
    const Trace stock = RunLongLevel(true);
    const Trace ours = RunLongLevel(false);
    EXPECT_FALSE(Stepper().StockPasses()) << "nothing in the level should force the full walk";
    ASSERT_EQ(stock.bits.size(), ours.bits.size());
    for (std::size_t i = 0; i < stock.bits.size(); ++i)
        ASSERT_EQ(stock.bits[i], ours.bits[i]) << "first difference at value " << i;
    EXPECT_EQ(stock.events, ours.events);
    EXPECT_FALSE(ours.events.empty()) << "the bodies should have landed on something";
    EXPECT_EQ(stock.carrierSpeed, ours.carrierSpeed);
}

TEST_F(StepPassesTest, AKinematicCarrierReportsItsTravelSpeedAndNoneOnceStopped) {
    const Trace t = RunLongLevel(false);
    // 0.05 a step of 0.02 s while moving: 2.5 units/s; 0 once stopped.
    const struct {
        int step;
        float speed;
    } cases[] = {{10, 0},  {40, 2.5f},   {79, 2.5f}, {85, 0},
                 {110, 0}, {140, -2.5f}, {165, 0},   {239, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(t.carrierSpeed[static_cast<std::size_t>(c.step)], c.speed, 1e-3f)
            << "step " << c.step;
}

TEST_F(StepPassesTest, ALongLanesBoxesSettleIntoAShallowFixedTree) {
    // Boxes made one after another along a lane: inserted one by one into the fixed
    // tree, they made a chain about as deep as there were boxes.
    std::vector<GameObject*> lane;
    for (int i = 0; i < 3000; ++i)
        lane.push_back(
            MakeBox("P" + std::to_string(i),
                    {.position = {0, 0, 1.1f * static_cast<float>(i)}, .size = {3, 0.5f, 1}}));
    GameObject* runner =
        MakeBox("Runner", {.position = {0, 1, 0}, .size = {0.5f, 0.5f, 0.5f}, .body = true});
    auto* body = runner->GetComponent<RigidBody>();
    const auto& fixed = static_cast<btDbvtBroadphase*>(Stepper().getBroadphase())->m_sets[1];
    Steps(3);
    ASSERT_GE(fixed.m_leaves, 3000);
    EXPECT_LE(btDbvt::maxdepth(fixed.m_root), 24) << "as the lane settled";
    // A body bouncing along, boxes moved now and then: leaves come and go.
    for (int step = 0; step < 600; ++step) {
        if (step % 40 == 0) body->SetVelocity({0, 4, 6});
        if (step % 25 == 0) {
            Transform* t = lane[static_cast<std::size_t>(step)]->GetTransform();
            t->SetPosition(t->Position() + Vector3{0, 0.01f, 0});
        }
        Steps(1);
    }
    EXPECT_GT(runner->GetTransform()->Position().z, 50.0f) << "the runner should have travelled";
    EXPECT_LE(btDbvt::maxdepth(fixed.m_root), 32) << "after the lane's boxes came and went";
}

// A kinematic box with a trigger riding on it sweeps a lane of boxes and triggers: what it
// meets, step by step.
Lines SweepLane(bool stockBroadphase) {
    FrameLoop::ResetWorld();
    Physics::Reset();
    Stepper().UseStockBroadphase(stockBroadphase);
    for (int i = 0; i < 1500; ++i) {
        const float z = 1.1f * static_cast<float>(i);
        MakeBox("P" + std::to_string(i), {.position = {0, 0, z}, .size = {3, 0.5f, 1}});
        MakeBox("E" + std::to_string(i),
                {.position = {0.7f * static_cast<float>(i % 3 - 1), 1, z + 0.4f},
                 .size = {0.4f, 0.4f, 0.4f},
                 .trigger = true});
    }
    GameObject* sweeper = MakeBox(
        "Sweeper",
        {.position = {0, 0.9f, 0}, .size = {0.8f, 0.5f, 0.8f}, .body = true, .kinematic = true});
    MakeBox("Reach", {.position = {0, 0, 0}, .size = {2.5f, 0.4f, 0.6f}, .trigger = true},
            sweeper->GetTransform());
    auto* log = sweeper->AddComponent<Recorder>();
    auto* body = sweeper->GetComponent<RigidBody>();
    Lines out;
    for (int step = 0; step < 500; ++step) {
        const float s = static_cast<float>(step);
        body->MovePosition(
            {0.9f * std::sin(0.05f * s), 0.9f + 0.2f * std::sin(0.11f * s), 0.12f * s});
        FrameLoop::RunFrame(0.02f);
        for (const std::string& line : Take(log)) out.push_back(std::to_string(step) + " " + line);
    }
    Stepper().UseStockBroadphase(false);
    return out;
}

TEST_F(StepPassesTest, TheFixedTreesUpkeepFindsTheSamePairsAsBulletsOwn) {
    const Lines stock = SweepLane(true);
    const Lines ours = SweepLane(false);
    EXPECT_GT(ours.size(), 100u) << "the sweep should meet many triggers";
    EXPECT_EQ(stock, ours);
}

TEST_F(StepPassesTest, AnObjectThatBreaksTheRuleFallsBackToBulletsOwnPasses) {
    ASSERT_FALSE(Stepper().StockPasses());
    // A plain object Bullet would simulate (neither static nor kinematic, awake).
    btCollisionObject loose;
    btBoxShape shape(btVector3(0.5f, 0.5f, 0.5f));
    loose.setCollisionShape(&shape);
    Stepper().addCollisionObject(&loose, btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
    EXPECT_TRUE(Stepper().StockPasses());
    Stepper().removeCollisionObject(&loose);
    Physics::Reset();
    EXPECT_FALSE(Stepper().StockPasses()) << "a fresh world starts on the short passes";
}

}  // namespace
}  // namespace physics_test

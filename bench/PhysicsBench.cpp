// Physics benchmarks: one step of a race-sized scene through our layer and the same
// bodies in a bare Bullet world, and 10,000 short raycasts against that scene.
//   scene: 200 dynamic boxes (100 spring pairs), 500 static platforms, 300 triggers
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "AllocCounter.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/scene/GameObject.h"

using namespace eng;

namespace {

// Boxes 2i and 2i+1 form pair i, so kSprings must stay at half of kDynamic; a larger value would
// index past the end of the body lists.
constexpr int kDynamic = 200, kStatic = 500, kTriggers = 300, kSprings = 100;
// 50 steps of 0.02 s give one simulated second.
constexpr int kWarmSteps = 50;  // let the boxes land first
constexpr int kSteps = 400;     // the same number of measured steps in both worlds

// Platforms on a 25 x 20 grid, 2 units apart; triggers above every other platform
// (some meet the boxes); boxes in pairs one unit apart, just above the platforms.
Vector3 PlatformAt(int i) {
    // The index runs along x first: platform 27 is column 2 of row 1, at (4, 0, 2). The 500
    // platforms span x 0 to 48 and z 0 to 38.
    return {2.0f * (i % 25), 0, 2.0f * (i / 25)};
}
Vector3 TriggerAt(int i) {
    // Multiples of 5 modulo 500 take 100 different values, so triggers 0, 100 and 200 all stand on
    // platform 0, and each used platform carries three.
    return PlatformAt((i * 5) % kStatic) + Vector3{0, 1.0f, 0};
}
Vector3 BoxAt(int i) {
    // Integer division gives both boxes of a pair the same platform: boxes 6 and 7 are pair 3, on
    // platform 12, at x 23.5 and 24.5. A box starts with its underside at 0.4 and drops 0.15 to
    // the platform top at 0.25. At rest its top is at 0.65, inside the triggers, which begin at
    // 0.5, wherever a platform number divides by both 4 and 5.
    return PlatformAt((i / 2) * 4 % kStatic) + Vector3{(i % 2) ? 0.5f : -0.5f, 0.6f, 0};
}
const Vector3 kPlatformSize{1.8f, 0.5f, 1.8f}, kTriggerSize{1.0f, 1.0f, 1.0f},
    kBoxSize{0.4f, 0.4f, 0.4f};

void BuildScene() {
    FrameLoop::ResetWorld();
    Physics::Reset();
    for (int i = 0; i < kStatic; ++i) {
        GameObject* go = GameObject::Create("Platform");
        go->SetLayer(8);
        go->GetTransform()->SetPosition(PlatformAt(i));
        go->AddComponent<BoxCollider>()->SetSize(kPlatformSize);
    }
    for (int i = 0; i < kTriggers; ++i) {
        GameObject* go = GameObject::Create("Trigger");
        go->GetTransform()->SetPosition(TriggerAt(i));
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(kTriggerSize);
        box->SetIsTrigger(true);
    }
    // Creation order is kept here because the spring loop finds each pair by index.
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < kDynamic; ++i) {
        GameObject* go = GameObject::Create("Box");
        go->GetTransform()->SetPosition(BoxAt(i));
        bodies.push_back(go->AddComponent<RigidBody>());
        go->AddComponent<BoxCollider>()->SetSize(kBoxSize);
    }
    for (int i = 0; i < kSprings; ++i) {
        auto* s = bodies[2 * i]->GetGameObject()->AddComponent<SpringJoint>();
        s->ConnectedBody = bodies[2 * i + 1];
        s->Spring = 30;
        s->Damper = 0.5f;
        s->MaxDistance = 0.2f;
    }
}

void BM_PhysicsStepScene(benchmark::State& state) {
    BuildScene();
    for (int i = 0; i < kWarmSteps; ++i) Physics::Simulate(0.02f);
    // Counted from after the warm-up, so building the scene and the first contacts stay out of the
    // average.
    const auto before = bench::Allocations();
    for (auto _ : state) Physics::Simulate(0.02f);
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(bench::Allocations() - before) /
                           static_cast<double>(state.iterations()));
    FrameLoop::ResetWorld();
    Physics::Reset();
}
// A fixed count keeps both step benchmarks on the same stretch of simulated time; a count chosen
// by the library could differ between them.
BENCHMARK(BM_PhysicsStepScene)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

// The same bodies straight on Bullet: triggers as no-response objects, the springs as
// plain forces, bodies kept awake as ours are.
struct BareWorld {
    // Declared in the order they depend on each other: the dispatcher is built from the
    // configuration, and the world from all four.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet takes half extents, so these are half of kPlatformSize, kTriggerSize and kBoxSize and
    // must change with them.
    btBoxShape platform{btVector3(0.9f, 0.25f, 0.9f)};
    btBoxShape trigger{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape box{btVector3(0.2f, 0.2f, 0.2f)};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    BareWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // The world stores plain pointers, so the objects are held through unique_ptr: their
        // addresses stay put while the vector grows.
        auto add = [&](btBoxShape* shape, Vector3 p, int flags) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape);
            o->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            // Added to the existing flags, since a new btCollisionObject is already marked static
            // and plain assignment would drop that.
            o->setCollisionFlags(o->getCollisionFlags() | flags);
            world.addCollisionObject(o.get());
            objects.push_back(std::move(o));
        };
        for (int i = 0; i < kStatic; ++i) add(&platform, PlatformAt(i), 0);
        for (int i = 0; i < kTriggers; ++i)
            add(&trigger, TriggerAt(i), btCollisionObject::CF_NO_CONTACT_RESPONSE);
        btVector3 inertia;
        box.calculateLocalInertia(1, inertia);
        for (int i = 0; i < kDynamic; ++i) {
            const Vector3 p = BoxAt(i);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &box, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            auto rb = std::make_unique<btRigidBody>(info);
            // Without this, resting boxes would fall asleep during the 8 measured seconds and the
            // later steps would get cheaper.
            rb->setActivationState(DISABLE_DEACTIVATION);
            rb->setDamping(0, 0.05f);
            world.addRigidBody(rb.get());
            bodies.push_back(std::move(rb));
        }
    }
    // Bullet clears the applied forces at the end of stepSimulation, so the springs are worked out
    // again before each step.
    void Step() {
        for (int i = 0; i < kSprings; ++i) {
            btRigidBody& a = *bodies[2 * i];
            btRigidBody& b = *bodies[2 * i + 1];
            const btVector3 d = b.getCenterOfMassPosition() - a.getCenterOfMassPosition();
            const btScalar len = d.length();
            // Slack ends at 1.2, the starting distance of 1 plus the 0.2 that BuildScene sets as
            // MaxDistance. A new pair therefore has e = -0.2 and feels no force.
            const btScalar e = len - btScalar(1.2f);
            // Lengths up to 1.225 are skipped, so the division below never sees zero.
            if (e <= 0.025f || len < 1e-6f) continue;
            const btVector3 n = d / len;
            const btScalar f =
                30 * e + 0.5f * (b.getLinearVelocity() - a.getLinearVelocity()).dot(n);
            a.applyCentralForce(n * f);
            b.applyCentralForce(-n * f);
        }
        // Zero substeps makes Bullet advance once by exactly the given time, with no leftover
        // carried to the next call.
        world.stepSimulation(0.02f, 0, 0.02f);
    }
};

void BM_BulletBareStep(benchmark::State& state) {
    auto bare = std::make_unique<BareWorld>();
    for (int i = 0; i < kWarmSteps; ++i) bare->Step();
    for (auto _ : state) bare->Step();
}
BENCHMARK(BM_BulletBareStep)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

void BM_Raycast10k(benchmark::State& state) {
    BuildScene();
    for (int i = 0; i < kWarmSteps; ++i) Physics::Simulate(0.02f);
    // Fixed rays: half straight down from above the lane (platform probes), half in
    // random directions from points among the bodies.
    std::vector<std::pair<Vector3, Vector3>> rays;
    // The fixed seed yields the same rays on each run, and they are built before timing starts.
    Random::InitState(12345);
    for (int i = 0; i < 10000; ++i) {
        // Origins cover the platform grid and start above the platform tops. A ray going down can
        // still miss through the 0.2 gaps between platforms.
        const Vector3 o{Random::Range(0.0f, 48.0f), Random::Range(0.5f, 3.0f),
                        Random::Range(0.0f, 38.0f)};
        Vector3 d{0, -1, 0};
        if (i % 2)
            d = Vector3{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f),
                        Random::Range(-1.0f, 1.0f)};
        rays.emplace_back(o, d);
    }
    int hits = 0;

    for (auto _ : state) {
        RaycastHit hit;
        // The scene is not stepped here, so each batch repeats the same queries; summing the hits
        // also keeps their results in use.
        for (const auto& [o, d] : rays) hits += Physics::Raycast(o, d, 5, kAllLayers, hit) ? 1 : 0;
    }
    state.counters["hits/batch"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
    FrameLoop::ResetWorld();
    Physics::Reset();
}
BENCHMARK(BM_Raycast10k)->Unit(benchmark::kMillisecond);

}  // namespace

/*
 * Gives the physics tests one way to reset the engine, advance it and fill it with boxes. A test
 * describes a box in a BoxDef, MakeBox turns that into a scene object, and Steps moves time on.
 * Recorder, once attached to an object, logs contact callbacks until Take collects them.
 */
#pragma once
// Shared set-up for the physics tests: a clean world, boxes made in code, and a
// component that records the contacts it hears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace physics_test {

using namespace eng;

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::ResetWorld();
        Physics::Reset();
    }
    // Some tests change global settings such as gravity and do not restore them, so the reset also
    // runs afterwards.
    void TearDown() override {
        FrameLoop::ResetWorld();
        Physics::Reset();
    }
    /// Runs n frames of one fixed step each.
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) FrameLoop::RunFrame(0.02f);
    }
};

// The defaults describe a solid unit box without a body. Designated initialisers must follow the
// order of these fields, and kinematic, gravity and mass have no effect unless body is set.
struct BoxDef {
    Vector3 position{};
    Vector3 size{1, 1, 1};
    Vector3 euler{};
    bool body = false;
    bool kinematic = false;
    bool trigger = false;
    bool gravity = true;
    float mass = 1;
    int layer = 0;
};

inline GameObject* MakeBox(const std::string& name, const BoxDef& s, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(s.layer);
    go->GetTransform()->SetPosition(s.position);
    go->GetTransform()->SetEulerAngles(s.euler);
    if (s.body) {
        auto* rb = go->AddComponent<RigidBody>();
        rb->SetMass(s.mass);
        rb->SetIsKinematic(s.kinematic);
        rb->SetUseGravity(s.gravity);
    }
    auto* box = go->AddComponent<BoxCollider>();
    // The size goes to the collider, not to the transform's scale, so local points on a box keep
    // world units.
    box->SetSize(s.size);
    box->SetIsTrigger(s.trigger);
    return go;
}

/// Writes what it hears as "enter:Other", "exit:Other", "hit:Other".
class Recorder : public Component {
public:
    std::vector<std::string> Log;
    std::vector<Collision> Hits;
    void OnTriggerEnter(Collider& other) override {
        Log.push_back("enter:" + other.GetGameObject()->Name());
    }
    void OnTriggerExit(Collider& other) override {
        Log.push_back("exit:" + other.GetGameObject()->Name());
    }
    void OnCollisionEnter(const Collision& c) override {
        Log.push_back("hit:" + c.GetGameObject()->Name());
        Hits.push_back(c);
    }
};

// Swapping leaves the log empty, so the next call returns just the newer lines. Hits is not
// cleared.
inline std::vector<std::string> Take(Recorder* r) {
    std::vector<std::string> out;
    out.swap(r->Log);
    return out;
}

using Lines = std::vector<std::string>;

}  // namespace physics_test

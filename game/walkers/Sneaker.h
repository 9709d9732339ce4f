#pragma once
// One shoe of a walker: its rigid body, its mover, and the walker it belongs to.
// Until the sneaker body lands (pooling, colours, model, collider switching) this is
// the plain stand-in that the step controllers and the headless demo drive: a rigid
// body, a box collider and a mover on one object, with a "BootsTrigger" child.
#include "engine/physics/RigidBody.h"
#include "game/core/EngineTypes.h"

class SneakersParent;
class SneakerMover;
class SneakerAnimator;
class ColliderChanger;

class Sneaker final : public Component {
public:
    const char* TypeName() const override { return "Sneaker"; }
    static void Reflect(FieldList<Sneaker>& f);

    /// The walker this sneaker belongs to, or none.
    Ref<SneakersParent> MyParent;
    /// The sneaker's physical body (found on its object at creation).
    Ref<eng::RigidBody> RigidBody;
    /// Mover, animator (none: no squash animation) and collider switcher.
    Ref<::SneakerMover> SneakerMover;
    Ref<::SneakerAnimator> SneakerAnimator;
    Ref<::ColliderChanger> ColliderChanger;

    /// World position of the sneaker's transform.
    Vector3 Position() const { return GetTransform()->Position(); }
    void SetPosition(Vector3 p) { GetTransform()->SetPosition(p); }

    void Awake() override;
    /// Trigger contacts go to the pickup and collision rules.
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
};

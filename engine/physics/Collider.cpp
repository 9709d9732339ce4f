/*
 * Links colliders to the physics world through the per-collider record in _state. Enabling adds a
 * collider, and disabling or destroying removes it. Shape edits only leave marks for a later sync,
 * while a trigger change is reported at once. The Collision getters resolve their refs on every
 * call, so their results can turn null.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/World.h"
#include "engine/scene/GameObject.h"

namespace eng {

Collider::Collider() : _state(std::make_unique<detail::ColliderState>()) {
    _physicsKind = PhysicsKind::Collider;
}

Collider::~Collider() {
    if (_state && _state->inWorld) detail::World::Get().RemoveCollider(this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    detail::World::Get().ColliderChanged(this);
}

void Collider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

// Outside the world no mark is left; the new values simply stay in the fields.
void Collider::ShapeChanged() {
    // Picked up like a moved transform at the next sync.
    if (_state->inWorld) {
        _state->seenVersion = 0;
        GetTransform()->Touch();
        ++detail::World::Get().syncStamp;
    }
}

RigidBody* Collider::AttachedRigidBody() const {
    return _state->attached;
}

bool Collider::InSimulation() const {
    return _state->inWorld;
}

void Collider::OnEnable() {
    detail::World::Get().AddCollider(this);
}
void Collider::OnDisable() {
    detail::World::Get().RemoveCollider(this);
}
void Collider::OnDestroy() {
    detail::World::Get().RemoveCollider(this);
}

Collider* Collision::GetCollider() const {
    return OtherCollider.Get();
}
RigidBody* Collision::GetRigidBody() const {
    return OtherRigidBody.Get();
}

GameObject* Collision::GetGameObject() const {
    Collider* c = OtherCollider.Get();
    return c ? c->GetGameObject() : nullptr;
}

Transform* Collision::GetTransform() const {
    // The body wins: for a collider on a child of a body this is the body's transform, while
    // GetGameObject still gives the child.
    if (RigidBody* b = OtherRigidBody.Get()) return b->GetTransform();
    Collider* c = OtherCollider.Get();
    return c ? c->GetTransform() : nullptr;
}

}  // namespace eng

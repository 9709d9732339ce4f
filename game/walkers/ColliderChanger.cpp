/*
 * Swaps a sneaker between two box colliders and sets their friction. ActiveMoveCollider turns the
 * smaller one on and schedules EnableStoppedCollider, which swaps them back when the delay runs
 * out. Every step checks its collider reference, so a sneaker lacking one of them still works with
 * the other.
 */
#include "game/walkers/ColliderChanger.h"

HOPLANE_REGISTER_COMPONENT(ColliderChanger)

namespace {
constexpr float kStoppedColliderDelay = 0.1f;  // seconds
}

void ColliderChanger::Reflect(FieldList<ColliderChanger>& f) {
    f.Field("_fullCollider", &ColliderChanger::_fullCollider)
        .Field("_moveCollider", &ColliderChanger::_moveCollider);
}

void ColliderChanger::Awake() {
    // The full collider falls back to the box on this same object; the move collider has no
    // fallback and may stay null.
    if (!_fullCollider) _fullCollider = GetGameObject()->GetComponent<eng::BoxCollider>();
    for (eng::BoxCollider* box : {_fullCollider.Get(), _moveCollider.Get()})
        if (box) box->Material().FrictionCombine = eng::SurfaceCombine::Average;
}

Vector3 ColliderChanger::ColliderSize() const {
    const eng::BoxCollider* box = _fullCollider.Get();
    if (!box) return Vector3::Zero();
    // Multiplies per axis, so a box of size (1, 2, 1) under a scale of (2, 0.5, 1) gives (2, 1,
    // 1).
    const Vector3 s = box->Size(), scale = box->GetTransform()->LossyScale();
    return {s.x * scale.x, s.y * scale.y, s.z * scale.z};
}

void ColliderChanger::ActiveMoveCollider() {
    if (eng::BoxCollider* move = _moveCollider.Get()) move->SetEnabled(true);
    if (eng::BoxCollider* full = _fullCollider.Get()) full->SetEnabled(false);
    StartDelayEnableStopped();
}

void ColliderChanger::StartDelayEnableStopped() {
    // Stopping the pending wait first means repeated calls push the swap back instead of queuing
    // several.
    Routines::Stop(_delayEnable);
    const Ref<ColliderChanger> self(this);
    _delayEnable = Routines::Delay(this, kStoppedColliderDelay, [self] {
        if (ColliderChanger* c = self.Get()) c->EnableStoppedCollider();
    });
}

void ColliderChanger::EnableStoppedCollider() {
    if (eng::BoxCollider* full = _fullCollider.Get()) full->SetEnabled(true);
    if (eng::BoxCollider* move = _moveCollider.Get()) move->SetEnabled(false);
}

void ColliderChanger::DisableAll() {
    if (eng::BoxCollider* full = _fullCollider.Get()) full->SetEnabled(false);
    if (eng::BoxCollider* move = _moveCollider.Get()) move->SetEnabled(false);
}

void ColliderChanger::SetDynamicFriction(float value) {
    for (eng::BoxCollider* box : {_fullCollider.Get(), _moveCollider.Get()})
        if (box) box->Material().DynamicFriction = value;
}

void ColliderChanger::SetStaticFriction(float value) {
    for (eng::BoxCollider* box : {_fullCollider.Get(), _moveCollider.Get()})
        if (box) box->Material().StaticFriction = value;
}

void ColliderChanger::OnReturnToPool() {
    // The wait must end here, or it could fire after the sneaker is parked or reused.
    Routines::Stop(_delayEnable);
    SetDynamicFriction(1.0f);
    SetStaticFriction(1.0f);
    EnableStoppedCollider();
}

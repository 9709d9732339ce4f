/*
 * Runs a platform through whole, cracked, collapsed and parked states, driven by sneaker contacts
 * reported through the trigger handler. The first landing sets _isReadyDead; a later landing, or a
 * departure, goes to Dead, which releases the pieces and starts a timed routine that ends in
 * ResetState. Parking mends the pieces and colliders but leaves the cracked flag and tint alone;
 * ToStartState clears those and brings the platform home. A level restart takes that path from any
 * state, then puts the edible back on its slot.
 */
#include "game/world/CrusheblPlatform.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "game/core/FeedbackEvents.h"
#include "game/core/GameController.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PoolObjects.h"
#include "game/walkers/BoosterController.h"
#include "game/walkers/Reviver.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/AppleChanger.h"
#include "game/world/Crystal.h"
#include "game/world/DesignerValue.h"
#include "game/world/Key.h"
#include "game/world/ParticleEffects.h"
#include "game/world/Shit.h"

HOPLANE_REGISTER_COMPONENT(CrusheblPlatform)

void CrusheblPlatform::Reflect(FieldList<CrusheblPlatform>& f) {
    ReflectPlatform(f);
    f.Field("_angle", &CrusheblPlatform::_angle)
        .Field("_minForce", &CrusheblPlatform::_minForce)
        .Field("_maxForce", &CrusheblPlatform::_maxForce)
        .Field("_deadColor", &CrusheblPlatform::_deadColor)
        .Field("_startColor", &CrusheblPlatform::_startColor)
        .Field("_materialMain", &CrusheblPlatform::_materialMain)
        .Field("_elementMesh", &CrusheblPlatform::_elementMesh)
        .Field("_elementTransform", &CrusheblPlatform::_elementTransform)
        .Field("_elementRigidbody", &CrusheblPlatform::_elementRigidbody)
        .Field("_boxCollider", &CrusheblPlatform::_boxCollider)
        .Field("_triggerVolume", &CrusheblPlatform::_triggerVolume);
}

void CrusheblPlatform::Awake() {
    Platform::Awake();
    designer::Finite(*this, "_angle", _angle, 0.0f);
    designer::Finite(*this, "_minForce", _minForce, 10.0f);
    designer::Finite(*this, "_maxForce", _maxForce, 15.0f);
    if (_elementTransform.empty())
        Log::Error(designer::Where(*this) + "._elementTransform: no pieces, nothing falls");
    _startPositions.reserve(_elementTransform.size());
    // Kept parallel to _elementTransform: an empty reference still adds a zero entry, so index i
    // names the same piece in ResetState.
    for (const Ref<Transform>& piece : _elementTransform)
        _startPositions.push_back(piece ? piece->LocalPosition() : Vector3::Zero());
    if (!_materialMain.empty()) {
        // A private copy, so tinting this platform leaves others that use the same shared material
        // unchanged.
        _material = eng::Materials::Get(_materialMain)->Copy();
        _materialColor = _material->GetColor();
        for (const Ref<eng::MeshRenderer>& mesh : _elementMesh)
            if (mesh) mesh->SetSharedMaterial(_material);
    }
    SetColor(_startColor);
    // Taken once, here: a restart returns the platform to this point even if it was moved
    // afterwards.
    _startPosition = _transform->Position();
    _restart = LevelGenerator::LevelRestart.Listen(this, &CrusheblPlatform::LevelRestart);
}

void CrusheblPlatform::OnDestroy() {
    Platform::OnDestroy();
    _restart.Reset();
}

bool CrusheblPlatform::IsBoosted() const {
    return BoosterController && BoosterController->IsBoostEnable();
}

// Blends from the stored _materialColor, not from the current tint, so repeated calls don't build
// up. The material's alpha is kept: the default _deadColor (0, 0, 0, 1) gives full black at the
// original opacity, while an alpha of 0.5 would halve each channel.
void CrusheblPlatform::SetColor(Color color) {
    // The colour is laid over the material's own by its alpha: clear leaves it as drawn.
    if (_material)
        _material->SetColor(
            Color::Lerp(_materialColor, color.WithAlpha(_materialColor.a), color.a));
}

void CrusheblPlatform::SetCollidersEnabled(bool enabled) {
    if (eng::BoxCollider* box = _boxCollider.Get()) box->SetEnabled(enabled);
    if (eng::BoxCollider* volume = _triggerVolume.Get()) volume->SetEnabled(enabled);
}

void CrusheblPlatform::BootsTriggerEnter(eng::Collider& other) {
    if (!GameController::IsGameStarted() || !other.GetGameObject()->HasTag("BootsTrigger")) return;
    if (!_isReadyDead) {
        SetColor(_deadColor);
        _isReadyDead = true;
        for (const Ref<Transform>& piece : _elementTransform)
            if (piece) piece->SetLocalScale(Vector3::One() * kCrackedScale);
        PoolObjects::Get<CrusheblPlatformEffect>(nullptr, _transform->Position());
        FeedbackEvents::PlatformCracked.Raise(_transform->Position());
        return;
    }
    // Tested after the crack branch, so a boosted walker still cracks a whole platform but passes
    // over a cracked one.
    if (IsBoosted()) return;
    // The tagged collider sits on a child of the sneaker. If the parent has no Sneaker, nobody
    // dies but the platform still collapses.
    Transform* owner = other.GetTransform()->Parent();
    Sneaker* sneaker = owner ? owner->GetGameObject()->GetComponent<Sneaker>() : nullptr;
    if (sneaker) {
        const SneakersParent* walker = sneaker->MyParent.Get();
        if (walker && walker->IsAI)
            Reviver::AIDead(sneaker, false, nullptr);
        else
            Reviver::PlayerDead(sneaker, false, nullptr);
    }
    Dead();
}

// A departure under boost leaves the platform standing but cracked, so the next landing without a
// boost is deadly.
void CrusheblPlatform::BootsTriggerExit(eng::Collider& other) {
    if (!GameController::IsGameStarted() || !other.GetGameObject()->HasTag("BootsTrigger") ||
        IsBoosted())
        return;
    Dead();
}

void CrusheblPlatform::Dead() {
    DestroyEat();
    // Both volumes go off at once, so the sneakers lose their footing while the pieces are still
    // falling.
    SetCollidersEnabled(false);
    for (const Ref<eng::RigidBody>& ref : _elementRigidbody) {
        eng::RigidBody* body = ref.Get();
        if (!body) continue;
        body->SetIsKinematic(false);
        _torque = {Random::Range(-_angle, _angle), Random::Range(-_angle, _angle),
                   Random::Range(-_angle, _angle)};
        body->AddTorque(_torque);
        // The impulse is the length of two random parts at right angles, applied straight down.
        // With the default bounds 10 and 15, r1 lies in 2.5 to 3.75 and r2 in 10 to 15, giving
        // about 10.3 to 15.5.
        const float r1 = Random::Range(0.25f * _minForce, 0.25f * _maxForce);
        const float r2 = Random::Range(_minForce, _maxForce);
        body->AddForce(Vector3::Down() * std::sqrt(r1 * r1 + r2 * r2), eng::ForceMode::Impulse);
    }
    PoolObjects::Get<CrusheblPlatformEffect>(nullptr, _transform->Position());
    FeedbackEvents::PlatformCollapsed.Raise(_transform->Position());
    // A second collapse before the park counts its second from now.
    StopRoutine(_collapse);
    _collapse = StartRoutine(CollapseDelay());
}

Routine CrusheblPlatform::CollapseDelay() {
    co_await WaitSeconds{kCollapseDelay};
    // The routine is ending, so its handle is dropped before the park and IsCollapsing turns
    // false.
    _collapse = {};
    ResetState();
}

void CrusheblPlatform::ResetState() {
    _transform->SetPosition(kParkPosition);
    for (const Ref<eng::RigidBody>& ref : _elementRigidbody)
        if (eng::RigidBody* body = ref.Get()) {
            body->SetIsKinematic(true);
            body->SetVelocity(Vector3::Zero());
            body->SetAngularVelocity(Vector3::Zero());
        }
    // Undoes both the fall and the cracked scale, using the local poses saved in Awake.
    for (std::size_t i = 0; i < _elementTransform.size(); ++i)
        if (Transform* piece = _elementTransform[i].Get()) {
            piece->SetLocalRotation(Quaternion::Identity());
            piece->SetLocalScale(Vector3::One());
            piece->SetLocalPosition(_startPositions[i]);
        }
    SetCollidersEnabled(true);
}

void CrusheblPlatform::ToStartState() {
    SetColor(_startColor);
    _isReadyDead = false;
    // A pending collapse must be stopped first, or it would park the restored platform up to a
    // second later.
    StopRoutine(_collapse);
    ResetState();
    // Must follow ResetState, which has just moved the platform to kParkPosition.
    _transform->SetPosition(_startPosition);
}

void CrusheblPlatform::LevelRestart() {
    ToStartState();
    // The base refill ran first and may have put the edible at the parked place.
    const Vector3 at = SlotPoint();
    Transform* edible = nullptr;
    if (AppleChanger* apple = _appleChanger.Get())
        edible = apple->GetTransform();
    else if (Shit* shit = _shit.Get())
        edible = shit->GetTransform();
    else if (Key* key = _key.Get())
        edible = key->GetTransform();
    else if (Crystal* crystal = _crystal.Get())
        edible = crystal->GetTransform();
    if (edible) edible->SetPosition(at);
}

/*
 * Ties one pooled shoe to its walker. The pool hooks reset physics, animation, colour and contact
 * records, and Subscribe links the shoe to the walker's booster, whose changes start or stop the
 * rainbow routine. Rainbow colours go through SetEmission to the model switcher, and
 * _meshStartColor, read in Awake, is what the shoe returns to afterwards. Trigger callbacks pass
 * through _inside, which folds meetings by several colliders of the shoe into one before
 * ColliderEntered or ColliderLeft is raised. Returning to the pool drops the walker, so it has to
 * be bound again for the next use.
 */
#include "game/walkers/Sneaker.h"

#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "game/config/MovementConfig.h"
#include "game/core/GameController.h"
#include "game/progression/RewardManager.h"
#include "game/walkers/BoosterController.h"
#include "game/walkers/ColliderChanger.h"
#include "game/walkers/FinishController.h"
#include "game/walkers/SneakerAnimator.h"
#include "game/walkers/SneakerMover.h"
#include "game/walkers/SneakerVisibleChanger.h"
#include "game/walkers/SneakersParent.h"

HOPLANE_REGISTER_COMPONENT(Sneaker)

void Sneaker::Reflect(FieldList<Sneaker>& f) {
    f.Field("Flip", &Sneaker::Flip)
        .Field("Trigger", &Sneaker::Trigger)
        .Field("LineContainer", &Sneaker::LineContainer)
        .Field("LineContainerModel", &Sneaker::LineContainerModel)
        .Field("sneakerVisibleChanger", &Sneaker::sneakerVisibleChanger)
        .Field("SneakerMover", &Sneaker::SneakerMover)
        .Field("SneakerAnimator", &Sneaker::SneakerAnimator)
        .Field("ColliderChanger", &Sneaker::ColliderChanger)
        .Field("_boostParticle", &Sneaker::_boostParticle)
        .Field("_boostColor", &Sneaker::_boostColor)
        .Field("_timeColor", &Sneaker::_timeColor);
}

void Sneaker::Awake() {
    GameObject* go = GetGameObject();
    // The boost trail's storage now, not at the first boost of the race.
    if (eng::ParticleSystem* particle = _boostParticle.Get()) particle->ReserveParticles();
    RigidBody = go->GetComponent<eng::RigidBody>();
    SpringJoint = go->GetComponent<eng::SpringJoint>();
    // A reflected reference wins; the lookup on this object only fills an empty one.
    // SneakerAnimator has no such fallback and may stay null.
    if (!SneakerMover) SneakerMover = go->GetComponent<::SneakerMover>();
    if (!ColliderChanger) ColliderChanger = go->GetComponent<::ColliderChanger>();
    // The model's material copies are the switcher's; the start colour is theirs.
    if (const SneakerVisibleChanger* changer = sneakerVisibleChanger.Get()) {
        // With no materials the switcher's own Intensity() is taken; with no switcher
        // _meshStartColor keeps its declared opaque black.
        const auto& materials = changer->CurrentMaterials();
        _meshStartColor =
            materials.empty() ? changer->Intensity() : materials.front()->GetColor(Intensity);
    }
    // Room for 16 contacts up front; clear() keeps that room from one use to the next.
    _inside.reserve(16);
    GetConfig();
}

void Sneaker::OnDestroy() {
    Unsubscribe();
    Routines::Stop(_rainbow);
}

// Runs in Awake and again on each take from the pool, so changed MovementConfig values reach a
// pooled shoe at its next use.
void Sneaker::GetConfig() {
    eng::SpringJoint* spring = SpringJoint.Get();
    if (!spring) return;
    spring->MinDistance = MovementConfig::MinDistance();
    spring->MaxDistance = MovementConfig::MaxDistance();
    spring->Spring = MovementConfig::Spring();
    spring->MassScale = MovementConfig::MassScale();
    spring->ConnectedMassScale = MovementConfig::ConnectMassScale();
}

// Undoes what parking did and puts the shoe in a neutral pose. It binds no walker: that is left to
// ChangeParent or Subscribe.
void Sneaker::OnGetInPool() {
    if (::SneakerMover* mover = SneakerMover.Get()) mover->Stop();
    GetGameObject()->SetActive(true);
    Transform* t = GetTransform();
    t->SetLocalScale(Vector3::One());
    t->SetRotation(Quaternion::Identity());
    if (::SneakerAnimator* animator = SneakerAnimator.Get()) animator->OnGetInPool();
    GetConfig();
    // BoostChanged ignores events while this is true.
    InPool = false;
    if (eng::ParticleSystem* particle = _boostParticle.Get()) {
        particle->Clear();
        particle->GetGameObject()->SetActive(false);
    }
    if (SneakerVisibleChanger* changer = sneakerVisibleChanger.Get()) changer->OnGetInPool();
    // A leftover record younger than kSameEntryWindow would swallow the first real entry of the
    // new use.
    _inside.clear();
    if (eng::RigidBody* body = RigidBody.Get()) body->SetUseGravity(true);
    // Lifts the force stop that OnReturnToPool put on the mover.
    if (::SneakerMover* mover = SneakerMover.Get()) mover->SetForceStop(false);
    if (eng::RigidBody* body = RigidBody.Get()) body->SetIsKinematic(false);
}

void Sneaker::OnReturnToPool() {
    if (::SneakerMover* mover = SneakerMover.Get()) mover->Stop();
    // Tweens keyed to this sneaker (the finish hop, the freeze) must not drive it once
    // it is handed out again at another level's start.
    eng::Tweens::Kill(GetTransform());
    GetGameObject()->SetActive(false);
    if (::SneakerMover* mover = SneakerMover.Get()) mover->SetForceStop(true);
    if (eng::RigidBody* body = RigidBody.Get()) {
        body->SetVelocity(Vector3::Zero());
        body->SetMass(1.0f);
    }
    if (::ColliderChanger* changer = ColliderChanger.Get()) changer->OnReturnToPool();
    InPool = true;
    if (eng::RigidBody* body = RigidBody.Get()) body->SetConstraints(eng::kFreezeRotation);
    GetTransform()->SetRotation(Quaternion::Identity());
    Routines::Stop(_rainbow);  // hiding stopped it already; the handle is forgotten too
    // A routine stopped midway leaves its last rainbow colour on the model, so the start colour is
    // put back here.
    if (SneakerVisibleChanger* changer = sneakerVisibleChanger.Get())
        changer->SetIntensity(_meshStartColor);
    _inside.clear();
    Unsubscribe();
}

void Sneaker::ChangeParent(SneakersParent* parent) {
    if (MyParent) Unsubscribe();
    Subscribe(parent);
}

// Unsubscribing first means that binding twice to one walker leaves a single listener. A null
// parent just leaves the current walker; a parent without a booster is stored, but no boosts are
// followed.
void Sneaker::Subscribe(SneakersParent* parent) {
    Unsubscribe();
    MyParent = parent;
    if (parent && parent->MyBoosterController)
        _boostChanged =
            parent->MyBoosterController->BoostEnableChanged.Listen(this, &Sneaker::BoostChanged);
}

void Sneaker::Unsubscribe() {
    _boostChanged.Reset();
    MyParent.Reset();
}

// Changes that arrive while the shoe is parked or before the race has started are dropped, not
// kept for later. A repeated enable restarts the rainbow from its first colour instead of running
// two routines at once.
void Sneaker::BoostChanged(bool isEnable) {
    if (InPool || !GameController::IsGameStarted()) return;
    eng::ParticleSystem* particle = _boostParticle.Get();
    if (isEnable) {
        Routines::Stop(_rainbow);
        _rainbow = StartRoutine(Rainbow());
        if (particle) {
            particle->GetGameObject()->SetActive(true);
            particle->Play();
        }
        return;
    }
    if (!Routines::IsRunning(_rainbow)) return;
    Routines::Stop(_rainbow);
    SetEmission(_meshStartColor);
    if (particle) {
        particle->Clear();
        particle->GetGameObject()->SetActive(false);
    }
}

// Blends from _current to _boostColor[_i] over _timeColor seconds, then makes the reached colour
// the next start and steps _i round the list. Both ends begin at colour 0, so the first period
// holds it still. With three colours and _timeColor 1, second one shows colour 0, the next blends
// 0 to 1, then 1 to 2, then 2 to 0.
Routine Sneaker::Rainbow() {
    _value = 0;
    _ratio = 0;
    _i = 0;
    _colorValue = Color{0, 0, 0, 0};
    if (_boostColor.empty()) co_return;
    _current = _boostColor[0];
    SetEmission(_current);
    for (;;) {
        _value += Time::DeltaTime();
        // The clamp ends a transition exactly on its target after a long frame: 1.05 s of a 1 s
        // transition gives 1, and the spare 0.05 s is dropped.
        _ratio = std::clamp(_value / _timeColor, 0.0f, 1.0f);
        _colorValue = Color::Lerp(_current, _boostColor[_i], _ratio);
        SetEmission(_colorValue);
        if (_ratio >= 1.0f) {
            _current = _colorValue;
            _value = 0;
            if (++_i >= static_cast<int>(_boostColor.size())) _i = 0;
        }
        co_await EndOfFrame{};
    }
}

void Sneaker::IsAiChanged(RewardKey key) {
    const SneakersParent* parent = MyParent.Get();
    if (!parent || !parent->IsAI) return;
    // An unknown key becomes null, which SelectedSneakerChanged ignores, so the present model
    // stays.
    SelectedSneakerChanged(RewardManager::Rewards().count(key) ? RewardManager::GetReward(key)
                                                               : nullptr);
}

void Sneaker::SelectedSneakerChanged(const Reward* reward) {
    if (!reward) return;
    if (SneakerVisibleChanger* changer = sneakerVisibleChanger.Get()) changer->ShowModel(*reward);
}

void Sneaker::SetEmission(Color color) {
    if (SneakerVisibleChanger* changer = sneakerVisibleChanger.Get()) changer->SetIntensity(color);
}

Color Sneaker::Emission() const {
    const SneakerVisibleChanger* changer = sneakerVisibleChanger.Get();
    return changer ? changer->Intensity() : _meshStartColor;
}

void Sneaker::SetBootsDynamicFriction(float value) {
    if (::ColliderChanger* changer = ColliderChanger.Get()) changer->SetDynamicFriction(value);
}

void Sneaker::SetBootsStaticFriction(float value) {
    if (::ColliderChanger* changer = ColliderChanger.Get()) changer->SetStaticFriction(value);
}

void Sneaker::SetContainsRB(std::uint32_t constraints) {
    if (eng::RigidBody* body = RigidBody.Get()) body->SetConstraints(constraints);
}

// For example, the trigger volume meets an object at 10.00 s and the full collider at 10.02 s: the
// count goes to 2 with one ColliderEntered. Two exits then bring it to 0 with one ColliderLeft. If
// no exit comes and the object is met again at 10.50 s, the count restarts at 1 and the entry is
// reported anew.
void Sneaker::OnTriggerEnter(eng::Collider& other) {
    // The trigger volume and the full collider both meet what the sneaker walks into,
    // a physics step or two apart: the second meeting is not a new entry. A collider
    // switched off inside sends no exit, so an old entry counts as new again (a pooled
    // edible shown at another place).
    const float now = Time::GameTime();
    const Ref<eng::Collider> ref(&other);
    for (Inside& in : _inside) {
        if (in.collider != ref) continue;
        if (in.count > 0 && now - in.since <= kSameEntryWindow) {
            // since stays at the first meeting, so repeated meetings don't stretch the window.
            ++in.count;
            return;
        }
        in.count = 1;
        in.since = now;
        // Raised last, with the record complete and not touched afterwards: a handler that parks
        // the shoe clears _inside and would leave in dangling.
        TriggerEntered(other);
        return;
    }
    // Gone, or switched off inside (eaten, parked) long enough ago that meeting it again
    // counts as new anyway: no exit will come for it, so it need not take room.
    std::erase_if(_inside, [now](const Inside& in) {
        const eng::Collider* c = in.collider.Get();
        return !c || (!c->IsActiveAndEnabled() && now - in.since > kSameEntryWindow);
    });
    _inside.push_back({ref, 1, now});
    TriggerEntered(other);
}

void Sneaker::OnTriggerExit(eng::Collider& other) {
    const Ref<eng::Collider> ref(&other);
    for (std::size_t i = 0; i < _inside.size(); ++i) {
        if (_inside[i].collider != ref) continue;
        if (--_inside[i].count > 0) return;
        // Erased before the event for the same reason: a handler may change _inside, and i would
        // no longer fit.
        _inside.erase(_inside.begin() + static_cast<std::ptrdiff_t>(i));
        TriggerLeft(other);
        return;
    }
    TriggerLeft(other);  // entered before it was taken from the pool: still report it
}

void Sneaker::TriggerEntered(eng::Collider& other) {
    ColliderEntered.Raise(this, other);
}

void Sneaker::TriggerLeft(eng::Collider& other) {
    ColliderLeft.Raise(this, other);
}

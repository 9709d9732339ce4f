/*
 * Keeps one edible from the pool on top of a platform. SpawnEat chooses the kind from _eat and
 * stores it in the matching one of four references, DestroyEat empties them again, and a level
 * restart runs the two in turn. A booster controller handed in through Subscribe is kept, so an
 * apple spawned later is subscribed to it as well.
 */
#include "game/world/Platform.h"

#include "game/core/ApplicationObserver.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PoolObjects.h"
#include "game/world/AppleChanger.h"
#include "game/world/Crystal.h"
#include "game/world/Key.h"
#include "game/world/Shit.h"

HOPLANE_REGISTER_COMPONENT(Platform)

void Platform::Reflect(FieldList<Platform>& f) {
    ReflectPlatform(f);
}

void Platform::Awake() {
    _transform = GetTransform();
    _levelRestart = LevelGenerator::LevelRestart.Listen(this, &Platform::RestartEat);
}

void Platform::Start() {
    SpawnEat();
}

void Platform::OnDestroy() {
    DestroyEat();
}

// At height 2 with a local y scale of 0.4 the slot lies at 2 + 0.5 * 0.4 = 2.2.
Vector3 Platform::SlotPoint() const {
    const Transform* t = _transform ? _transform.Get() : GetTransform();
    const Vector3 p = t->Position();
    // The top face of a one-unit-high mesh centred on its pivot.
    return {p.x, p.y + 0.5f * t->LocalScale().y, p.z};
}

namespace {
// Put on its slot before it is handed out: its trigger enters the physics world there.
template <class T>
T* TakeEdible(Vector3 at) {
    return PoolObjects::Get<T>(PoolPlacement::Under(ApplicationObserver::EatContainer())
                                   .At(at)
                                   .ScaledLocal(Vector3::One()));
}
}  // namespace

void Platform::SpawnEat() {
    const Vector3 at = SlotPoint();
    // The old edible goes first; otherwise its reference would be overwritten or stay beside the
    // new one.
    if (_appleChanger || _shit || _key || _crystal) DestroyEat();
    switch (_eat) {
        case Eat::None:
            break;
        case Eat::Apple:
            _appleChanger = TakeEdible<AppleChanger>(at);
            if (_appleChanger && BoosterController)
                _appleChanger->SubscribeToBoost(BoosterController);
            break;
        case Eat::Shit:
            _shit = TakeEdible<Shit>(at);
            break;
        case Eat::Key:
            _key = TakeEdible<Key>(at);
            break;
        case Eat::Crystal:
            _crystal = TakeEdible<Crystal>(at);
            break;
        default:
            break;  // not a slot value: the slot stays empty
    }
}

void Platform::DestroyEat() {
    if (AppleChanger* apple = _appleChanger.Get()) {
        // Dropped before the check below, so the slot counts as empty even while the apple is
        // still being eaten.
        _appleChanger.Reset();
        // Being eaten: it releases itself when its pick-up ends.
        if (apple->WaitDestroy) return;
        PoolObjects::Release(apple, true);
    }
    if (Shit* shit = _shit.Get()) {
        _shit.Reset();
        PoolObjects::Release(shit, true);
    }
    if (Key* key = _key.Get()) {
        _key.Reset();
        // Leaving early skips nothing: SpawnEat fills one reference at a time.
        if (key->WaitDestroy) return;
        PoolObjects::Release(key, true);
    }
    if (Crystal* crystal = _crystal.Get()) {
        _crystal.Reset();
        if (!crystal->IsWaitDestroy) PoolObjects::Release(crystal, true);
    }
}

void Platform::RestartEat() {
    DestroyEat();
    SpawnEat();
}

void Platform::ChangeBoosterController(const std::shared_ptr<::BoosterController>& booster) {
    // The holder leaves the old controller before it joins the new one.
    if (BoosterController) Unsubscribe();
    Subscribe(booster);
}

void Platform::Subscribe(const std::shared_ptr<::BoosterController>& booster) {
    if (!booster) return;
    if (_eat == Eat::Apple)
        if (AppleChanger* holder = _appleChanger.Get()) holder->SubscribeToBoost(booster);
    // Kept even when the slot holds no apple now: SpawnEat subscribes the next one from here.
    BoosterController = booster;
}

void Platform::Unsubscribe() {
    if (AppleChanger* holder = _appleChanger.Get()) holder->UnSubscribeToBoost();
}

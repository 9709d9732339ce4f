/*
 * Fills a holder with a pooled Apple or Crystal and exchanges the two when the subscribed booster
 * changes state. Destroy followed by Spawn is the common path for leaving the pool, for an
 * animated swap and for a change of booster. Spawn asks the booster at that very moment, and with
 * no booster it picks an apple. Returning to the pool stops the tweens and drops the subscription
 * before the shown object is released.
 */
#include "game/world/AppleChanger.h"

#include "engine/tween/Tweens.h"
#include "game/core/GameController.h"
#include "game/core/PoolObjects.h"
#include "game/walkers/BoosterController.h"
#include "game/world/Apple.h"
#include "game/world/Crystal.h"
#include "game/world/ParticleEffects.h"

HOPLANE_REGISTER_COMPONENT(AppleChanger)

using eng::Tweens;

namespace {
// Whether a (possibly expired) booster handle names booster itself.
bool SameOwner(const std::weak_ptr<BoosterController>& last,
               const std::shared_ptr<BoosterController>& booster) {
    // owner_before compares control blocks, so an expired handle can still be matched, where
    // lock() would only give null.
    return !last.owner_before(booster) && !booster.owner_before(last);
}
}  // namespace

void AppleChanger::ForgetBoosters() {
    _lastBooster.reset();
    _heardBooster = false;
}

Apple* AppleChanger::GetApple() const {
    return _apple.Get();
}

Crystal* AppleChanger::GetCrystal() const {
    return _crystal.Get();
}

void AppleChanger::Spawn(bool inPool) {
    (void)inPool;
    if (WaitDestroy) return;
    std::shared_ptr<BoosterController> booster = _roadBoosterController.lock();
    if (booster && booster->IsBoostEnable()) {
        if (Crystal* c = PoolObjects::Get<Crystal>(GetTransform(), Vector3::Zero())) {
            _crystal = c;
            c->AppleChanger = this;
        }
    } else if (Apple* a = PoolObjects::Get<Apple>(GetTransform(), Vector3::Zero())) {
        _apple = a;
        a->AppleChanger = this;
    }
}

void AppleChanger::Destroy(std::function<void()> onComplete) {
    // On an empty holder only onComplete runs. Clearing both refs afterwards keeps a later call
    // from releasing an object that may already serve another holder.
    if (Crystal* c = _crystal.Get()) PoolObjects::Release(c, true);
    if (Apple* a = _apple.Get()) PoolObjects::Release(a, true);
    _crystal.Reset();
    _apple.Reset();
    if (onComplete) onComplete();
}

// Ten holders, for example, add room for 20 tweens and 10 sequences.
void AppleChanger::ReserveSwaps(int holders) {
    // One swap: a sequence of two scale tweens.
    eng::Tweens::Reserve(eng::Tweens::TweenCapacitySetting() + 2 * holders,
                         eng::Tweens::SequenceCapacitySetting() + holders);
}

void AppleChanger::BoostEnableChanged(bool isEnable) {
    (void)isEnable;  // the booster's state when the holder is empty decides
    if (!GameController::IsGameStarted()) return;
    Transform* t = GetTransform();
    PoolObjects::Get<AppleChangedParticle>(nullptr, t->Position());
    StartScale = t->LocalScale();
    _swap.Kill();
    // The exchange happens at zero scale, 0.15 s in, and the holder has grown back at 0.3 s. Spawn
    // reads the booster then, so a boost that ended during the shrink gives an apple.
    _swap = Tweens::NewSequence()
                .Append(Tweens::Scale(t, Vector3::Zero(), kSwapTime))
                .AppendCallback([this] {
                    Destroy(nullptr);
                    Spawn(false);
                    if (Apple* a = _apple.Get()) a->GetTransform()->SetLocalScale(Vector3::One());
                    if (Crystal* c = _crystal.Get())
                        c->GetTransform()->SetLocalScale(Vector3::One());
                })
                .Append(Tweens::Scale(t, StartScale, kSwapTime));
    // The callback captures a plain this, so the sequence must be killed before the holder goes
    // away, as OnDestroy does.
    _swap.SetTarget(this);
}

void AppleChanger::SubscribeToBoost(const std::shared_ptr<BoosterController>& booster) {
    // A null booster therefore just unsubscribes. _lastBooster survives this call, which lets the
    // same booster come back without an exchange.
    UnSubscribeToBoost();
    if (!booster) return;
    // Another walker's booster (a respawn): a crystal shown for the old walker's boost
    // must not outlive it, nor an apple stay under a boost already running.
    const bool change = _heardBooster && !SameOwner(_lastBooster, booster);
    _roadBoosterController = booster;
    _lastBooster = booster;
    _heardBooster = true;
    _boostEnableChanged =
        booster->BoostEnableChanged.Listen(this, &AppleChanger::BoostEnableChanged);
    // A crystal with the boost off gives true != false and is exchanged; an apple with the boost
    // off gives false != false and stays.
    if (change && !WaitDestroy && (_crystal.Get() != nullptr) != booster->IsBoostEnable()) {
        Destroy(nullptr);
        Spawn(false);
        if (Apple* a = _apple.Get()) a->GetTransform()->SetLocalScale(Vector3::One());
        if (Crystal* c = _crystal.Get()) c->GetTransform()->SetLocalScale(Vector3::One());
    }
}

void AppleChanger::UnSubscribeToBoost() {
    _boostEnableChanged.Reset();
    _roadBoosterController.reset();
}

void AppleChanger::OnGetInPool() {
    GetGameObject()->SetActive(true);
    ForgetBoosters();
    Destroy(nullptr);
    InPool = false;
    // Must be cleared before Spawn, which does nothing while it is set.
    WaitDestroy = false;
    Spawn(false);
}

void AppleChanger::OnReturnToPool() {
    // The swap and a pending eat are keyed to the holder: none may reach its next user.
    _swap.Kill();
    Tweens::Kill(this);
    Tweens::Kill(GetTransform());
    WaitDestroy = false;
    UnSubscribeToBoost();
    ForgetBoosters();
    Destroy(nullptr);
    InPool = true;
    // A swap killed halfway may have left the holder shrunk.
    GetTransform()->SetLocalScale(Vector3::One());
    GetGameObject()->SetActive(false);
}

void AppleChanger::OnDestroy() {
    _swap.Kill();
    UnSubscribeToBoost();
}

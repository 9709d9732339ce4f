#pragma once
// The holder in an apple slot: shows an Apple, or a Crystal while the walker of its
// road is boosted, and swaps them with a shrink-and-grow at every boost change
// during a race.
#include <functional>
#include <memory>

#include "engine/tween/Tween.h"
#include "game/config/EngineTypes.h"
#include "game/core/PoolInterfaces.h"

class Apple;
class Crystal;
class BoosterController;

class AppleChanger final : public Component,
                           public IPoolable,
                           public IGetInPool,
                           public IReturnToPool {
public:
    const char* TypeName() const override { return "AppleChanger"; }
    static void Reflect(FieldList<AppleChanger>& f) { (void)f; }

    /// Being eaten: it gives itself back to the pool when its pick-up ends.
    bool WaitDestroy = false;
    /// Parked in the pool.
    bool InPool = false;
    /// Its local scale before a swap.
    Vector3 StartScale{1, 1, 1};

    static constexpr float kSwapTime = 0.15f;  // seconds, each half of a swap
    /// Room in the tween pools for `holders` swaps at once on top of the usual capacity:
    /// a boost change swaps every holder of its lane together, and lanes may boost at the
    /// same moment, so a level makes room for all of its holders as it is built.
    static void ReserveSwaps(int holders);

    /// Shows a crystal (its road's walker boosted) or an apple; nothing while being eaten.
    void Spawn(bool inPool);
    /// Gives the shown apple or crystal back to the pool, then onComplete.
    void Destroy(std::function<void()> onComplete);
    /// The road walker's boost changed: during a race, swap what is shown.
    void BoostEnableChanged(bool isEnable);
    /// Hears booster's boost changes (and forgets a previous booster).
    void SubscribeToBoost(const std::shared_ptr<BoosterController>& booster);
    void UnSubscribeToBoost();

    /// What it shows now (null when nothing).
    ::Apple* GetApple() const;
    ::Crystal* GetCrystal() const;

    void OnGetInPool() override;
    void OnReturnToPool() override;
    void OnDestroy() override;

private:
    void ForgetBoosters();

    Ref<::Apple> _apple;
    Ref<::Crystal> _crystal;
    std::weak_ptr<BoosterController> _roadBoosterController;
    Subscription _boostEnableChanged;  // on _roadBoosterController's event
    // The last booster heard since leaving the pool, kept past UnSubscribeToBoost so
    // that a subscription to another walker's booster is told apart from a renewal.
    std::weak_ptr<BoosterController> _lastBooster;
    bool _heardBooster = false;
    eng::Sequence _swap;
};

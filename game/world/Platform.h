#pragma once
// A platform of a road: where the two sneakers stand on it, the target the step
// controllers measure against, and one edible slot filled from the pool on the
// first frame and again at every level restart.
#include <memory>

#include "game/config/EngineTypes.h"
#include "game/core/PoolInterfaces.h"
#include "game/world/Eat.h"

class AppleChanger;
class Shit;
class Key;
class Crystal;
class BoosterController;

class Road;

class Platform : public Component, public IPoolable {
public:
    const char* TypeName() const override { return "Platform"; }
    static void Reflect(FieldList<Platform>& f);

    /// Reference point: the step controllers compare the sneakers' distances to it.
    Ref<Transform> _finishTarget;
    /// Where a left sneaker stands on this platform (position and rotation).
    Ref<Transform> LeftBoots;
    /// Where a right sneaker stands on this platform.
    Ref<Transform> RightBoots;

    /// The live edible of the slot; at most one is set.
    Ref<AppleChanger> _appleChanger;
    Ref<Shit> _shit;
    Ref<Key> _key;
    Ref<Crystal> _crystal;

    /// The booster of the walker on this platform's road, or none; kept when a walker leaves.
    std::shared_ptr<::BoosterController> BoosterController;
    /// A walker takes (booster) or leaves (none) this platform's road: the apple holder
    /// follows the new booster.
    void ChangeBoosterController(const std::shared_ptr<::BoosterController>& booster);

    /// What the slot holds.
    Eat GetEat() const { return _eat; }
    /// Whether this platform crumbles under a walker (its cracking burst is pooled ahead).
    virtual bool Crumbles() const { return false; }

    /// Fills the slot from the pool (releasing what it held).
    virtual void SpawnEat();
    /// Gives the slot's edible back to the pool; one being eaten is only forgotten.
    void DestroyEat();
    /// DestroyEat then SpawnEat: the level-restart handler.
    void RestartEat();
    /// The centre of the top face (world), where the edible sits.
    Vector3 SlotPoint() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// The platform fields, for the field list of any platform kind T.
    template <class T>
    static void ReflectPlatform(FieldList<T>& f) {
        f.template Field<Ref<Transform>>("_finishTarget", &T::_finishTarget)
            .template Field<Ref<Transform>>("LeftBoots", &T::LeftBoots)
            .template Field<Ref<Transform>>("RightBoots", &T::RightBoots)
            .template Field<Eat>("_eat", &T::_eat);
    }

protected:
    void Subscribe(const std::shared_ptr<::BoosterController>& booster);
    void Unsubscribe();

    Eat _eat = Eat::None;
    Ref<Transform> _transform;

private:
    friend class ::Road;
    Subscription _levelRestart;  // RestartEat, from creation to destruction
    // Where Road::IndexOf last found it (checked before it is trusted).
    mutable const ::Road* _indexRoad = nullptr;
    mutable int _indexInRoad = -1;
};

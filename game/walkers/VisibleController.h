#pragma once
// The shared edible animation: each physics step the pose of the three animation
// singletons is copied onto every edible out of the pool (one looping tween per kind
// drives the whole level). The copy walks four lists and allocates nothing.
#include <vector>

#include "game/core/EngineTypes.h"

class Apple;
class Shit;
class Crystal;
class Key;

class VisibleController {
public:
    /// Caches the main camera and hears the hub's physics step.
    static void Init();
    /// Copies the bounce scale and the two spins onto the registered edibles.
    static void MonoFixedUpdate(float dt);

    /// Registers an edible unless it is registered; the removers take it out if it is.
    static void AddedApple(Apple* apple);
    static void RemoveApple(Apple* apple);
    static void AddedShit(Shit* shit);
    static void RemoveShit(Shit* shit);
    static void AddCrystal(Crystal* crystal);
    static void RemoveCrystal(Crystal* crystal);
    static void AddedKey(Key* key);
    static void RemoveKey(Key* key);

    /// How many edibles of each kind are registered.
    static std::size_t ApplesCount() { return _apples.size(); }
    static std::size_t ShitsCount() { return _shits.size(); }
    static std::size_t CrystalsCount() { return _crystals.size(); }
    static std::size_t KeysCount() { return _keys.size(); }

    /// Forgets every edible (tests).
    static void Reset();

private:
    static inline std::vector<Ref<Apple>> _apples;
    static inline std::vector<Ref<Shit>> _shits;
    static inline std::vector<Ref<Crystal>> _crystals;
    static inline std::vector<Ref<Key>> _keys;
    static inline Ref<Transform> _mainCamera;
    static inline Vector3 _eatBounce{1, 1, 1};
    static inline Quaternion _crystalRotator = Quaternion::Identity();
    static inline Quaternion _keyRotator = Quaternion::Identity();
};

#pragma once
// What a sneaker's trigger volume meets, keyed by the other collider's tag (letter
// case ignored): a kill zone, the finish, an apple, a harmful edible, a crystal, a
// key or a portal. Only during a race, except leaving the finish.
#include <string_view>

#include "game/config/EngineTypes.h"
#include "game/world/Eat.h"

namespace eng {
class Collider;
}
class Sneaker;
class SneakersParent;
class Crystal;

class CollisionController {
public:
    static constexpr const char* FinishTag = "Finish";
    static constexpr const char* DeadTag = "Dead";
    static constexpr const char* AppleTag = "Apple";
    static constexpr const char* ShitTag = "Shit";
    static constexpr const char* MovementPlatformTag = "MovementPlatform";
    static constexpr const char* CrystalTag = "Crystal";
    static constexpr const char* KeyTag = "Key";
    static constexpr const char* KillerTag = "Killer";
    static constexpr const char* PortalTag = "Portal";
    /// The flattened local scale of an edible being eaten.
    static constexpr Vector3 ScaleEat{1.5f, 0.1f, 1.5f};

    static constexpr float kFlattenTime = 0.1f;  // seconds
    static constexpr float kHoldTime = 0.2f;     // seconds
    static constexpr float kShrinkTime = 0.2f;   // seconds

    /// A walker took an apple, a harmful edible or a key (the race statistics hear it).
    static inline Event<SneakersParent*, Eat> Picked;

    /// A sneaker's trigger volume entered / left other.
    static void BootsTriggerEntered(Sneaker* sneaker, eng::Collider& other);
    static void BootsTriggerLeft(Sneaker* sneaker, eng::Collider& other);

    static void DeadTriggerEnter(Sneaker* sneaker);
    static void FinishTriggerEnter(Sneaker* sneaker);
    static void AppleTriggerEnter(Sneaker* sneaker, eng::Collider& other);
    /// Parks the eating effects a race uses (at level load), so pickups make none mid-race.
    static void PrefillEffects();
    static void ShitTriggerEnter(Sneaker* sneaker, eng::Collider& other);
    static void CrystalTriggerEnter(eng::Collider& other);
    static void CrystalBonusLevelEnter(eng::Collider& other, Crystal* crystal);
    static void KeyTriggerEnter(Sneaker* sneaker, eng::Collider& other);
    static void PortalTriggerEnter(Sneaker* sneaker, eng::Collider& other);
    /// Ordinal comparison ignoring letter case.
    static bool IsTag(std::string_view tag, std::string_view checkTag);

    /// Drops the subscribers (tests).
    static void Reset() { Picked.Clear(); }
};

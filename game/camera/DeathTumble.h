#pragma once
// What a death looks like: the body of a walker that dies other than through a portal
// is knocked back out of the death burst and tumbles limp through the air, shrinking
// away before its respawn, instead of vanishing on the spot. Purely visual: a copy of
// the body model with no physics, flown along a fixed arc, so the race (its deaths,
// timings, flashes and positions) is untouched. A few copies are made once and reused,
// so a death allocates nothing.
#include <array>
#include <memory>
#include <vector>

#include "game/config/EngineTypes.h"

namespace eng {
class Material;
}
class SneakersParent;

class DeathTumble final : public Component {
public:
    const char* TypeName() const override { return "DeathTumble"; }
    static void Reflect(FieldList<DeathTumble>& f) { (void)f; }

    static constexpr int kSlots = 3;                  // deaths at once (a race has three walkers)
    static constexpr float kDuration = 0.8f;          // seconds; the respawn comes at 1 s
    static constexpr float kShrink = 0.25f;           // the last seconds of it, shrinking away
    static constexpr float kGravity = 16.0f;          // world units per second squared
    static constexpr Vector3 kKnock{-3.2f, 5.0f, 0};  // back along the lane and up
    static constexpr Vector3 kSpin{-260, 90, 620};    // degrees a second: a backward flip

    static constexpr float kFlop = 50.0f;  // degrees the head swings about the neck, at first

    /// A part of the head, limp on the neck: its rest pose in the model.
    struct Limp {
        Ref<Transform> part;
        Vector3 position{};
        Quaternion rotation{};
    };
    struct Slot {
        Ref<GameObject> body;  // a copy of the body model
        std::shared_ptr<eng::Material> paint;
        Vector3 neck{};          // where the head turns, in the model
        std::vector<Limp> head;  // the parts above the neck, found once
        Vector3 velocity{};
        Vector3 start{};
        Quaternion rotation{};
        Vector3 scale{1, 1, 1};
        float time = -1;  // < 0: free
    };

    /// The copies in use now (tests, looks).
    int Active() const;
    const Slot& At(int i) const { return _goose[static_cast<std::size_t>(i)]; }
    const Slot& BoyAt(int i) const { return _boy[static_cast<std::size_t>(i)]; }

    void Awake() override;
    void OnDestroy() override;

private:
    void WalkerDied(SneakersParent* walker);
    void MonoUpdate(float dt);
    void HideAll();
    static void Place(Slot& s);

    std::array<Slot, kSlots> _goose, _boy;
    Subscription _died, _monoUpdate, _gameStopped, _restart;
};

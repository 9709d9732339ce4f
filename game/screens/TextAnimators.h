#pragma once
// The endless swing of the 3D victory and defeat texts, from their resting rotation
// to a yaw of -200 and -160 degrees and back, whether or not they are shown.
#include "engine/tween/Tweens.h"
#include "game/config/EngineTypes.h"

namespace textswing {
constexpr Vector3 kFirst{-10, -200, 0};   // degrees, local
constexpr Vector3 kSecond{-10, -160, 0};  // degrees, local
constexpr float kHalfTime = 1.5f;         // seconds per leg
/// Starts the swing on t; it ends with owner.
eng::Sequence Start(Transform* t, Component* owner);
}  // namespace textswing

class VictoryTextAnimator final : public Component {
public:
    const char* TypeName() const override { return "VictoryTextAnimator"; }
    static void Reflect(FieldList<VictoryTextAnimator>&) {}
    void Awake() override { _swing = textswing::Start(GetTransform(), this); }
    void OnDestroy() override { _swing.Kill(); }

private:
    eng::Sequence _swing;
};

class DefeatTextAnimator final : public Component {
public:
    const char* TypeName() const override { return "DefeatTextAnimator"; }
    static void Reflect(FieldList<DefeatTextAnimator>&) {}
    void Awake() override { _swing = textswing::Start(GetTransform(), this); }
    void OnDestroy() override { _swing.Kill(); }

private:
    eng::Sequence _swing;
};

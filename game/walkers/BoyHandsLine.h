#pragma once
// Draws the boy's two arms as lines from the hands to the shoulders, every frame.
#include <array>

#include "engine/render/LineRenderer.h"
#include "game/config/EngineTypes.h"

class BoyHandsLine final : public Component {
public:
    const char* TypeName() const override { return "BoyHandsLine"; }
    static void Reflect(FieldList<BoyHandsLine>& f);

    std::array<Vector3, 2> LeftDots{};
    std::array<Vector3, 2> RightDots{};

    void MonoUpdate(float dt);

    void Awake() override;

private:
    Ref<Transform> _leftHand, _leftShowe, _rightHand, _rightShowe;
    Ref<eng::LineRenderer> _leftArmLine, _rightArmLine;
    Subscription _monoUpdate;  // from creation to destruction
};

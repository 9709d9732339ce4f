#pragma once
// A decoration that spins about its own z axis, one turn every _duration seconds.
#include "engine/tween/Tweens.h"
#include "game/config/EngineTypes.h"

class LightBackRotation final : public Component {
public:
    const char* TypeName() const override { return "LightBackRotation"; }
    static void Reflect(FieldList<LightBackRotation>& f) {
        f.Field("_duration", &LightBackRotation::_duration);
    }

    void Awake() override;
    void OnDestroy() override;

private:
    float _duration = 5.0f;  // seconds per turn
    eng::Tween _tween;
    Ref<Transform> _transform;
};

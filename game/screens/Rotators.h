#pragma once
// Endless spins of the previews about their local Y axis: a sneaker turns one way, a
// box the other, one turn per _duration.
#include "engine/tween/Tweens.h"
#include "game/config/EngineTypes.h"

namespace previewspin {
/// Spins t by degrees about its local Y axis per duration, without end.
eng::Tween Start(Transform* t, float degrees, float duration, Component* owner);
}  // namespace previewspin

class SneakerRotator final : public Component {
public:
    const char* TypeName() const override { return "SneakerRotator"; }
    static void Reflect(FieldList<SneakerRotator>& f) {
        f.Field("_duration", &SneakerRotator::_duration);
    }
    void Awake() override;
    void OnDestroy() override { _tween.Kill(); }

    float _duration = 2.0f;  // seconds per turn

private:
    eng::Tween _tween;
    Ref<Transform> _transform;
};

class BoxRotator final : public Component {
public:
    const char* TypeName() const override { return "BoxRotator"; }
    static void Reflect(FieldList<BoxRotator>& f) { f.Field("_duration", &BoxRotator::_duration); }
    void Awake() override;
    void OnDestroy() override { _tween.Kill(); }

    float _duration = 2.0f;  // seconds per turn

private:
    eng::Tween _tween;
    Ref<Transform> _transform;
};

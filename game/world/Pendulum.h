#pragma once
// A pendulum: rests, swings to the rotation of its far-pose marker and back, without
// end; a sneaker touching its trigger volume during a race dies at the end of the frame.
#include "engine/render/MeshRenderer.h"
#include "engine/tween/EaseCurve.h"
#include "engine/tween/Tween.h"
#include "game/core/EngineTypes.h"

class Pendulum final : public Component {
public:
    const char* TypeName() const override { return "Pendulum"; }
    static void Reflect(FieldList<Pendulum>& f);

    /// The running cycle (invalid while waiting the start offset).
    const eng::Sequence& MovementTween() const { return _movementTween; }
    /// The rest and far rotations (world Euler angles, degrees).
    Vector3 StartRotation() const { return _startRotation; }
    Vector3 FinishRotation() const { return _finishRotation; }

    /// A trigger volume of the pendulum was entered.
    void TriggerEnter(eng::Collider& other);
    /// Level restart: back to rest at once, then the start offset again.
    void LevelRestart();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(eng::Collider& other) override { TriggerEnter(other); }

private:
    Routine StartOffset();
    eng::Sequence BuildCycle();

    float _startOffset = 0.1f;  // seconds before the first cycle
    float _pause = 1.0f;        // seconds of rest at the start of each cycle
    float _duration = 1.0f;     // seconds of each swing
    eng::EaseCurve _easeFunction = eng::EaseCurve::Linear();
    Ref<Transform> _finishTransform;
    Ref<eng::MeshRenderer> _finishMesh;

    Vector3 _startRotation{};
    Vector3 _finishRotation{};
    eng::Sequence _movementTween;
    RoutineHandle _startRoutine;
    Subscription _levelRestart;
};

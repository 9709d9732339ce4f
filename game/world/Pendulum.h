#pragma once
// A pendulum: rests, swings to the rotation of its far-pose marker and back, without
// end; a sneaker touching its trigger volume during a race dies at the end of the frame.
#include "engine/render/MeshRenderer.h"
#include "engine/tween/EaseCurve.h"
#include "game/world/LoopingKiller.h"

class Pendulum final : public LoopingKiller {
public:
    const char* TypeName() const override { return "Pendulum"; }
    static void Reflect(FieldList<Pendulum>& f);

    /// The running cycle (invalid while waiting the start offset).
    const eng::Sequence& MovementTween() const { return _movementTween; }
    /// The far rotation (world Euler angles, degrees).
    Vector3 FinishRotation() const { return _finishRotation; }
    /// Seconds left of the rest it is in, swung back (0 while it swings; a whole rest
    /// while it waits its start offset).
    float SecondsAtRest() const;
    /// Seconds of a whole rest.
    float RestSeconds() const { return _pause; }

private:
    void Prepare() override;
    eng::Sequence BuildCycle() override;
    eng::Sequence& Cycle() override { return _movementTween; }
    void BackToRest() override;

    float _pause = 1.0f;     // seconds of rest at the start of each cycle
    float _duration = 1.0f;  // seconds of each swing
    eng::EaseCurve _easeFunction = eng::EaseCurve::Linear();
    Ref<Transform> _finishTransform;
    Ref<eng::MeshRenderer> _finishMesh;

    Vector3 _finishRotation{};
    eng::Sequence _movementTween;
};

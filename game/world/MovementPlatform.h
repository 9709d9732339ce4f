#pragma once
// A platform that shuttles between where it stands and a marker of its far position,
// pausing at each end, and carries the edible and the sneakers that stand on it.
#include "engine/tween/Tween.h"
#include "game/world/Platform.h"
#include "game/world/PlatformTrigger.h"

class MovementPlatform final : public Platform, public PlatformTriggerHandler {
public:
    const char* TypeName() const override { return "MovementPlatform"; }
    static void Reflect(FieldList<MovementPlatform>& f);

    /// Base slot, then the edible rides on the platform.
    void SpawnEat() override;
    /// Level restart: back at the start, waiting the start offset again.
    void LevelRestart();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    /// A sneaker's trigger entering during a race makes the sneaker a child of the platform.
    void BootsTriggerEnter(eng::Collider& other) override;
    void BootsTriggerExit(eng::Collider& other) override { (void)other; }

    Vector3 StartPosition() const { return _startPosition; }
    Vector3 FinishPosition() const { return _finishPosition; }
    bool IsCycling() const { return _movementTween.IsValid(); }

private:
    Routine StartMove();

    float _pause = 1.0f;              // seconds at each end
    float _duration = 1.0f;           // seconds of one way
    float _startOffset = 0.1f;        // seconds before the first move
    Ref<Transform> _finishTransform;  // marker of the far position; its meshes are hidden

    Vector3 _startPosition;
    Vector3 _finishPosition;
    eng::Sequence _movementTween;
    RoutineHandle _startRoutine;
    Subscription _restart;
};

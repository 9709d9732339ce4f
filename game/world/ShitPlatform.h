#pragma once
// A platform with a hatch: its two trap doors swing open while a small lift rises
// through it with the edible, then the lift sinks and the doors close, over and over.
#include "engine/tween/Tween.h"
#include "game/world/Platform.h"

class ShitPlatform final : public Platform {
public:
    const char* TypeName() const override { return "ShitPlatform"; }
    static void Reflect(FieldList<ShitPlatform>& f);

    /// The lift height of the open cycle (local y, world units under an unscaled platform).
    static constexpr float kLiftUp = 1.66f;

    /// A harmful edible or an apple holder on the lift.
    void SpawnEat() override;
    /// Level restart: doors shut, lift down, waiting the start offset again.
    void LevelRestart();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    Transform* Lift() const { return _eatPlatform.Get(); }
    bool IsCycling() const { return _sequence.IsValid(); }

private:
    Routine StartMove();

    Ref<Transform> _eatPlatform;  // the lift that carries the edible
    Ref<Transform> _leftDoor;
    Ref<Transform> _rightDoor;
    float _durationOpenDoor = 1.0f;      // seconds
    float _durationMovePlatform = 2.0f;  // seconds of one lift move
    float _startOffset = 0.1f;           // seconds before the first cycle
    float _pauseAfterAnimation = 2.0f;   // seconds open, and seconds shut

    eng::Sequence _sequence;
    Vector3 _eatPlatformStartLocalPosition;
    RoutineHandle _startRoutine;
    Subscription _restart;
};

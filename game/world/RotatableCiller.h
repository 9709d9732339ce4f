#pragma once
// A rotating killer: plays its designer list of turns and rests (a rest may end with
// the warning shake), without end; each loop starts again from the pose the cycle
// began in. Trigger volumes on its blades reach it through ChildTrigerEnterCiller.
#include <vector>

#include "engine/tween/Tween.h"
#include "game/core/EngineTypes.h"
#include "game/world/EasyDataRotation.h"
#include "game/world/ShakableObsticle.h"

class RotatableCiller final : public Component {
public:
    const char* TypeName() const override { return "RotatableCiller"; }
    static void Reflect(FieldList<RotatableCiller>& f);

    /// The running cycle (invalid while waiting the start offset).
    const eng::Sequence& Sequence() const { return _sequence; }
    /// The rest rotation (world Euler angles, degrees).
    Vector3 StartRotation() const { return _startRotation; }

    /// A trigger volume of the killer (or of a forwarding child) was entered.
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
    ShakableObsticle _shakableObsticle;
    std::vector<EasyDataRotation> _easyDataRotations;

    Vector3 _startRotation{};
    // Where the shake moves from: a restart in mid-shake puts the killer back there.
    Vector3 _restPosition{};
    eng::Sequence _sequence;
    RoutineHandle _startRoutine;
    Subscription _levelRestart;
};

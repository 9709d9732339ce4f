#pragma once
// One step of a rotating killer's cycle: a turn by Angle, or a rest that may end with
// the warning shake.
#include "engine/tween/EaseCurve.h"
#include "game/config/EngineTypes.h"

struct EasyDataRotation {
    Vector3 Angle{};                                  // degrees, added about the local axes
    float Duration = 0;                               // seconds
    eng::EaseCurve Curve = eng::EaseCurve::Linear();  // ease of a turn
    bool IsPause = false;                             // a rest, not a turn
    bool IsNeedShake = true;                          // a rest ends with the warning shake

    static void Reflect(FieldList<EasyDataRotation>& f) {
        f.Field("Angle", &EasyDataRotation::Angle)
            .Field("Duration", &EasyDataRotation::Duration)
            .Field("Curve", &EasyDataRotation::Curve)
            .Field("IsPause", &EasyDataRotation::IsPause)
            .Field("IsNeedShake", &EasyDataRotation::IsNeedShake);
    }
};

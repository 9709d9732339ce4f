#pragma once
// What a cannon hands its ball for one shot.
#include "engine/tween/EaseCurve.h"
#include "engine/tween/Tween.h"
#include "game/config/EngineTypes.h"

struct FireData {
    Vector3 StartPosition;  // world: the muzzle
    eng::TweenPath Path;    // type, world waypoints, subdivisions per segment
    float Duration = 1.0f;  // seconds of the flight
    eng::EaseCurve Easy;    // ease of the flight (empty: linear)
};

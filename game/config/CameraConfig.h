#pragma once
// A further set of camera values (asset configs/CameraConfig.json). The camera
// follower takes its motion from its own two profiles, not from here. A missing
// asset, or a field of the wrong kind, keeps the code default of that field.
#include "game/config/EngineTypes.h"

class CameraConfig {
public:
    /// The loaded asset (code defaults when it cannot be read).
    static const CameraConfig& Instance();

    /// World units.
    static float OffsetX() { return Instance()._offseX; }
    /// Smoothing rate, per second.
    static float Damping() { return Instance()._damping; }
    /// Height and depth of the camera, world units.
    static Vector2 CameraYZ() { return Instance()._cameraYZ; }
    /// Vertical field of view, degrees.
    static float FieldOfView() { return Instance()._fieldOfView; }
    /// Euler angles, degrees.
    static Vector3 Rotation() { return Instance()._rotation; }

    static void Reflect(FieldList<CameraConfig>& f);

private:
    float _offseX = 0.0f;
    float _damping = 1.0f;
    Vector3 _rotation{20, 10, 0};
    Vector2 _cameraYZ{11, -25};
    float _fieldOfView = 50.0f;
};

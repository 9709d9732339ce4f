#pragma once
// One camera profile of the follower: its offsets from the followed sneaker, its
// smoothing and the flight to the finish view.
#include "engine/tween/Ease.h"
#include "game/config/EngineTypes.h"

struct CameraData {
    eng::Ease EaseMoveToFinishPosition = eng::Ease::OutQuad;  // flight to the finish pose
    float DurationToMoveFinishPosition = 1.0f;                // seconds
    eng::Ease EaseRotation = eng::Ease::OutQuad;              // turn to the finish pose
    float DurationLockAt = 1.0f;                              // seconds
    float OffsetY = 0.0f;         // world units added to the target height
    float OffsetX = 0.0f;         // world units behind the sneaker, along its backward direction
    float OffsetZ = 0.0f;         // world units added to the target's z
    float Damping = 0.0f;         // position smoothing rate, per second
    float RotatableSpeed = 0.0f;  // rotation smoothing rate, per second
    Vector3 RotatableOffset{};    // degrees added to the look rotation's Euler angles
    float OffsetCustom = 0.0f;    // world units along the sneaker's right direction
    float FieldOfView = 51.0f;    // degrees

    static void Reflect(FieldList<CameraData>& f) {
        f.Field("DurationToMoveFinishPosition", &CameraData::DurationToMoveFinishPosition)
            .Field("DurationLockAt", &CameraData::DurationLockAt)
            .Field("OffsetY", &CameraData::OffsetY)
            .Field("OffsetX", &CameraData::OffsetX)
            .Field("OffsetZ", &CameraData::OffsetZ)
            .Field("Damping", &CameraData::Damping)
            .Field("RotatableSpeed", &CameraData::RotatableSpeed)
            .Field("RotatableOffset", &CameraData::RotatableOffset)
            .Field("OffsetCustom", &CameraData::OffsetCustom)
            .Field("FieldOfView", &CameraData::FieldOfView);
    }
};

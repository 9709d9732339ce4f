#pragma once
// Designer values for walking, boosting and the computer walkers (asset
// configs/MovementConfig.json). A missing asset, or a field of the wrong kind,
// keeps the code default of that field.
#include "game/config/EngineTypes.h"

class MovementConfig {
public:
    /// The loaded asset (code defaults when it cannot be read).
    static const MovementConfig& Instance();

    static Vector3 MoveDirection() { return Instance()._moveDirection; }
    static float Speed() { return Instance()._speed; }
    static float DownSpeed() { return Instance()._downSpeed; }
    /// Spring joint of each sneaker: distances in world units, strength and mass scales.
    static float MinDistance() { return Instance()._minDistance; }
    static float MaxDistance() { return Instance()._maxDistance; }
    static float Spring() { return Instance()._spring; }
    static float MassScale() { return Instance()._massScale; }
    static float ConnectMassScale() { return Instance()._connectMassScale; }
    /// Apples that start a boost.
    static int AppleToBoost() { return Instance()._appleToBoost; }
    /// Boost length, seconds.
    static int BoostDuration() { return Instance()._boostDuration; }
    /// Period of the computer walkers' tick, seconds.
    static float AITimeCall() { return Instance()._aITimeCall; }
    /// Per-tick chance (0..1) that a computer walker lets go, after level 1.
    static float AiMoveChanceBase() { return Instance()._aIMoveChanceBase; }
    /// The same chance on level 1.
    static float AIMoveChanceBaseLevelOne() { return Instance()._aIMoveChanceBaseLevelOne; }
    /// Added to the duration of a computer walker's steps and slides, seconds.
    static float AiSpeedSlowed() { return Instance()._aiSpeedSlowed; }
    static bool IsNeedSpawnApple() { return Instance()._isNeedSpawnApple; }
    /// Duration of one step, seconds.
    static float JumpAnimationTime() { return Instance()._jumpAnimationTime; }
    /// Duration of the drop at the end of a press, seconds.
    static float ForceDownAnimationTime() { return Instance()._forceDownAnimationTime; }
    /// Duration of the slide that pairs the sneakers at a boost start, seconds.
    static float BoostEnableAnimationTime() { return Instance()._boostEnableAnimationTime; }

    static void Reflect(FieldList<MovementConfig>& f);

private:
    Vector3 _moveDirection{0.4f, 0.6f, 0.0f};
    float _speed = 17.0f;
    float _downSpeed = 25.0f;
    float _minDistance = 0.0f;
    float _maxDistance = 3.0f;
    float _spring = 3.0f;
    float _massScale = 1.0f;
    float _connectMassScale = 1.0f;
    int _appleToBoost = 10;
    int _boostDuration = 10;
    float _aITimeCall = 0.01f;
    float _aIMoveChanceBase = 0.01f;
    float _aIMoveChanceBaseLevelOne = 0.05f;
    float _aiSpeedSlowed = 0.05f;
    bool _isNeedSpawnApple = false;
    float _jumpAnimationTime = 0.3f;
    float _forceDownAnimationTime = 0.1f;
    float _boostEnableAnimationTime = 0.1f;
};

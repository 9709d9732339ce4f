#include "game/config/MovementConfig.h"

const MovementConfig& MovementConfig::Instance() {
    return Assets::Load<MovementConfig>("MovementConfig");
}

void MovementConfig::Reflect(FieldList<MovementConfig>& f) {
    f.Field("_moveDirection", &MovementConfig::_moveDirection)
        .Field("_speed", &MovementConfig::_speed)
        .Field("_downSpeed", &MovementConfig::_downSpeed)
        .Field("_minDistance", &MovementConfig::_minDistance)
        .Field("_maxDistance", &MovementConfig::_maxDistance)
        .Field("_spring", &MovementConfig::_spring)
        .Field("_massScale", &MovementConfig::_massScale)
        .Field("_connectMassScale", &MovementConfig::_connectMassScale)
        .Field("_appleToBoost", &MovementConfig::_appleToBoost)
        .Field("_boostDuration", &MovementConfig::_boostDuration)
        .Field("_aITimeCall", &MovementConfig::_aITimeCall)
        .Field("_aIMoveChanceBase", &MovementConfig::_aIMoveChanceBase)
        .Field("_aIMoveChanceBaseLevelOne", &MovementConfig::_aIMoveChanceBaseLevelOne)
        .Field("_aiSpeedSlowed", &MovementConfig::_aiSpeedSlowed)
        .Field("_isNeedSpawnApple", &MovementConfig::_isNeedSpawnApple)
        .Field("_jumpAnimationTime", &MovementConfig::_jumpAnimationTime)
        .Field("_forceDownAnimationTime", &MovementConfig::_forceDownAnimationTime)
        .Field("_boostEnableAnimationTime", &MovementConfig::_boostEnableAnimationTime);
}

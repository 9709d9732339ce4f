/*
 * Loads the walking, boost and computer-walker tuning values and binds each asset key to a private
 * member. The checks below guard most numbers one value at a time, so a refused field leaves the
 * others as they were read. The static getters in the header all read through Instance(), so
 * callers hold no copy of their own.
 */
#include "game/config/MovementConfig.h"

const MovementConfig& MovementConfig::Instance() {
    return Assets::Load<MovementConfig>("MovementConfig");
}

namespace {
// What the walk can work with; a value outside is refused at load and the default kept.
bool NotNegative(const float& v) {
    return v >= 0;
}
// Unlike NotNegative, zero is refused. Among others this guards _aITimeCall, the wait between two
// computer-walker ticks.
bool Positive(const float& v) {
    return v > 0;
}
// Both ends pass. The chance is rolled per tick, so it is tied to _aITimeCall: at the defaults,
// 0.01 s asks for 100 ticks a second, and a chance of 0.01 then averages about one release a
// second.
bool Chance(const float& v) {
    return v >= 0 && v <= 1;
}
// Apples to a boost: a lane holds tens of them, so beyond a hundred no boost ever comes.
bool AppleCount(const int& v) {
    return v >= 1 && v <= 100;
}
bool NotNegativeInt(const int& v) {
    return v >= 0;
}
}  // namespace

void MovementConfig::Reflect(FieldList<MovementConfig>& f) {
    // The direction has no check, so any readable vector is taken.
    f.Field("_moveDirection", &MovementConfig::_moveDirection)
        .Field("_speed", &MovementConfig::_speed, NotNegative, "at least 0")
        .Field("_downSpeed", &MovementConfig::_downSpeed, NotNegative, "at least 0")
        .Field("_minDistance", &MovementConfig::_minDistance, NotNegative, "at least 0")
        .Field("_maxDistance", &MovementConfig::_maxDistance, NotNegative, "at least 0")
        .Field("_spring", &MovementConfig::_spring, NotNegative, "at least 0")
        .Field("_massScale", &MovementConfig::_massScale, Positive, "above 0")
        .Field("_connectMassScale", &MovementConfig::_connectMassScale, Positive, "above 0")
        .Field("_appleToBoost", &MovementConfig::_appleToBoost, AppleCount, "within 1..100")
        .Field("_boostDuration", &MovementConfig::_boostDuration, NotNegativeInt, "at least 0")
        .Field("_aITimeCall", &MovementConfig::_aITimeCall, Positive, "above 0 s")
        .Field("_aIMoveChanceBase", &MovementConfig::_aIMoveChanceBase, Chance, "within 0..1")
        .Field("_aIMoveChanceBaseLevelOne", &MovementConfig::_aIMoveChanceBaseLevelOne, Chance,
               "within 0..1")
        .Field("_aiSpeedSlowed", &MovementConfig::_aiSpeedSlowed, NotNegative, "at least 0 s")
        .Field("_isNeedSpawnApple", &MovementConfig::_isNeedSpawnApple)
        .Field("_jumpAnimationTime", &MovementConfig::_jumpAnimationTime, NotNegative,
               "at least 0 s")
        .Field("_forceDownAnimationTime", &MovementConfig::_forceDownAnimationTime, NotNegative,
               "at least 0 s")
        .Field("_boostEnableAnimationTime", &MovementConfig::_boostEnableAnimationTime, NotNegative,
               "at least 0 s");
}

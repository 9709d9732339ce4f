/*
 * Turns race events into tweens on this object's local position. Each handler picks one row of
 * tuning values and passes it to Shake or Punch, and both store the tween in the single
 * _activeTween. KillActive runs before a new jolt and puts the object back at _restPosition, so
 * displacements never add up. Awake records that position and checks the rows before it
 * subscribes, so handlers work with checked values. A row with duration 0 is silent.
 */
#include "game/camera/CameraShaker.h"

#include <cmath>

#include "engine/tween/Tweens.h"
#include "game/core/GameController.h"
#include "game/walkers/BoosterController.h"
#include "game/walkers/FinishController.h"
#include "game/walkers/SneakerMover.h"
#include "game/walkers/SneakersParent.h"

HOPLANE_REGISTER_COMPONENT(CameraShaker)

using eng::Tweens;

void CameraShaker::Reflect(FieldList<CameraShaker>& f) {
    f.Field("_durationDead", &CameraShaker::_durationDead)
        .Field("_strenghtDead", &CameraShaker::_strenghtDead)
        .Field("_vibroDead", &CameraShaker::_vibroDead)
        .Field("_randomnesDead", &CameraShaker::_randomnesDead)
        .Field("_snappingDead", &CameraShaker::_snappingDead)
        .Field("_fadeOutDead", &CameraShaker::_fadeOutDead)
        .Field("_durationBoost", &CameraShaker::_durationBoost)
        .Field("_strenghtBoost", &CameraShaker::_strenghtBoost)
        .Field("_vibroBoost", &CameraShaker::_vibroBoost)
        .Field("_randomnesBoost", &CameraShaker::_randomnesBoost)
        .Field("_snappingBoost", &CameraShaker::_snappingBoost)
        .Field("_fadeOutBoost", &CameraShaker::_fadeOutBoost)
        .Field("_durationStep", &CameraShaker::_durationStep)
        .Field("_strenghtStep", &CameraShaker::_strenghtStep)
        .Field("_vibroStep", &CameraShaker::_vibroStep)
        .Field("_elasticityStep", &CameraShaker::_elasticityStep)
        .Field("_durationStepBoost", &CameraShaker::_durationStepBoost)
        .Field("_strenghtStepBoost", &CameraShaker::_strenghtStepBoost)
        .Field("_vibroStepBoost", &CameraShaker::_vibroStepBoost)
        .Field("_elasticityStepBoost", &CameraShaker::_elasticityStepBoost)
        .Field("_durationFinish", &CameraShaker::_durationFinish)
        .Field("_strenghtFinish", &CameraShaker::_strenghtFinish)
        .Field("_vibroFinish", &CameraShaker::_vibroFinish)
        .Field("_randomnesFinish", &CameraShaker::_randomnesFinish)
        .Field("_snappingFinish", &CameraShaker::_snappingFinish)
        .Field("_fadeOutFinish", &CameraShaker::_fadeOutFinish)
        .Field("_durationPlayedDead", &CameraShaker::_durationPlayedDead)
        .Field("_strenghtPlayeDead", &CameraShaker::_strenghtPlayeDead)
        .Field("_vibroPlayeDead", &CameraShaker::_vibroPlayeDead)
        .Field("_randomnesPlayeDead", &CameraShaker::_randomnesPlayeDead)
        .Field("_snappingPlayeDead", &CameraShaker::_snappingPlayeDead)
        .Field("_fadeOutPlayeDead", &CameraShaker::_fadeOutPlayeDead);
}

void CameraShaker::Awake() {
    _transform = GetTransform();
    // Has to be read before the first jolt: KillActive writes this value back, so a displaced
    // reading would become the permanent resting place.
    _restPosition = _transform->LocalPosition();
    CheckRows();
    _playerDead = GameController::PlayerDead.Listen(this, &CameraShaker::PlayerDead);
    _globalBoostEnable =
        BoosterController::GlobalBoostEnable.Listen(this, &CameraShaker::GlobalBoostEnable);
    _step = SneakerMover::Step.Listen(this, &CameraShaker::Step);
    _gameFinished = FinishController::GameFinished.Listen(this, &CameraShaker::GameFinished);
    _playerDeadShake = GameController::PlayerDeadShake.Listen(this, &CameraShaker::PlayerDeadShake);
}

void CameraShaker::OnDestroy() {
    // The rest position is not restored here, as the object is going away; the kill only stops the
    // tween from driving its transform.
    _activeTween.Kill();
}

namespace {

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A row the tween engine cannot play sensibly is switched off (duration 0), once, here.
void CheckRow(const char* owner, const char* row, float& duration, const Vector3& strength,
              int& vibrato, float shape) {
    // `shape` is the randomness of a shake or the elasticity of a punch. It only has to be finite,
    // so a value outside its usual range still passes. The isfinite tests catch NaN and infinity,
    // and a duration of 0 is valid and logs nothing.
    if (std::isfinite(duration) && duration >= 0 && Finite(strength) && vibrato >= 0 &&
        std::isfinite(shape))
        return;
    Log::Error(std::string("CameraShaker (") + owner + "): bad values of the " + row +
               " shake, it is switched off");
    // Both are references to the component's own fields, so the row stays off from here on. A row
    // with duration 0.3 and vibrato -1 ends up as 0 and 0, and Shake or Punch then returns at its
    // duration test.
    duration = 0;
    vibrato = 0;
}

}  // namespace

// The row name appears only in the log message. The snapping and fade-out flags are left out,
// since a bool has no bad value to test for.
void CameraShaker::CheckRows() {
    const char* name = GetGameObject()->Name().c_str();
    CheckRow(name, "dead", _durationDead, _strenghtDead, _vibroDead, _randomnesDead);
    CheckRow(name, "boost", _durationBoost, _strenghtBoost, _vibroBoost, _randomnesBoost);
    CheckRow(name, "step", _durationStep, _strenghtStep, _vibroStep, _elasticityStep);
    CheckRow(name, "step under boost", _durationStepBoost, _strenghtStepBoost, _vibroStepBoost,
             _elasticityStepBoost);
    CheckRow(name, "finish", _durationFinish, _strenghtFinish, _vibroFinish, _randomnesFinish);
    CheckRow(name, "player dead", _durationPlayedDead, _strenghtPlayeDead, _vibroPlayeDead,
             _randomnesPlayeDead);
}

// Order matters: the tween is killed first, so it cannot write the position again after the reset.
// Clearing the handle makes ActiveTween() read as invalid until another jolt starts.
void CameraShaker::KillActive() {
    _activeTween.Kill();
    _activeTween = {};
    // A jolt cut short leaves the camera displaced; the next one would start from there
    // and the camera would drift away from its place under the follower.
    if (Transform* t = _transform.Get()) t->SetLocalPosition(_restPosition);
}

void CameraShaker::Shake(float duration, Vector3 strength, int vibrato, float randomness,
                         bool snapping, bool fadeOut) {
    // Comes before the duration test on purpose of effect: an event whose row is switched off
    // still ends the running jolt and recentres the camera.
    KillActive();
    if (duration <= 0) return;
    _activeTween = Tweens::ShakePosition(_transform, duration, strength, vibrato, randomness,
                                         snapping, fadeOut);
}

// Unlike Shake, this does not stop the running jolt itself. The caller must call KillActive first,
// as Step does, or the old tween would lose its handle and go on moving the same transform.
void CameraShaker::Punch(float duration, Vector3 strength, int vibrato, float elasticity) {
    if (duration <= 0) return;
    _activeTween = Tweens::PunchPosition(_transform, strength, duration, vibrato, elasticity);
}

void CameraShaker::PlayerDead() {
    Shake(_durationDead, _strenghtDead, _vibroDead, _randomnesDead, _snappingDead, _fadeOutDead);
}

void CameraShaker::GlobalBoostEnable(bool isEnable) {
    // Switching off leaves a running jolt alone; it plays on to its end or until another event
    // cuts it.
    if (!isEnable) return;
    Shake(_durationBoost, _strenghtBoost, _vibroBoost, _randomnesBoost, _snappingBoost,
          _fadeOutBoost);
}

// The running jolt is cut before the walker is looked up, so a step ends it even when no punch
// follows. A boost shake of 0.5 seconds with a step landing at 0.2 therefore stops at 0.2.
void CameraShaker::Step() {
    KillActive();
    const auto& players = GameController::PlayerSneakerParents();
    if (players.empty()) return;
    const SneakersParent* walker = players.front().Get();
    if (!walker) return;
    // The row depends on the first player walker's booster at the moment of landing. A walker
    // without a booster gets the plain row.
    const BoosterController* booster = walker->MyBoosterController.get();
    if (booster && booster->IsBoostEnable())
        Punch(_durationStepBoost, _strenghtStepBoost, _vibroStepBoost, _elasticityStepBoost);
    else
        Punch(_durationStep, _strenghtStep, _vibroStep, _elasticityStep);
}

// The shake is the same for any walker, so the argument is not used.
void CameraShaker::GameFinished(SneakersParent* walker) {
    (void)walker;
    Shake(_durationFinish, _strenghtFinish, _vibroFinish, _randomnesFinish, _snappingFinish,
          _fadeOutFinish);
}

// Uses a row of its own, separate from the one PlayerDead plays. If both events are raised, the
// later one replaces the earlier shake, as Shake keeps only one.
void CameraShaker::PlayerDeadShake() {
    Shake(_durationPlayedDead, _strenghtPlayeDead, _vibroPlayeDead, _randomnesPlayeDead,
          _snappingPlayeDead, _fadeOutPlayeDead);
}

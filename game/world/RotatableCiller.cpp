/*
 * Plays a designer list of turns, rests and shakes as one endless sequence, and kills sneakers
 * that enter its trigger. Awake checks the designer values and records the rest pose, Start
 * launches a routine that waits the offset, and that routine builds the sequence. A level restart
 * drops the sequence, restores the pose and begins the same wait again.
 */
#include "game/world/RotatableCiller.h"

#include <string>

#include "engine/tween/Tweens.h"
#include "game/core/LevelGenerator.h"
#include "game/walkers/Sneaker.h"
#include "game/world/ObsticleRules.h"

HOPLANE_REGISTER_COMPONENT(RotatableCiller)

using eng::Tweens;

void RotatableCiller::Reflect(FieldList<RotatableCiller>& f) {
    f.Field("_startOffset", &RotatableCiller::_startOffset)
        .Field("_shakableObsticle", &RotatableCiller::_shakableObsticle)
        .Field("_easyDataRotations", &RotatableCiller::_easyDataRotations);
}

void RotatableCiller::Awake() {
    ObsticleRules::CheckTime(*this, "_startOffset", _startOffset, 0.1f);
    _shakableObsticle.Check(*this);
    if (_easyDataRotations.size() > ObsticleRules::kMaxSteps) {
        Log::Error(std::string("RotatableCiller ") + ObsticleRules::NodePath(*GetGameObject()) +
                   ": _easyDataRotations holds " + std::to_string(_easyDataRotations.size()) +
                   " steps, more than " + std::to_string(ObsticleRules::kMaxSteps) +
                   "; the first ones kept");
        _easyDataRotations.resize(ObsticleRules::kMaxSteps);
    }
    for (std::size_t i = 0; i < _easyDataRotations.size(); ++i) {
        EasyDataRotation& step = _easyDataRotations[i];
        // Names the step in the error line: for the second step's angle it reads
        // _easyDataRotations[1].Angle.
        const std::string at = "_easyDataRotations[" + std::to_string(i) + "]";
        ObsticleRules::CheckTime(*this, (at + ".Duration").c_str(), step.Duration, 0.0f);
        ObsticleRules::CheckVector(*this, (at + ".Angle").c_str(), step.Angle, Vector3{});
    }
    Transform* t = GetTransform();
    // World angles but a local position: LevelRestart writes each back with the matching setter,
    // so change them in pairs.
    _startRotation = t->EulerAngles();
    _restPosition = t->LocalPosition();
    _levelRestart = LevelGenerator::LevelRestart.Listen(this, &RotatableCiller::LevelRestart);
}

void RotatableCiller::Start() {
    _startRoutine = StartRoutine(StartOffset());
}

void RotatableCiller::OnDestroy() {
    // The cycle loops without end, so it has to be killed with its owner.
    _sequence.Kill();
    _levelRestart.Reset();
}

Routine RotatableCiller::StartOffset() {
    co_await WaitSeconds{_startOffset};
    _sequence = BuildCycle();
}

eng::Sequence RotatableCiller::BuildCycle() {
    Transform* t = GetTransform();
    eng::Sequence s = Tweens::NewSequence();
    for (const EasyDataRotation& step : _easyDataRotations) {
        if (!step.IsPause) {
            s.Append(
                Tweens::LocalRotate(t, step.Angle, step.Duration, eng::RotateMode::LocalAxisAdd)
                    .SetEase(step.Curve));
        } else if (step.IsNeedShake) {
            // The shake is the tail of the rest: a pause of 1 s with a shake of 0.25 s waits 0.75
            // s, then shakes, and the step still takes 1 s.
            const float d = step.Duration - _shakableObsticle.ShakeDuration;
            // Too short a rest for its shake: said, and the step left out.
            if (d <= 0) {
                ObsticleRules::LogShortPause(*GetGameObject());
                continue;
            }
            s.AppendInterval(d);
            _shakableObsticle.AddShakeToSequence(s, t);
        } else {
            s.AppendInterval(step.Duration);
        }
    }
    return s.SetLoops(-1, eng::LoopType::Restart).SetTarget(this);
}

void RotatableCiller::TriggerEnter(eng::Collider& other) {
    Sneaker* sneaker = ObsticleRules::EnteringSneaker(other);
    if (!sneaker) return;
    ObsticleRules::Loosen(sneaker);
    StartRoutine(ObsticleRules::KillAtEndOfFrame(Ref<Sneaker>(sneaker)));
}

void RotatableCiller::LevelRestart() {
    // Killed before the pose is written, or the running cycle could move the killer again.
    _sequence.Kill();
    Transform* t = GetTransform();
    t->SetLocalPosition(_restPosition);
    t->SetEulerAngles(_startRotation);
    // The start routine and any kill still waiting for the end of the frame: the walkers
    // it was meant for are gone.
    StopAllRoutines();
    // Must come after StopAllRoutines, which would otherwise stop this new wait too.
    _startRoutine = StartRoutine(StartOffset());
}

/*
 * Checks the designer's step list, turns it into one endless tween sequence, and answers how long
 * the killer will still lie at rest. Prepare repairs the values and records the rest position,
 * BuildCycle lays the steps out in order, and BackToRest restores the pose. The two timing queries
 * walk the same list rather than ask the sequence which step is playing, so the step lengths they
 * use must match what BuildCycle appends.
 */
#include "game/world/RotatableCiller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/tween/Tweens.h"
#include "game/world/ObsticleRules.h"

HOPLANE_REGISTER_COMPONENT(RotatableCiller)

using eng::Tweens;

void RotatableCiller::Reflect(FieldList<RotatableCiller>& f) {
    ReflectStartOffset(f);
    f.Field("_shakableObsticle", &RotatableCiller::_shakableObsticle)
        .Field("_easyDataRotations", &RotatableCiller::_easyDataRotations);
}

void RotatableCiller::Prepare() {
    _shakableObsticle.Check(*this);
    // The list is cut before the loop below, so the dropped steps are neither checked nor played.
    if (_easyDataRotations.size() > ObsticleRules::kMaxSteps) {
        Log::Error(std::string("RotatableCiller ") + ObsticleRules::NodePath(*GetGameObject()) +
                   ": _easyDataRotations holds " + std::to_string(_easyDataRotations.size()) +
                   " steps, more than " + std::to_string(ObsticleRules::kMaxSteps) +
                   "; the first ones kept");
        _easyDataRotations.resize(ObsticleRules::kMaxSteps);
    }
    for (std::size_t i = 0; i < _easyDataRotations.size(); ++i) {
        EasyDataRotation& step = _easyDataRotations[i];
        const std::string at = "_easyDataRotations[" + std::to_string(i) + "]";
        ObsticleRules::CheckTime(*this, (at + ".Duration").c_str(), step.Duration, 0.0f);
        ObsticleRules::CheckVector(*this, (at + ".Angle").c_str(), step.Angle, Vector3{});
    }
    _restPosition = GetTransform()->LocalPosition();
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
            // The shake is taken out of the rest, not added to it: a rest of 1 s with a shake of
            // 0.25 s gives 0.75 s still and 0.25 s shaking, so the step keeps its Duration.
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

// Gives the time a step takes up in the cycle. The comparison with ShakeDuration has to agree with
// the skip in BuildCycle, or SecondsAtRest drifts from the running sequence.
float RotatableCiller::StepSeconds(const EasyDataRotation& step) const {
    // As the cycle plays it: a rest too short for its shake is left out.
    return step.IsPause && step.IsNeedShake && step.Duration <= _shakableObsticle.ShakeDuration
               ? 0.0f
               : step.Duration;
}

float RotatableCiller::RestSeconds() const {
    float turned = 0, longest = 0;
    for (const EasyDataRotation& step : _easyDataRotations) {
        // The turns so far are summed about y and compared with the nearest multiple of 180,
        // within one degree: after 90 + 90 the remainder is 0 and the rest counts, after a single
        // 90 it does not.
        if (step.IsPause && std::fabs(std::remainder(turned, 180.0f)) < 1.0f)
            longest = std::max(longest, StepSeconds(step));
        if (!step.IsPause) turned += step.Angle.y;
    }
    return longest;
}

float RotatableCiller::SecondsAtRest() const {
    auto length = [this](const EasyDataRotation& step) { return StepSeconds(step); };
    float first = 0;  // a rest before the cycle starts: the first step's, if a rest
    if (!_easyDataRotations.empty() && _easyDataRotations.front().IsPause)
        first = length(_easyDataRotations.front());
    if (!_sequence.IsValid()) return first;
    const float cycle = _sequence.Duration();
    // An empty list or steps of zero length give no cycle to divide by; the negated test also
    // catches a NaN.
    if (!(cycle > 0)) return 0.0f;
    // Folds the elapsed time into one loop, then the walk below subtracts step lengths until t
    // falls inside a step. With a 2 s rest followed by a 1 s turn, t = 1.5 leaves 0.5 s of rest,
    // and t = 2.5 lands in the turn and gives 0.
    float t = std::fmod(_sequence.Elapsed(), cycle), turned = 0;
    for (const EasyDataRotation& step : _easyDataRotations) {
        const float d = length(step);
        if (t < d) {
            const bool asAtRest = std::fabs(std::remainder(turned, 180.0f)) < 1.0f;
            return step.IsPause && asAtRest ? d - t : 0.0f;
        }
        t -= d;
        if (!step.IsPause) turned += step.Angle.y;
    }
    return 0.0f;
}

void RotatableCiller::BackToRest() {
    Transform* t = GetTransform();
    t->SetLocalPosition(_restPosition);
    t->SetEulerAngles(_startRotation);
}

/*
 * Builds the warning shake as a tween, and can append it to a caller's sequence together with an
 * event that announces it at the shaken transform's position.
 */
#include "game/world/ShakableObsticle.h"

#include "engine/tween/Tweens.h"
#include "game/core/FeedbackEvents.h"
#include "game/world/ObsticleRules.h"

void ShakableObsticle::Reflect(FieldList<ShakableObsticle>& f) {
    f.Field("ShakeDuration", &ShakableObsticle::ShakeDuration)
        .Field("StrenghtShake", &ShakableObsticle::StrenghtShake);
}

eng::Tween ShakableObsticle::GetTween(Transform* t, eng::TweenCallback action) const {
    eng::Tween shake = eng::Tweens::ShakePosition(Ref<Transform>(t), ShakeDuration, StrenghtShake,
                                                  10, 90, false, true);
    // The callback is attached only when one was given, since the default argument is an empty
    // one.
    if (action) shake.OnComplete(std::move(action));
    return shake;
}

eng::Sequence ShakableObsticle::AddShakeToSequence(eng::Sequence sequence, Transform* t,
                                                   eng::TweenCallback action) const {
    // The warning is heard as the shake begins (a callback takes no time in the sequence).
    const Ref<Transform> shaken(t);
    // The callback runs long after this call, so it holds a Ref and looks the transform up again;
    // if that is gone by then, no event is raised.
    sequence.AppendCallback([shaken] {
        if (const Transform* s = shaken.Get()) FeedbackEvents::ObstacleShook.Raise(s->Position());
    });
    return sequence.Append(GetTween(t, std::move(action)));
}

void ShakableObsticle::Check(const Component& owner) {
    // A fresh record supplies the fallback values, so the defaults live in the member initialisers
    // alone.
    const ShakableObsticle defaults;
    ObsticleRules::CheckTime(owner, "_shakableObsticle.ShakeDuration", ShakeDuration,
                             defaults.ShakeDuration);
    ObsticleRules::CheckVector(owner, "_shakableObsticle.StrenghtShake", StrenghtShake,
                               defaults.StrenghtShake);
}

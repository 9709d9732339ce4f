/*
 * Builds the warning shake for one transform, alone or at the end of a caller's sequence, and
 * checks the designer values behind it.
 */
#include "game/world/ShakableObsticle.h"

#include "engine/tween/Tweens.h"
#include "game/world/ObsticleRules.h"

void ShakableObsticle::Reflect(FieldList<ShakableObsticle>& f) {
    f.Field("ShakeDuration", &ShakableObsticle::ShakeDuration)
        .Field("StrenghtShake", &ShakableObsticle::StrenghtShake);
}

eng::Tween ShakableObsticle::GetTween(Transform* t, eng::TweenCallback action) const {
    eng::Tween shake = eng::Tweens::ShakePosition(Ref<Transform>(t), ShakeDuration, StrenghtShake,
                                                  10, 90, false, true);
    if (action) shake.OnComplete(std::move(action));
    return shake;
}

eng::Sequence ShakableObsticle::AddShakeToSequence(eng::Sequence sequence, Transform* t,
                                                   eng::TweenCallback action) const {
    // The obstacles ignore the returned sequence and go on with their own, which relies on the
    // copy being a handle to the same sequence.
    return sequence.Append(GetTween(t, std::move(action)));
}

void ShakableObsticle::Check(const Component& owner) {
    // A default-built record supplies the fallbacks, so they follow the initialisers in the
    // header.
    const ShakableObsticle defaults;
    ObsticleRules::CheckTime(owner, "_shakableObsticle.ShakeDuration", ShakeDuration,
                             defaults.ShakeDuration);
    ObsticleRules::CheckVector(owner, "_shakableObsticle.StrenghtShake", StrenghtShake,
                               defaults.StrenghtShake);
}

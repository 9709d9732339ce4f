/*
 * Plays a burst in which a set of objects flies out from its rest layout, changes scale, pauses
 * and then scales to one. Awake records the rest layout, OnGetInPool restores it and starts the
 * burst, and OnDestroy stops what is still running. The per-apple vectors share one index.
 */
#include "game/camera/AppleCrashEffect.h"

HOPLANE_REGISTER_COMPONENT(AppleCrashEffect)

using eng::Ease;
using eng::Tweens;

void AppleCrashEffect::Awake() {
    for (const Ref<GameObject>& apple : apples) {
        // A missing apple keeps an empty slot, so indices stay aligned.
        Transform* t = apple ? apple->GetTransform() : nullptr;
        _applesTransforms.emplace_back(t);
        _applesStartPositions.push_back(t ? t->LocalPosition() : Vector3{});
    }
    // The first apple's scale stands for all of them on replay.
    if (!_applesTransforms.empty() && _applesTransforms[0])
        _effectStartScale = _applesTransforms[0]->LocalScale();
    _sequences.resize(_applesTransforms.size());
    _scaleBacks.resize(_applesTransforms.size());
}

void AppleCrashEffect::OnGetInPool() {
    // A replay starts from rest: the previous burst's tweens would fight the new ones.
    KillTweens();
    for (std::size_t i = 0; i < _applesTransforms.size(); ++i)
        if (Transform* t = _applesTransforms[i].Get()) {
            t->SetLocalPosition(_applesStartPositions[i]);
            t->SetLocalScale(_effectStartScale);
        }
    StartEffect();
}

void AppleCrashEffect::StartEffect() {
    _grow = Tweens::Scale(GetTransform(), Vector3::One(), kGrowTime);
    for (std::size_t i = 0; i < _applesTransforms.size(); ++i) {
        Transform* t = _applesTransforms[i].Get();
        if (!t) continue;
        Ref<Transform> apple(t);
        // The target is the local position multiplied, so apples move away from the parent's
        // origin: at a spread of 2, (1, 0, 0) flies to (2, 0, 0).
        _sequences[i] = Tweens::NewSequence()
                            .Append(Tweens::LocalMove(apple, t->LocalPosition() * kSpread, kFlyTime)
                                        .SetEase(Ease::InOutBack))
                            .Join(Tweens::Scale(apple, Vector3::One() * kFlyScale, kFlyTime))
                            .AppendInterval(kPauseTime)
                            .SetEase(Ease::InQuad)
                            .SetTarget(this)
                            .OnComplete([this, i, apple] {
                                // Stored so that KillTweens can reach this later tween too.
                                _scaleBacks[i] =
                                    Tweens::Scale(apple, Vector3::One(), kScaleBackTime);
                            });
    }
}

void AppleCrashEffect::KillTweens() {
    _grow.Kill();
    for (auto& s : _sequences) s.Kill();
    for (auto& t : _scaleBacks) t.Kill();
}

void AppleCrashEffect::OnDestroy() {
    // The completion callbacks capture this, so they must not outlive the component.
    KillTweens();
}

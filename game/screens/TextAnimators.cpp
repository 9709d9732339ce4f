#include "game/screens/TextAnimators.h"

HOPLANE_REGISTER_COMPONENT(VictoryTextAnimator)
HOPLANE_REGISTER_COMPONENT(DefeatTextAnimator)

using eng::Ease;
using eng::Tweens;

eng::Sequence textswing::Start(Transform* t, Component* owner) {
    // Restart loops: every repetition begins again from the rotation at the first start.
    return Tweens::NewSequence()
        .Append(Tweens::LocalRotate(t, kFirst, kHalfTime).SetEase(Ease::Linear))
        .Append(Tweens::LocalRotate(t, kSecond, kHalfTime).SetEase(Ease::Linear))
        .SetLoops(-1, eng::LoopType::Restart)
        .SetTarget(owner);
}

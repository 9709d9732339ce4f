#include "game/camera/Bouncer.h"

HOPLANE_REGISTER_COMPONENT(Bouncer)

using eng::Ease;
using eng::Tweens;

void Bouncer::Awake() {
    Transform* t = GetTransform();
    // Endless; the target guard ends it with the object.
    Tweens::NewSequence()
        .Append(Tweens::Scale(t, Vector3::One() * kSwell, kSwellTime).SetEase(Ease::InBack))
        .Append(Tweens::Scale(t, Vector3::One(), kSettleTime).SetEase(Ease::OutBack))
        .SetLoops(-1, eng::LoopType::Restart)
        .SetTarget(this);
}

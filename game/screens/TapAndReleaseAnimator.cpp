/*
 * Plays the tap hint as two sequences started from Awake. The hand's sequence loops forever and
 * starts a fresh boots hop at the end of each cycle, so the boots need no loop of their own;
 * without a hand they hop just once. Neither sequence is stored: both are tied to the component
 * through SetTarget.
 */
#include "game/screens/TapAndReleaseAnimator.h"

#include "engine/tween/Tweens.h"
#include "game/core/UiTweens.h"

HOPLANE_REGISTER_COMPONENT(TapAndReleaseAnimator)

using eng::Tweens;

void TapAndReleaseAnimator::Reflect(FieldList<TapAndReleaseAnimator>& f) {
    f.Field("_boots", &TapAndReleaseAnimator::_boots)
        .Field("_hand", &TapAndReleaseAnimator::_hand)
        .Field("_circle", &TapAndReleaseAnimator::_circle)
        .Field("_text", &TapAndReleaseAnimator::_text);
}

void TapAndReleaseAnimator::Awake() {
    // Read before the first hop, which moves the boots; every hop returns to this place.
    if (const eng::AnchoredRect* boots = _boots.Get())
        _bootsStartPosition = boots->AnchoredPosition;
    BootsAnimation();
    HandAnimation();
}

void TapAndReleaseAnimator::BootsAnimation() {
    eng::AnchoredRect* boots = _boots.Get();
    if (!boots) return;
    Transform* t = boots->GetTransform();
    // The lift multiplies the start Y: 20 rises to 100, -20 sinks to -100, and 0 gives no hop.
    const Vector2 top{_bootsStartPosition.x, _bootsStartPosition.y * kBootsLift};
    Tweens::NewSequence()
        .Append(uitween::AnchorPos(boots, top, kBootsUpTime))
        .Join(Tweens::LocalRotate(t, {0, 0, kBootsTilt}, kBootsUpTime))
        .AppendInterval(kBootsHold)
        .Append(uitween::AnchorPos(boots, _bootsStartPosition, kBootsDownTime))
        .Join(Tweens::LocalRotate(t, {0, 0, 0}, kBootsDownTime))
        .SetTarget(this);
}

void TapAndReleaseAnimator::HandAnimation() {
    eng::AnchoredRect* hand = _hand.Get();
    if (!hand) return;
    Transform* t = hand->GetTransform();
    const Ref<TapAndReleaseAnimator> self(this);
    // One cycle takes 1 + 0.3 + 1 + 0.3 = 2.6 s. The circle goes out at 1 s and comes back at 2.6
    // s with the tap. A hop lasts 0.5 + 0.5 + 0.2 = 1.2 s, so it is over before the next begins.
    Tweens::NewSequence()
        .AppendInterval(kHandWait)
        .AppendCallback([self] {
            if (TapAndReleaseAnimator* a = self.Get())
                if (eng::AnchoredRect* c = a->_circle.Get()) c->GetGameObject()->SetActive(false);
        })
        .Append(Tweens::LocalRotate(t, {0, 0, kHandUp}, kHandTurnTime))
        .AppendInterval(kHandWait)
        .Append(Tweens::LocalRotate(t, {0, 0, kHandDown}, kHandTurnTime).OnComplete([self] {
            TapAndReleaseAnimator* a = self.Get();
            if (!a) return;
            if (eng::AnchoredRect* c = a->_circle.Get()) c->GetGameObject()->SetActive(true);
            a->BootsAnimation();
        }))
        .SetLoops(-1, eng::LoopType::Restart)
        .SetTarget(this);
}

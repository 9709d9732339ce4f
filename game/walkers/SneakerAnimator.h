#pragma once
// The squash-and-stretch animations a step plays on the sneaker's visible child.
// Stand-in until the sneaker body lands: it builds no animation, and each of its
// sequences reads invalid, so the mover nests nothing. The real animator returns
// live sequences from the same three calls and the mover plays them unchanged.
#include "engine/tween/Tween.h"
#include "game/core/EngineTypes.h"

class SneakerAnimator final : public Component {
public:
    const char* TypeName() const override { return "SneakerAnimator"; }
    static void Reflect(FieldList<SneakerAnimator>& f) { (void)f; }

    /// Take-off: squash, stretch and tilt (joined at the start of a step).
    eng::Sequence StartJump() { return {}; }
    /// Landing (inserted at 0.28 s of a step, 0.08 s of a drop).
    eng::Sequence Stopped() { return {}; }
    /// Drop at the end of a press (at the start of the drop).
    eng::Sequence ForceDownMove() { return {}; }
};

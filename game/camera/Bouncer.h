#pragma once
// A decoration that pulses: it swells to 1.2 and settles back, again and again.
#include "engine/tween/Tweens.h"
#include "game/config/EngineTypes.h"

class Bouncer final : public Component {
public:
    const char* TypeName() const override { return "Bouncer"; }
    static void Reflect(FieldList<Bouncer>& f) { (void)f; }

    static constexpr float kSwell = 1.2f;       // local scale at the top
    static constexpr float kSwellTime = 1.0f;   // seconds, in-back
    static constexpr float kSettleTime = 0.5f;  // seconds, out-back

    void Awake() override;
};

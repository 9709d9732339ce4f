#pragma once
// A rotating killer: plays its designer list of turns and rests (a rest may end with
// the warning shake), without end; each loop starts again from the pose the cycle
// began in. Trigger volumes on its blades reach it through ChildTrigerEnterCiller.
#include <vector>

#include "game/world/EasyDataRotation.h"
#include "game/world/LoopingKiller.h"
#include "game/world/ShakableObsticle.h"

class RotatableCiller final : public LoopingKiller {
public:
    const char* TypeName() const override { return "RotatableCiller"; }
    static void Reflect(FieldList<RotatableCiller>& f);

    /// The running cycle (invalid while waiting the start offset).
    const eng::Sequence& Sequence() const { return _sequence; }
    /// Seconds left of the rest it is in while lying as it rests at the start (turned
    /// by whole half turns about its own y); 0 while it turns or lies turned across.
    float SecondsAtRest() const;
    /// Seconds of the longest such rest.
    float RestSeconds() const;

private:
    float StepSeconds(const EasyDataRotation& step) const;
    void Prepare() override;
    eng::Sequence BuildCycle() override;
    eng::Sequence& Cycle() override { return _sequence; }
    void BackToRest() override;

    ShakableObsticle _shakableObsticle;
    std::vector<EasyDataRotation> _easyDataRotations;

    // Where the shake moves from: a restart in mid-shake puts the killer back there.
    Vector3 _restPosition{};
    eng::Sequence _sequence;
};

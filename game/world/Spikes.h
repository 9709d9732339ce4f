#pragma once
// A spike bed: its base shakes, then the spikes rise to the far-pose marker and sink
// back, without end. Trigger volumes on the spikes reach it through SpikesChildren.
#include "game/world/SlidingObsticle.h"

class Spikes final : public SlidingObsticle {
public:
    const char* TypeName() const override { return "Spikes"; }
    static void Reflect(FieldList<Spikes>& f) {
        ReflectSliding(f);
        f.Field("_movementablObj", &Spikes::_movementablObj);
    }
    Transform* Moving() const override {
        return _movementablObj ? _movementablObj.Get() : GetTransform();
    }

private:
    Ref<Transform> _movementablObj;  // the spikes themselves
};

#pragma once
// The trigger volume of a checkpoint platform, on a child of the platform: it passes
// what enters it to the checkpoint above it (contacts reach only the volume's own
// object when nothing carries a rigid body).
#include "game/config/EngineTypes.h"

class CheckPointPlatform;

class CheckPointTrigger final : public Component {
public:
    const char* TypeName() const override { return "CheckPointTrigger"; }
    static void Reflect(FieldList<CheckPointTrigger>& f) { (void)f; }

    void Awake() override;
    void OnTriggerEnter(eng::Collider& other) override;

private:
    Ref<CheckPointPlatform> _checkPoint;
};

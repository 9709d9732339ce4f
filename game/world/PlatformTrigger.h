#pragma once
// The trigger volume of a moving or crumbling platform, on a child of the platform just
// above its top face: it passes what enters and leaves it to the platform above it
// (contacts reach only the volume's own object when nothing carries a rigid body).
#include "game/config/EngineTypes.h"

namespace eng {
class Collider;
}

/// A platform that hears its trigger volume.
class PlatformTriggerHandler {
public:
    virtual void BootsTriggerEnter(eng::Collider& other) = 0;
    virtual void BootsTriggerExit(eng::Collider& other) = 0;

protected:
    ~PlatformTriggerHandler() = default;
};

class PlatformTrigger final : public Component {
public:
    const char* TypeName() const override { return "PlatformTrigger"; }
    static void Reflect(FieldList<PlatformTrigger>& f) { (void)f; }

    void Awake() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

private:
    Ref<Component> _platform;
    PlatformTriggerHandler* _handler = nullptr;  // the platform above, while _platform lives
};

/*
 * Passes contacts of a child volume on to the nearest platform above it, kept only if that
 * platform is also a handler.
 */
#include "game/world/PlatformTrigger.h"

#include "engine/physics/Collider.h"
#include "game/world/Platform.h"

HOPLANE_REGISTER_COMPONENT(PlatformTrigger)

void PlatformTrigger::Awake() {
    Transform* parent = GetTransform()->Parent();
    Platform* platform =
        parent ? parent->GetGameObject()->GetComponentInParent<Platform>() : nullptr;
    _handler = dynamic_cast<PlatformTriggerHandler*>(platform);
    if (_handler) _platform = platform;
}

void PlatformTrigger::OnTriggerEnter(eng::Collider& other) {
    // _handler is a raw pointer, so the ref to the same object is tested first.
    if (_platform) _handler->BootsTriggerEnter(other);
}

void PlatformTrigger::OnTriggerExit(eng::Collider& other) {
    if (_platform) _handler->BootsTriggerExit(other);
}

/*
 * Finds its checkpoint platform once, in Awake, then hands over the object of each entering
 * collider unfiltered; the platform checks the tag.
 */
#include "game/world/CheckPointTrigger.h"

#include "engine/physics/Collider.h"
#include "game/world/CheckPointPlatform.h"

HOPLANE_REGISTER_COMPONENT(CheckPointTrigger)

void CheckPointTrigger::Awake() {
    _checkPoint = GetGameObject()->GetComponentInParent<CheckPointPlatform>();
}

void CheckPointTrigger::OnTriggerEnter(eng::Collider& other) {
    if (CheckPointPlatform* checkPoint = _checkPoint.Get())
        checkPoint->OnBootsEnter(*other.GetGameObject());
}

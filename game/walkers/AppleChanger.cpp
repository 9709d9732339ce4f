/*
 * Switches a pooled object between in use and parked through its flags and active state.
 */
#include "game/walkers/AppleChanger.h"

HOPLANE_REGISTER_COMPONENT(AppleChanger)

void AppleChanger::OnGetInPool() {
    InPool = false;
    WaitDestroy = false;
    GetGameObject()->SetActive(true);
}

void AppleChanger::OnReturnToPool() {
    InPool = true;
    GetGameObject()->SetActive(false);
}

/*
 * Hands a pooled key out visible with both flags cleared, and parks it hidden.
 */
#include "game/walkers/Key.h"

HOPLANE_REGISTER_COMPONENT(Key)

void Key::OnGetInPool() {
    InPool = false;
    WaitDestroy = false;
    GetGameObject()->SetActive(true);
}

void Key::OnReturnToPool() {
    InPool = true;
    GetGameObject()->SetActive(false);
}

#include "game/walkers/Crystal.h"

HOPLANE_REGISTER_COMPONENT(Crystal)

void Crystal::OnGetInPool() {
    InPool = false;
    IsWaitDestroy = false;
    GetGameObject()->SetActive(true);
}

void Crystal::OnReturnToPool() {
    InPool = true;
    GetGameObject()->SetActive(false);
}

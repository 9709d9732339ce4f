#include "game/walkers/Shit.h"

HOPLANE_REGISTER_COMPONENT(Shit)

void Shit::OnGetInPool() {
    InPool = false;
    WaitDestroy = false;
    GetGameObject()->SetActive(true);
}

void Shit::OnReturnToPool() {
    InPool = true;
    GetGameObject()->SetActive(false);
}

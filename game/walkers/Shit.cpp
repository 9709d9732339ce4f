/*
 * Lists the object with VisibleController while it is in play, and unlists and resets it when it
 * is parked.
 */
#include "game/walkers/Shit.h"

#include "game/walkers/VisibleController.h"

HOPLANE_REGISTER_COMPONENT(Shit)

void Shit::OnGetInPool() {
    GetGameObject()->SetActive(true);
    InPool = false;
    VisibleController::AddedShit(this);
}

void Shit::OnReturnToPool() {
    InPool = true;
    WaitDestroy = false;
    VisibleController::RemoveShit(this);
    GetTransform()->SetLocalScale(Vector3::One());
    GetGameObject()->SetActive(false);
}

/*
 * Takes an apple in and out of the pool: active and registered with VisibleController while in
 * use, unregistered and inactive once parked.
 */
#include "game/walkers/Apple.h"

#include "game/walkers/AppleChanger.h"
#include "game/walkers/VisibleController.h"

HOPLANE_REGISTER_COMPONENT(Apple)

void Apple::OnGetInPool() {
    InPool = false;
    GetGameObject()->SetActive(true);
    VisibleController::AddedApple(this);
    // Drops the previous holder; the new one sets itself after the pool hands the apple over.
    AppleChanger.Reset();
}

void Apple::OnReturnToPool() {
    VisibleController::RemoveApple(this);
    GetTransform()->SetLocalScale(Vector3::One());
    InPool = true;
    GetGameObject()->SetActive(false);
}

/*
 * Resets a crystal as it leaves and enters the pool, keeping its registration with
 * VisibleController in step with its use.
 */
#include "game/walkers/Crystal.h"

#include "game/walkers/AppleChanger.h"
#include "game/walkers/VisibleController.h"

HOPLANE_REGISTER_COMPONENT(Crystal)

void Crystal::OnGetInPool() {
    GetGameObject()->SetActive(true);
    VisibleController::AddCrystal(this);
    IsWaitDestroy = false;
    InPool = false;
}

void Crystal::OnReturnToPool() {
    VisibleController::RemoveCrystal(this);
    IsWaitDestroy = false;
    if (::Transform* mesh = _meshTransform.Get()) mesh->SetRotation(Quaternion::Identity());
    // A stale holder link would make CollisionController treat a reused free-standing crystal as a
    // held one.
    AppleChanger.Reset();
    InPool = true;
    GetTransform()->SetLocalScale(Vector3::One());
    GetGameObject()->SetActive(false);
}

/*
 * Switches a crystal between active play and its parked, reset state in the pool, raising a static
 * event on each move so listeners can follow it.
 */
#include "game/world/Crystal.h"

HOPLANE_REGISTER_COMPONENT(Crystal)

void Crystal::OnGetInPool() {
    GetGameObject()->SetActive(true);
    TakenOut.Raise(this);
    IsWaitDestroy = false;
    InPool = false;
}

void Crystal::OnReturnToPool() {
    PutBack.Raise(this);
    IsWaitDestroy = false;
    if (::Transform* mesh = _meshTransform.Get()) mesh->SetRotation(Quaternion::Identity());
    AppleChanger.Reset();
    InPool = true;
    GetTransform()->SetLocalScale(Vector3::One());
    GetGameObject()->SetActive(false);
}

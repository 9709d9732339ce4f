/*
 * Moves an apple between pool and play, raising TakenOut and PutBack while its object is switched
 * on.
 */
#include "game/world/Apple.h"

HOPLANE_REGISTER_COMPONENT(Apple)

void Apple::OnGetInPool() {
    InPool = false;
    GetGameObject()->SetActive(true);
    TakenOut.Raise(this);
    AppleChanger.Reset();
}

void Apple::OnReturnToPool() {
    PutBack.Raise(this);
    GetTransform()->SetLocalScale(Vector3::One());
    InPool = true;
    GetGameObject()->SetActive(false);
}

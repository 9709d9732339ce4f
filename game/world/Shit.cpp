#include "game/world/Shit.h"

#include "engine/tween/Tweens.h"

HOPLANE_REGISTER_COMPONENT(Shit)

void Shit::OnGetInPool() {
    GetGameObject()->SetActive(true);
    InPool = false;
    TakenOut.Raise(this);
}

void Shit::OnReturnToPool() {
    // A pending eat (its tween and completion) must not reach the next user of this
    // object, who may take it straight out of the pool again at a level restart.
    eng::Tweens::Kill(this);
    eng::Tweens::Kill(GetTransform());
    InPool = true;
    WaitDestroy = false;
    PutBack.Raise(this);
    GetTransform()->SetLocalScale(Vector3::One());
    GetGameObject()->SetActive(false);
}

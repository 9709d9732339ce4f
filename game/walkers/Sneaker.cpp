#include "game/walkers/Sneaker.h"

#include "engine/physics/Collider.h"
#include "game/walkers/CollisionController.h"
#include "game/walkers/ColliderChanger.h"
#include "game/walkers/SneakerAnimator.h"
#include "game/walkers/SneakerMover.h"

HOPLANE_REGISTER_COMPONENT(Sneaker)

void Sneaker::Reflect(FieldList<Sneaker>& f) {
    f.Field("SneakerMover", &Sneaker::SneakerMover)
        .Field("SneakerAnimator", &Sneaker::SneakerAnimator)
        .Field("ColliderChanger", &Sneaker::ColliderChanger);
}

void Sneaker::Awake() {
    RigidBody = GetGameObject()->GetComponent<eng::RigidBody>();
    if (!SneakerMover) SneakerMover = GetGameObject()->GetComponent<::SneakerMover>();
    if (!ColliderChanger) ColliderChanger = GetGameObject()->GetComponent<::ColliderChanger>();
}

void Sneaker::OnTriggerEnter(eng::Collider& other) {
    CollisionController::BootsTriggerEntered(this, other);
}

void Sneaker::OnTriggerExit(eng::Collider& other) {
    CollisionController::BootsTriggerLeft(this, other);
}

// The animator and collider switcher live in headers until the sneaker body lands.
HOPLANE_REGISTER_COMPONENT(SneakerAnimator)
HOPLANE_REGISTER_COMPONENT(ColliderChanger)

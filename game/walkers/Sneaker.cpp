#include "game/walkers/Sneaker.h"

#include "engine/physics/Collider.h"
#include "game/core/FinishController.h"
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
    if (!other.GetGameObject()->CompareTag("Finish")) return;
    if (eng::RigidBody* body = RigidBody.Get()) body->SetVelocity(Vector3::Zero());
    FinishController::OnFinishEnter(this);
}

void Sneaker::OnTriggerExit(eng::Collider& other) {
    if (other.GetGameObject()->CompareTag("Finish")) FinishController::OnFinishExit(this);
}

// The animator and collider switcher live in headers until the sneaker body lands.
HOPLANE_REGISTER_COMPONENT(SneakerAnimator)
HOPLANE_REGISTER_COMPONENT(ColliderChanger)

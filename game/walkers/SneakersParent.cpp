#include "game/walkers/SneakersParent.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/core/Road.h"
#include "game/walkers/BoosterController.h"
#include "game/walkers/ColliderChanger.h"
#include "game/walkers/MovementAIController.h"
#include "game/walkers/MovementPlayerController.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakerMover.h"
#include "game/world/Platform.h"
#include "game/world/StartPlatform.h"

HOPLANE_REGISTER_COMPONENT(SneakersParent)

void SneakersParent::Reflect(FieldList<SneakersParent>& f) {
    f.Field("_leftSneaker", &SneakersParent::_leftSneaker)
        .Field("_rightSneaker", &SneakersParent::_rightSneaker);
}

void SneakersParent::InitMyRoad(Road* road) {
    _myRoad = road;
    for (Sneaker* s : {_leftSneaker.Get(), _rightSneaker.Get()}) {
        if (!s) continue;
        s->MyParent = this;
        if (SneakerMover* mover = s->SneakerMover.Get()) {
            mover->MyRoad = road;
            mover->IsJumping = false;
        }
    }
    BoosterController::Replace(MyBoosterController);
    ChangeMovementController();
}

void SneakersParent::ChangeMovementController() {
    if (baseMovementController) baseMovementController->Destroy();
    baseMovementController.reset();
    if (IsAI)
        baseMovementController = std::make_unique<MovementAIController>(
            _leftSneaker.Get(), _rightSneaker.Get(), MyBoosterController);
    else
        baseMovementController = std::make_unique<MovementPlayerController>(
            _leftSneaker.Get(), _rightSneaker.Get(), MyBoosterController);
}

void SneakersParent::OnDestroy() {
    if (baseMovementController) baseMovementController->Destroy();
    baseMovementController.reset();
    if (MyBoosterController) MyBoosterController->Destroy();
    MyBoosterController.reset();
    // Plain sneakers belong to their walker alone.
    for (Sneaker* s : {_leftSneaker.Get(), _rightSneaker.Get()})
        if (s) Scene::Destroy(s->GetGameObject());
}

Sneaker* SneakersParent::CreatePlainSneaker(const char* name, Vector3 position) {
    GameObject* go = GameObject::Create(name);
    go->SetTag("BootsTrigger");
    go->GetTransform()->SetPosition(position);
    auto* body = go->AddComponent<eng::RigidBody>();
    body->SetConstraints(eng::kFreezeRotation);
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->SetSize({0.5f, 0.3f, 0.3f});
    box->SetCenter({0, 0.15f, 0});
    box->Material().DynamicFriction = 0.8f;
    box->Material().StaticFriction = 0.8f;
    go->AddComponent<ColliderChanger>();
    auto* mover = go->AddComponent<SneakerMover>();
    auto* sneaker = go->AddComponent<Sneaker>();
    mover->Sneaker = sneaker;
    sneaker->SneakerMover = mover;
    return sneaker;
}

SneakersParent* SneakersParent::SpawnPlain(Road* road) {
    if (!road || road->Platforms.empty() || !road->Platforms.front()) return nullptr;
    Platform* start = road->Platforms.front().Get();
    GameObject* go = GameObject::Create("SneakersParent");
    auto* walker = go->AddComponent<SneakersParent>();
    walker->IsAI = road->Type == RoadType::AI;
    const Vector3 left = start->LeftBoots ? start->LeftBoots->Position() : start->SlotPoint();
    const Vector3 right = start->RightBoots ? start->RightBoots->Position() : start->SlotPoint();
    walker->_leftSneaker = CreatePlainSneaker("LeftSneaker", left);
    walker->_rightSneaker = CreatePlainSneaker("RightSneaker", right);
    walker->InitMyRoad(road);
    for (Sneaker* s : {walker->_leftSneaker.Get(), walker->_rightSneaker.Get()})
        s->SneakerMover->MyPlatform = start;
    return walker;
}

void SneakersParent::StopBoots() {
    for (Sneaker* s : {_leftSneaker.Get(), _rightSneaker.Get()}) {
        if (!s) continue;
        if (eng::RigidBody* body = s->RigidBody.Get()) body->SetVelocity(Vector3::Zero());
        s->GetTransform()->SetLocalScale(Vector3::One());
    }
}

void SneakersParent::InPortal() {
    for (Sneaker* s : {_leftSneaker.Get(), _rightSneaker.Get()})
        if (s) s->GetGameObject()->SetActive(false);
}

void SneakersParent::Dead() {
    // A plain walker has no body or line to hide.
}

void SneakersParent::SetBootsDynamicFriction(float friction) {
    for (Sneaker* s : {_leftSneaker.Get(), _rightSneaker.Get()}) {
        if (!s) continue;
        if (auto* box = s->GetGameObject()->GetComponent<eng::BoxCollider>()) {
            eng::PhysicMaterial m = box->Material();
            m.DynamicFriction = friction;
            box->SetMaterial(m);
        }
    }
}

void SneakersParent::SetBootsConstraints(std::uint32_t constraints) {
    for (Sneaker* s : {_leftSneaker.Get(), _rightSneaker.Get()})
        if (s && s->RigidBody) s->RigidBody->SetConstraints(constraints);
}

Vector3 SneakersParent::GouseLinePosition() const {
    const Sneaker* l = _leftSneaker.Get();
    const Sneaker* r = _rightSneaker.Get();
    if (l && r) return (l->Position() + r->Position()) * 0.5f + Vector3{0, 0.6f, 0};
    if (l || r) return (l ? l : r)->Position();
    return GetTransform()->Position();
}

/*
 * Answers the race's finish event with fireworks and, for a walker of its own road, a celebration.
 * StartSalut freezes the sneakers and eases them to stand height, then Dance waits and starts an
 * endless hopping sequence. Pool return and destruction share one teardown that ends the
 * subscription, the waiting routine and the sequence.
 */
#include "game/world/FinishPlatform.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tweens.h"
#include "game/core/LevelGenerator.h"
#include "game/walkers/ColliderChanger.h"
#include "game/walkers/FinishController.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/Road.h"

HOPLANE_REGISTER_COMPONENT(FinishPlatform)

void FinishPlatform::Reflect(FieldList<FinishPlatform>& f) {
    ReflectPlatform(f);
    f.Field("_finishPosition", &FinishPlatform::_finishPosition)
        .Field("_salut", &FinishPlatform::_salut)
        .Field("_finishCaremaTransform", &FinishPlatform::_finishCaremaTransform);
}

void FinishPlatform::Awake() {
    _gameFinished = FinishController::GameFinished.Listen(this, &FinishPlatform::StartSalut);
    _transform = GetTransform();
    LevelGenerator::SetFinishPlatform(this);
}

void FinishPlatform::HideSalut() {
    if (GameObject* salut = _salut.Get()) salut->SetActive(false);
}

void FinishPlatform::OnGetInPool() {
    // Stopped drops the subscription on pool return, so a reused platform must listen again or it
    // would miss the finish.
    _gameFinished = FinishController::GameFinished.Listen(this, &FinishPlatform::StartSalut);
}

// The dance may be waiting in its routine or already looping in the sequence, so both are ended.
void FinishPlatform::Stopped() {
    HideSalut();
    _gameFinished.Reset();
    StopRoutine(_dance);
    _sequence.Kill();
}

void FinishPlatform::StartSalut(SneakersParent* walker) {
    if (GameObject* salut = _salut.Get()) {
        salut->SetActive(true);
        if (auto* particles = salut->GetComponentInChildren<eng::ParticleSystem>())
            particles->Play();
    }
    // The fireworks above play whichever walker finished; the freeze and dance need a walker on
    // this platform's road.
    if (!walker || walker->_myRoad.Get() != MyRoad.Get()) return;
    const Transform* stand = _finishPosition.Get();
    const float y = stand ? stand->Position().y : GetTransform()->Position().y;
    for (Sneaker* s : {walker->_leftSneaker.Get(), walker->_rightSneaker.Get()}) {
        if (!s) continue;
        // Kinematic first, so physics doesn't pull against the short move to stand height.
        if (eng::RigidBody* body = s->RigidBody.Get()) body->SetIsKinematic(true);
        // Both body colliders; the trigger volume stays on (its pool hook never turns it back on).
        if (ColliderChanger* changer = s->ColliderChanger.Get()) changer->DisableAll();
        eng::Tweens::MoveY(Ref<Transform>(s->GetTransform()), y, kFreezeTime);
    }
    StopRoutine(_dance);
    _dance = StartRoutine(Dance(Ref<SneakersParent>(walker)));
}

Routine FinishPlatform::Dance(Ref<SneakersParent> walker) {
    co_await WaitSeconds{kDanceDelay};
    // The walker may have gone during the wait, so it is looked up again through the reference
    // before use.
    SneakersParent* w = walker.Get();
    if (!w) co_return;
    Sneaker* left = w->_leftSneaker.Get();
    Sneaker* right = w->_rightSneaker.Get();
    if (!left || !right) co_return;
    for (Sneaker* s : {left, right})
        if (eng::RigidBody* body = s->RigidBody.Get()) body->SetUseGravity(false);
    _sequence.Kill();
    const Transform* stand = _finishPosition.Get();
    const float y = stand ? stand->Position().y : GetTransform()->Position().y;
    const Ref<Transform> l(left->GetTransform()), r(right->GetTransform());
    // One loop lasts 2.4 s: the left sneaker rises at 0 s and is down by 1.0 s, the right rises at
    // 1.4 s and is down by 2.4 s. No interval follows the last move, so the left starts again at
    // once.
    _sequence = eng::Tweens::NewSequence()
                    .Append(eng::Tweens::MoveY(l, y + 1, 0.3f))
                    .AppendInterval(0.4f)
                    .Append(eng::Tweens::MoveY(l, y, 0.3f))
                    .AppendInterval(0.4f)
                    .Append(eng::Tweens::MoveY(r, y + 1, 0.3f))
                    .AppendInterval(0.4f)
                    .Append(eng::Tweens::MoveY(r, y, 0.3f))
                    .SetEase(eng::Ease::Linear)
                    .SetLoops(-1, eng::LoopType::Restart)
                    // Keyed to the left sneaker: its pool hook kills the dance with it.
                    .SetTarget(left->GetTransform());
}

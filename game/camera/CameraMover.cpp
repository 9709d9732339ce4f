/*
 * Steers the camera's follower transform through three kinds of motion: eased tracking, instant
 * snaps and a tweened finish flight. InitData copies the chosen profile into working values that
 * the other methods read. CalcTargetVector turns the player's sneakers into a look-at point and a
 * target position, and LookTarget derives the rotation from those two, so it has to run after
 * CalcTargetVector. Move eases towards that pose on frames when a race runs, while ForceMove jumps
 * to it and cuts a finish flight short. Event subscriptions drive all of this.
 */
#include "game/camera/CameraMover.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/GameController.h"
#include "game/level/QuillConfigLoader.h"
#include "game/walkers/BaseMovementController.h"
#include "game/walkers/FinishController.h"
#include "game/walkers/Reviver.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakerMover.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/FinishPlatform.h"
#include "game/world/Road.h"

HOPLANE_REGISTER_COMPONENT(CameraMover)

using eng::Tweens;

void CameraMover::Reflect(FieldList<CameraMover>& f) {
    f.Field("_currentCameraData", &CameraMover::_currentCameraData)
        .Field("_backCameraData", &CameraMover::_backCameraData)
        .Field("IsFirst", &CameraMover::IsFirst)
        .Field("IsDebugBuild", &CameraMover::IsDebugBuild);
}

// The profile flag is settled before InitData runs, because InitData picks its source by IsFirst.
// In a debug build the flag keeps the value the component already holds.
void CameraMover::Awake() {
    _instance = this;
    _transform = GetTransform();
    // The camera rides on the shaker below the follower, and children wake after
    // their parent: look there before asking for the scene's main camera.
    _camera = GetGameObject()->GetComponentInChildren<eng::Camera>();
    if (!_camera) _camera = eng::Camera::Main();
    _gameStarted = GameController::GameStarted.Listen(this, &CameraMover::GameStarted);
    _bootsSpawned = GameController::BootsSpawned.Listen(this, &CameraMover::GameStarted);
    _gameStopped = GameController::GameStopped.Listen(this, &CameraMover::GameStopped);
    // A respawned walker is snapped to as well.
    _playerRespawned = Reviver::PlayerRespawned.Listen([this](SneakersParent*) { ForceMove(); });
    if (!IsDebugBuild) IsFirst = QuillConfigLoader::IsFirstCameraConfig;
    _configUpdated = QuillConfigLoader::ConfigUpdated.Listen(this, &CameraMover::ConfigUpdated);
    InitData();
}

void CameraMover::ConfigUpdated() {
    IsFirst = QuillConfigLoader::IsFirstCameraConfig;  // also in a debug build
    InitData();
}

// These handlers use _transform and the working values, which Awake has filled by now.
void CameraMover::Start() {
    _monoUpdate = ApplicationObserver::MonoUpdate.Listen(this, &CameraMover::MonoUpdate);
    _gameFinished = FinishController::GameFinished.Listen(this, &CameraMover::GameFinished);
}

void CameraMover::OnDestroy() {
    _finishMovementTween.Kill();
    // Awake lets the latest follower take over _instance, so an older one destroyed afterwards
    // must not clear the newer one's entry.
    if (_instance.Get() == this) _instance.Reset();
}

// Without a live follower this does nothing. The flip lasts until the next ConfigUpdated, which
// overwrites IsFirst.
void CameraMover::ChangeCameraConfig() {
    if (CameraMover* m = _instance.Get()) {
        m->IsFirst = !m->IsFirst;
        m->InitData();
    }
}

// The working values are copies: a profile field changed later reaches the motion only after
// another InitData, although SelectedData shows it at once.
void CameraMover::InitData() {
    _selectedData = IsFirst ? &_currentCameraData : &_backCameraData;
    const CameraData& d = *_selectedData;
    _easeMoveToFinishPosition = d.EaseMoveToFinishPosition;
    _durationToMoveFinishPosition = d.DurationToMoveFinishPosition;
    _easeRotation = d.EaseRotation;
    _durationLockAt = d.DurationLockAt;
    _offsetY = d.OffsetY;
    _offsetX = d.OffsetX;
    _offsetZ = d.OffsetZ;
    _damping = d.Damping;
    _rotatableSpeed = d.RotatableSpeed;
    _rotatableOffset = d.RotatableOffset;
    _offsetCustom = d.OffsetCustom;
    if (eng::Camera* camera = _camera.Get()) camera->FieldOfView = d.FieldOfView;
}

void CameraMover::ABSVECTOR3(Vector3& v) {
    v = {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Every early return leaves _topPos and _tempVector as they were, so during WaitDead, for
// instance, Move keeps easing towards the last good pose.
void CameraMover::CalcTargetVector() {
    const auto& players = GameController::PlayerSneakerParents();
    if (players.empty()) return;
    SneakersParent* walker = players.front().Get();
    if (!walker || walker->WaitDead) return;
    Sneaker* left = walker->_leftSneaker.Get();
    Sneaker* right = walker->_rightSneaker.Get();
    if (!left || !right) return;
    const Vector3 l = left->Position(), r = right->Position();
    const eng::Camera* camera = _camera.Get();
    Vector3 a = camera ? camera->GetTransform()->Rotation().EulerAngles() : Vector3{};
    a = a.Normalized();
    ABSVECTOR3(a);
    const float dL = Vector3::Dot(l, a), dR = Vector3::Dot(r, a);
    SneakerMover* leftMover = nullptr;
    SneakerMover* rightMover = nullptr;
    if (BaseMovementController* c = walker->baseMovementController.get()) {
        leftMover = c->LeftSneaker();
        rightMover = c->RightSneaker();
    }
    const bool leftCan = leftMover && leftMover->IsCanMove();
    const bool rightCan = rightMover && rightMover->IsCanMove();
    // If exactly one sneaker can move, it is followed. If both can, the smaller projection on `a`
    // wins, and a tie goes to the right one. If neither can, the right one is taken. A missing
    // mover counts as unable to move.
    SneakerMover* followed;
    if (leftCan != rightCan)
        followed = leftCan ? leftMover : rightMover;
    else if (leftCan)
        followed = dL < dR ? leftMover : rightMover;
    else
        followed = rightMover;
    if (!followed) return;
    const Transform* s = followed->GetTransform();
    const Vector3 back = (s->Forward() * -1.0f).Normalized();
    const Vector3 side = s->Right().Normalized();
    // The lower of the two heights is used, so a lifted sneaker does not raise the view. The z
    // comes from the left sneaker whichever one is followed, so a switch changes x but not z here.
    _topPos = {s->Position().x, std::min(l.y, r.y), l.z};
    // With _topPos (10, 0, 2), a forward of (1, 0, 0), _offsetX 5, _offsetY 3 and the other
    // offsets 0, the target is (5, 3, 2).
    const Vector3 v = _topPos + back * _offsetX + side * _offsetCustom;
    _tempVector = {v.x, v.y + _offsetY, v.z + _offsetZ};
}

// Looks from the target position, not from where the transform is now, so the rotation goal does
// not swing while the position still lags.
Quaternion CameraMover::LookTarget() const {
    const Quaternion q = Quaternion::LookRotation(_topPos - _tempVector, Vector3::Up());
    return Quaternion::Euler(q.EulerAngles() + _rotatableOffset);
}

void CameraMover::Move(float dt) {
    CalcTargetVector();
    Transform* t = _transform.Get();
    const Quaternion q = LookTarget();
    // Each step covers a share of the remaining way: a rate of 5 at dt 0.02 gives 0.1. The clamp
    // matters on a long frame, where 5 * 0.5 = 2.5 would overshoot; it becomes 1 and lands on the
    // target.
    t->SetRotation(
        Quaternion::Lerp(t->Rotation(), q, std::clamp(_rotatableSpeed * dt, 0.0f, 1.0f)));
    t->SetPosition(
        Vector3::Lerp(t->Position(), _tempVector, std::clamp(_damping * dt, 0.0f, 1.0f)));
}

void CameraMover::ForceMove() {
    // A flight left running would keep writing the same transform and pull it off the snapped
    // pose.
    _finishMovementTween.Kill();
    CalcTargetVector();
    Transform* t = _transform.Get();
    t->SetPosition(_tempVector);
    t->SetRotation(LookTarget());
}

void CameraMover::GameStarted() {
    ForceMove();
}

void CameraMover::MonoUpdate(float dt) {
    if (GameController::IsGameStarted()) Move(dt);
}

// The finish pose is read once, when the flight starts. Move and turn run side by side, so with
// durations of 1 and 1.5 seconds FinishViewReached is raised after 1.5. Without a road, platform
// or pose, no flight starts and the event is not raised from here.
void CameraMover::GameFinished(SneakersParent* walker) {
    if (!walker || !walker->_myRoad) return;
    FinishPlatform* finish = walker->_myRoad->FinishPlatform();
    Transform* pose = finish ? finish->FinishCameraTransform() : nullptr;
    if (!pose) return;
    _finishMovementTween.Kill();
    Transform* t = _transform.Get();
    _finishMovementTween =
        Tweens::NewSequence()
            .Append(Tweens::Move(t, pose->Position(), _durationToMoveFinishPosition)
                        .SetEase(_easeMoveToFinishPosition))
            .Join(Tweens::Rotate(t, pose->Rotation().EulerAngles(), _durationLockAt)
                      .SetEase(_easeRotation))
            .OnComplete([] { FinishViewReached.Raise(); });
    _finishMovementTween.SetTarget(this);
}

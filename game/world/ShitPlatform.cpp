/*
 * Runs a lift and two doors through an endless open and shut cycle, with the edible parented to
 * the lift. Start fills the slot and launches a routine that waits the start offset and then
 * builds the sequence. A level restart kills the cycle, restores the pose and launches the routine
 * again, so at any time either the wait or the sequence is live.
 */
#include "game/world/ShitPlatform.h"

#include "engine/tween/Tweens.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PoolObjects.h"
#include "game/world/AppleChanger.h"
#include "game/world/DesignerValue.h"
#include "game/world/Shit.h"

using eng::Tweens;

HOPLANE_REGISTER_COMPONENT(ShitPlatform)

void ShitPlatform::Reflect(FieldList<ShitPlatform>& f) {
    ReflectPlatform(f);
    f.Field("_eatPlatform", &ShitPlatform::_eatPlatform)
        .Field("_leftDoor", &ShitPlatform::_leftDoor)
        .Field("_rightDoor", &ShitPlatform::_rightDoor)
        .Field("_durationOpenDoor", &ShitPlatform::_durationOpenDoor)
        .Field("_durationMovePlatform", &ShitPlatform::_durationMovePlatform)
        .Field("_startOffset", &ShitPlatform::_startOffset)
        .Field("_pauseAfterAnimation", &ShitPlatform::_pauseAfterAnimation);
}

void ShitPlatform::Awake() {
    Platform::Awake();
    designer::Seconds(*this, "_durationOpenDoor", _durationOpenDoor, 1.0f);
    designer::Seconds(*this, "_durationMovePlatform", _durationMovePlatform, 2.0f);
    designer::Seconds(*this, "_startOffset", _startOffset, 0.1f);
    designer::Seconds(*this, "_pauseAfterAnimation", _pauseAfterAnimation, 2.0f);
    if (!_eatPlatform || !_leftDoor || !_rightDoor)
        Log::Error(designer::Where(*this) + ": the lift or a door is missing, it does not move");
    // Recorded before the cycle can move the lift; LevelRestart puts it back here.
    if (Transform* lift = _eatPlatform.Get())
        _eatPlatformStartLocalPosition = lift->LocalPosition();
    _restart = LevelGenerator::LevelRestart.Listen(this, &ShitPlatform::LevelRestart);
}

void ShitPlatform::Start() {
    SpawnEat();
    _startRoutine = StartRoutine(StartMove());
}

void ShitPlatform::OnDestroy() {
    Platform::OnDestroy();
    _sequence.Kill();
    _restart.Reset();
}

void ShitPlatform::SpawnEat() {
    Transform* lift = _eatPlatform.Get();
    // Without a lift the slot is left as it was, before anything is released or taken from the
    // pool.
    if (!lift) return;
    const Vector3 at = lift->Position();
    if (_appleChanger || _shit) DestroyEat();
    Transform* edible = nullptr;
    const PoolPlacement place = PoolPlacement::Under(ApplicationObserver::EatContainer()).At(at);
    // The lift serves two kinds of edible; with another value of _eat the slot stays empty.
    if (_eat == Eat::Shit) {
        _shit = PoolObjects::Get<Shit>(place);
        if (Shit* shit = _shit.Get()) edible = shit->GetTransform();
    } else if (_eat == Eat::Apple) {
        // Not subscribed to a booster here: the next booster change of the platform does it.
        _appleChanger = PoolObjects::Get<AppleChanger>(place);
        if (AppleChanger* apple = _appleChanger.Get()) edible = apple->GetTransform();
    }
    if (!edible) return;
    // Placed at the lift's current position and then parented to it, so the edible rides along
    // even when it is spawned in the middle of a move.
    edible->SetParent(lift, true);
}

Routine ShitPlatform::StartMove() {
    co_await WaitSeconds{_startOffset};
    // The wait is over, so the handle is dropped and from here on _sequence is what a restart has
    // to stop.
    _startRoutine = {};
    const Ref<Transform> lift(_eatPlatform), left(_leftDoor), right(_rightDoor);
    if (!lift || !left || !right) co_return;
    // Joined tweens start together and the longest sets the length of the stage. With the
    // defaults, the doors take 1 s within the lift's 2 s, then 2 s open, 2 s back and 2 s shut,
    // which makes a loop of 8 s.
    _sequence = Tweens::NewSequence()
                    .Append(Tweens::LocalRotate(left, {0, 0, -90}, _durationOpenDoor))
                    .Join(Tweens::LocalRotate(right, {0, 0, 90}, _durationOpenDoor))
                    .Join(Tweens::LocalMoveY(lift, kLiftUp, _durationMovePlatform))
                    .AppendInterval(_pauseAfterAnimation)
                    .Append(Tweens::LocalMoveY(lift, 0, _durationMovePlatform))
                    .Join(Tweens::LocalRotate(left, {0, 0, 0}, _durationOpenDoor))
                    .Join(Tweens::LocalRotate(right, {0, 0, 0}, _durationOpenDoor))
                    .AppendInterval(_pauseAfterAnimation)
                    .SetLoops(-1, eng::LoopType::Restart);
}

void ShitPlatform::LevelRestart() {
    // Killed first, or the running tweens would move the doors and the lift away from the pose set
    // below.
    _sequence.Kill();
    if (Transform* left = _leftDoor.Get()) left->SetLocalRotation(Quaternion::Identity());
    if (Transform* right = _rightDoor.Get()) right->SetLocalRotation(Quaternion::Identity());
    if (Transform* lift = _eatPlatform.Get())
        lift->SetLocalPosition(_eatPlatformStartLocalPosition);
    // A restart may come during the start offset. If the old wait went on, two routines would each
    // build a cycle, and the handle of the first would be overwritten while it kept moving the
    // same parts.
    StopRoutine(_startRoutine);
    _startRoutine = StartRoutine(StartMove());
}

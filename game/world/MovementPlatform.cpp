/*
 * Moves a platform to and fro with an endless tween and keeps its edible attached to it. Awake
 * records both world positions, Start fills the slot and starts a routine, and that routine builds
 * the tween once the start offset has passed. The base class takes and releases the edible;
 * SpawnEat here adds the parenting, also on a restart, since the base's RestartEat calls it as a
 * virtual method.
 */
#include "game/world/MovementPlatform.h"

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameController.h"
#include "game/core/LevelGenerator.h"
#include "game/world/AppleChanger.h"
#include "game/world/Crystal.h"
#include "game/world/DesignerValue.h"
#include "game/world/Key.h"
#include "game/world/Shit.h"

using eng::Tweens;

HOPLANE_REGISTER_COMPONENT(MovementPlatform)

void MovementPlatform::Reflect(FieldList<MovementPlatform>& f) {
    ReflectPlatform(f);
    f.Field("_pause", &MovementPlatform::_pause)
        .Field("_duration", &MovementPlatform::_duration)
        .Field("_startOffset", &MovementPlatform::_startOffset)
        .Field("_finishTransform", &MovementPlatform::_finishTransform);
}

void MovementPlatform::Awake() {
    // Has to run first: it sets _transform, which the lines below use.
    Platform::Awake();
    designer::Seconds(*this, "_pause", _pause, 1.0f);
    designer::Seconds(*this, "_duration", _duration, 1.0f);
    designer::Seconds(*this, "_startOffset", _startOffset, 0.1f);
    _startPosition = _transform->Position();
    // Without a marker both ends are the same point, so the cycle runs but the platform stays
    // still.
    _finishPosition = _startPosition;
    // Room for the sneakers it carries (two walkers' worth), so boarding allocates nothing.
    _transform->ReserveChildren(_transform->Children().size() + 4);
    if (Transform* marker = _finishTransform.Get()) {
        _finishPosition = marker->Position();
        // Only the marker's look goes; the marker stays where the designer put it.
        std::vector<eng::MeshRenderer*> meshes;
        marker->GetGameObject()->GetComponentsInChildren(meshes, true);
        for (eng::MeshRenderer* mesh : meshes) mesh->SetEnabled(false);
    } else {
        Log::Error(designer::Where(*this) + "._finishTransform: no far position, it stays put");
    }
    _restart = LevelGenerator::LevelRestart.Listen(this, &MovementPlatform::LevelRestart);
}

void MovementPlatform::Start() {
    SpawnEat();
    _startRoutine = StartRoutine(StartMove());
}

void MovementPlatform::OnDestroy() {
    Platform::OnDestroy();
    _movementTween.Kill();
    _restart.Reset();
}

void MovementPlatform::SpawnEat() {
    Platform::SpawnEat();
    Transform* edible = nullptr;
    if (AppleChanger* apple = _appleChanger.Get())
        edible = apple->GetTransform();
    else if (Shit* shit = _shit.Get())
        edible = shit->GetTransform();
    else if (Key* key = _key.Get())
        edible = key->GetTransform();
    else if (Crystal* crystal = _crystal.Get())
        edible = crystal->GetTransform();
    if (!edible) return;
    edible->SetLocalScale(Vector3::One());
    // Rides along with the platform.
    edible->SetParent(_transform.Get(), true);
    // Read back after SetParent, because the local scale is now measured against the platform and
    // need not be one any more.
    if (AppleChanger* apple = _appleChanger.Get()) apple->StartScale = edible->LocalScale();
}

Routine MovementPlatform::StartMove() {
    co_await WaitSeconds{_startOffset};
    _startRoutine = {};
    const Ref<Transform> t(_transform);
    // With a pause of 1 s and a duration of 2 s: rest from 0 to 1, out from 1 to 3, rest from 3 to
    // 4, back from 4 to 6, then again.
    _movementTween = Tweens::NewSequence()
                         .AppendInterval(_pause)
                         .Append(Tweens::Move(t, _finishPosition, _duration))
                         .AppendInterval(_pause)
                         .Append(Tweens::Move(t, _startPosition, _duration))
                         .SetLoops(-1, eng::LoopType::Restart);
}

void MovementPlatform::LevelRestart() {
    // Killed before the position is set, or the tween would go on moving the platform from its old
    // place in the cycle.
    _movementTween.Kill();
    _transform->SetPosition(_startPosition);
    // A restart during the offset would otherwise leave two routines waiting, each building an
    // endless tween.
    StopRoutine(_startRoutine);
    _startRoutine = StartRoutine(StartMove());
}

void MovementPlatform::BootsTriggerEnter(eng::Collider& other) {
    if (!GameController::IsGameStarted() || !other.GetGameObject()->HasTag("BootsTrigger")) return;
    // The trigger sits on a child of the sneaker.
    if (Transform* sneaker = other.GetTransform()->Parent())
        sneaker->SetParent(_transform.Get(), true);
}

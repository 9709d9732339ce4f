/*
 * Marks a platform as reached when an object tagged BootsTrigger enters its trigger during a race.
 * The physics callback passes the object to OnBootsEnter, which sets IsActive and raises the
 * feedback event, and the level restart event clears the flag.
 */
#include "game/world/CheckPointPlatform.h"

#include "engine/physics/Collider.h"
#include "game/core/FeedbackEvents.h"
#include "game/core/GameController.h"
#include "game/core/LevelGenerator.h"

HOPLANE_REGISTER_COMPONENT(CheckPointPlatform)

void CheckPointPlatform::Reflect(FieldList<CheckPointPlatform>& f) {
    ReflectPlatform(f);
    f.Field("_pointStatus", &CheckPointPlatform::_pointStatus)
        .Field("_startPosition", &CheckPointPlatform::_startPosition)
        .Field("_portal", &CheckPointPlatform::_portal);
}

void CheckPointPlatform::Awake() {
    Platform::Awake();
    _levelRestartCheckPoint =
        LevelGenerator::LevelRestart.Listen(this, &CheckPointPlatform::LevelRestart);
}

Vector3 CheckPointPlatform::StartPosition() const {
    const Transform* t = _startPosition ? _startPosition.Get() : GetTransform();
    return t->Position();
}

void CheckPointPlatform::OnBootsEnter(const GameObject& other) {
    // Testing IsActive gives one event per run: a second trigger finds the flag set and does
    // nothing.
    if (GameController::IsGameStarted() && !IsActive && other.HasTag("BootsTrigger")) {
        IsActive = true;
        FeedbackEvents::CheckpointReached.Raise(GetTransform()->Position());
    }
}

void CheckPointPlatform::OnTriggerEnter(eng::Collider& other) {
    OnBootsEnter(*other.GetGameObject());
}

/*
 * Hands itself to the level generator on waking and reports where the walker spawns.
 */
#include "game/world/StartPlatform.h"

#include "game/core/LevelGenerator.h"

HOPLANE_REGISTER_COMPONENT(StartPlatform)

void StartPlatform::Reflect(FieldList<StartPlatform>& f) {
    ReflectPlatform(f);
    f.Field("_startPosition", &StartPlatform::_startPosition);
}

void StartPlatform::Awake() {
    // Platform::Awake is not called, so _transform is set here.
    _transform = GetTransform();
    LevelGenerator::SetStartPlatform(this);
}

Vector3 StartPlatform::StartPosition() const {
    const Transform* t = _startPosition ? _startPosition.Get() : GetTransform();
    return t->Position();
}

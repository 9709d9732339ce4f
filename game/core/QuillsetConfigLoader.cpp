/*
 * Waits out kLoadDelay in a routine, sets IsLoad before raising OnLoad so listeners see it true,
 * then destroys its own object.
 */
#include "game/core/QuillsetConfigLoader.h"

HOPLANE_REGISTER_COMPONENT(QuillsetConfigLoader)

void QuillsetConfigLoader::Start() {
    StartRoutine(Load());
}

Routine QuillsetConfigLoader::Load() {
    co_await WaitSeconds{kLoadDelay};
    IsLoad = true;
    OnLoad.Raise();
    Scene::Destroy(GetGameObject());
}

void QuillsetConfigLoader::Reset() {
    OnLoad.Clear();
    IsLoad = false;
}

/*
 * Applies fixed values for level complexity, camera and sneaker model, passing complexity on to
 * LevelGenerator and the model to SneakersParent. Nothing is read from the loaded config here:
 * OnLoad only decides when Apply runs again and ConfigUpdated is raised.
 */
#include "game/level/QuillConfigLoader.h"

#include "game/core/LevelGenerator.h"
#include "game/core/QuillsetConfigLoader.h"
#include "game/walkers/SneakersParent.h"

void QuillConfigLoader::Init() {
    _onLoad = QuillsetConfigLoader::OnLoad.Listen([] { ConfigLoaded(); });
}

void QuillConfigLoader::Apply() {
    LevelComplexity = FixedLevelComplexity;
    LevelGenerator::LevelComplexity = LevelComplexity;
    CameraConfig = 0;
    IsFirstCameraConfig = CameraConfig == 0;
    SneakersParent::Model = ::ModelEnum::Gouse;
    _applied = true;
}

void QuillConfigLoader::LoadDefaultValue() {
    Apply();
}

void QuillConfigLoader::ConfigLoaded() {
    Apply();
    ConfigUpdated.Raise();
}

void QuillConfigLoader::ApplyIfNotApplied() {
    // Keeps values already applied, whereas LoadDefaultValue and ConfigLoaded overwrite them each
    // time.
    if (!_applied) Apply();
}

void QuillConfigLoader::Reset() {
    _onLoad.Reset();
    ConfigUpdated.Clear();
    LevelComplexity = ::LevelComplexity::Easy;
    FixedLevelComplexity = ::LevelComplexity::Easy;
    CameraConfig = 0;
    ModelEnum = 0;
    IsFirstCameraConfig = true;
    SneakersParent::Model = ::ModelEnum::None;
    _applied = false;
}

/*
 * Brings the game services and the engine platform up in a fixed order, ending with scene
 * registration. A failed windowed start either returns false, before pointer and scenes are set,
 * or is retried headless when a note was given.
 */
#include "game/flow/GameStartup.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "game/core/GameScene.h"
#include "game/core/PointerSource.h"
#include "game/flow/Services.h"

bool GameStartup::Start(eng::PlatformOptions& options, const std::string& fallbackNote) {
    Services::Wire();
    eng::Time::SetTargetFrameRate(60);
    if (!eng::Platform::Init(options) && !options.headless) {
        if (fallbackNote.empty()) return false;
        eng::Log::Error(fallbackNote);
        options.headless = true;
        eng::Platform::Init(options);
    }
    UseEnginePointer();
    GameScene::Register();
    return true;
}

void GameStartup::UseEnginePointer() {
    PointerSource::IsHeld = [] { return eng::Input::IsPointerHeld(); };
}

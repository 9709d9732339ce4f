/*
 * Sets up races for the benchmarks, either by generating a level directly or by loading the game
 * scene and stepping it with a bot.
 */
#include "RaceSetup.h"

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/GameScene.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"
#include "game/core/PointerSource.h"
#include "game/core/PoolObjects.h"
#include "game/flow/Services.h"

void bench::OpenLongestLevel() {
    eng::Log::SetConsole(false);
    Services::ResetAll();
    // The index counts from zero, so 9 selects the tenth level.
    eng::Prefs::SetInt(PlayerData::KeyCurrentLevelIndexGenerator, 9);  // Easy10
    eng::GameObject::Create("Hub")->AddComponent<ApplicationObserver>();
    LevelGenerator::Generate(nullptr);
    eng::FrameLoop::RunFrame(1.0f / 60.0f);
}

bench::ScreenRace::ScreenRace() {
    GameScene::Register();
    eng::Scene::LoadSceneImmediate(GameScene::kMain);
    // The hook is static and captures nothing, so it can stay installed after this object is gone.
    PointerSource::IsHeld = [] { return eng::Input::IsPointerHeld(); };
}

void bench::ScreenRace::Frame() {
    BeforeFrame();
    eng::FrameLoop::RunFrame(1.0f / 60.0f);
}

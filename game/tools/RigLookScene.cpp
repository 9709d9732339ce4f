/*
 * Registers a scene under a name, loads it and hands the frame loop to the shared look runner.
 * Build leaves the level it made in _level, and the per-frame hook works from that: it first puts
 * walkers on the roads, later starts the race. Meanwhile PointerSource::IsHeld is a scripted
 * answer.
 */
#include "game/tools/RigLookScene.h"

#include "game/core/GameScene.h"

#include <cstdlib>

#include "engine/platform/Platform.h"
#include "engine/render/RenderSettings.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/GameController.h"
#include "game/core/LevelCasher.h"
#include "game/core/PointerSource.h"
#include "game/core/PoolObjects.h"
#include "game/tools/LookRun.h"
#include "game/tools/PreviewScene.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/Level.h"
#include "game/world/Road.h"

namespace riglook {

namespace {

// Counted at the 60 frames a second Run asks for, so a run of 30 frames ends with the race not
// started.
constexpr int kStartFrame = 60;  // the race starts after a second of standing

// Stays empty when there is no Easy level; SpawnWalkers then does nothing.
Ref<Level> _level;

void Build() {
    eng::RenderSettings::Reset();
    GameScene::ApplySceneLook();
    if (auto hub = Templates::Load("Hub")) Templates::Instantiate(hub);
    GameController::StandDown();  // this scene lays out its own level
    const auto& levels = LevelCasher::GetLevels(LevelComplexity::Easy);
    if (levels.empty()) return;
    GameObject* copy =
        Templates::Instantiate(levels.front().Get(), ApplicationObserver::LevelContainer());
    _level = copy ? copy->GetComponent<Level>() : nullptr;
    preview::AddLookCamera({-9.0f, 4.5f, 0.0f}, {2.0f, 0.5f, 0.0f}, 70);
}

void SpawnWalkers() {
    Level* level = _level.Get();
    if (!level) return;
    // HOPLANE_RIG_MODEL=Boy or None shows the other bodies (the start-up chose the goose).
    if (const char* model = std::getenv("HOPLANE_RIG_MODEL")) {
        const std::string m = model;
        // The match is exact: "boy" or any other value leaves the model as it was.
        if (m == "Boy") SneakersParent::Model = ModelEnum::Boy;
        if (m == "None") SneakersParent::Model = ModelEnum::None;
    }
    for (const Ref<Road>& ref : level->Roads) {
        Road* road = ref.Get();
        if (!road) continue;
        SneakersParent* walker =
            PoolObjects::Get<SneakersParent>(nullptr, road->GetCheckPointStartPosition(false));
        if (walker) walker->InitMyRoad(road);
    }
}

}  // namespace

int Run(int frames, const std::string& screenshot) {
    Scene::RegisterScene("rig-look", Build);
    eng::PlatformOptions po;
    if (!eng::Platform::Init(po)) return 1;
    Time::SetTargetFrameRate(60);
    Scene::LoadSceneImmediate("rig-look");
    // Not held until kStartFrame, whatever the real pointer does.
    PointerSource::IsHeld = [] { return false; };
    looktool::LookHooks hooks;
    hooks.after = [](int frame) {
        if (frame == 1) SpawnWalkers();  // the platforms fill their slots on their first frame
        if (frame == kStartFrame) {
            GameController::SetIsGameStarted(true);
            PointerSource::IsHeld = [] { return true; };
        }
        return 0;
    };
    const int rc = looktool::RunLookFrames(frames, screenshot, hooks);
    // IsHeld is shared state that would outlast this run; the early return above comes before it
    // is replaced.
    PointerSource::Reset();
    return rc;
}

}  // namespace riglook

// The timed obstacles' own cost: a level spawned in the game scene with no walkers and
// every frame timed, so what the obstacles' cycles, shakes and moving trigger volumes
// add shows against a level of the same size without them.
#include <benchmark/benchmark.h>

#include <chrono>

#include "AllocCounter.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/GameController.h"
#include "game/core/GameScene.h"
#include "game/core/GlobalTimer.h"
#include "game/core/InputController.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PoolObjects.h"
#include "game/flow/Services.h"
#include "game/walkers/BoosterController.h"
#include "game/walkers/CheckPointController.h"
#include "game/walkers/CollisionController.h"
#include "game/walkers/FinishController.h"
#include "game/walkers/Reviver.h"
#include "game/world/VisibleController.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

// Arg 0: ShowObstacles (24 platforms a lane, twelve obstacles of every kind); arg 1:
// Easy02 (26 platforms a lane, none).
void BM_ObstacleFrame(benchmark::State& state) {
    eng::Log::SetConsole(false);
    Services::ResetAll();
    GameScene::Register();
    eng::Scene::LoadSceneImmediate(GameScene::kMain);
    GameController::StandDown();
    const char* name = state.range(0) == 0 ? "ShowObstacles" : "Easy02";
    Templates::Instantiate(Templates::LoadLevel(name), ApplicationObserver::LevelContainer());
    for (int i = 0; i < 240; ++i) eng::FrameLoop::RunFrame(kFrame);  // every cycle running
    std::uint64_t allocs = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const auto a0 = bench::Allocations();
        const auto t0 = Clock::now();
        eng::FrameLoop::RunFrame(kFrame);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        allocs += bench::Allocations() - a0;
        ++frames;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frames));
    state.counters["tweens"] = benchmark::Counter(eng::Tweens::Count());
    state.SetLabel(name);
    Services::ResetAll();
}
BENCHMARK(BM_ObstacleFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

// Game core benchmarks: the pool's hand-out and parking, spawning the longest shipped
// level, and a steady frame of the hub with that level in the scene.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"
#include "game/core/PoolObjects.h"
#include "game/flow/Services.h"
#include "game/world/Crystal.h"

namespace {

void StartGame(int levelIndex) {
    eng::Log::SetConsole(false);  // unknown component types are reported once per spawn
    Services::ResetAll();
    eng::Prefs::SetInt(PlayerData::KeyCurrentLevelIndexGenerator, levelIndex);
    GameObject::Create("Hub")->AddComponent<ApplicationObserver>();
}

// Objects left in the scene at exit outlive the engine's handle table: clear them.
void EndGame() {
    Services::ResetAll();
}

void BM_PoolGetRelease(benchmark::State& state) {
    StartGame(0);
    PoolObjects::Release(PoolObjects::Get<Crystal>(), true);
    const auto before = bench::Allocations();
    for (auto _ : state) {
        Crystal* c = PoolObjects::Get<Crystal>();
        PoolObjects::Release(c, true);
    }
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(bench::Allocations() - before) /
                           static_cast<double>(state.iterations()));
    EndGame();
}
BENCHMARK(BM_PoolGetRelease);

void BM_LevelSpawn80(benchmark::State& state) {
    StartGame(9);  // Easy10: 80 platforms on each of three lanes
    eng::FrameLoop::RunFrame(1.0f / 60.0f);
    for (auto _ : state) {
        LevelGenerator::Generate(nullptr);
        eng::FrameLoop::RunFrame(1.0f / 60.0f);  // first frame: slots fill, the old copy goes
    }
    EndGame();
}
BENCHMARK(BM_LevelSpawn80)->Unit(benchmark::kMillisecond);

void BM_HubFrameLevel80(benchmark::State& state) {
    StartGame(9);
    LevelGenerator::Generate(nullptr);
    for (int i = 0; i < 10; ++i) eng::FrameLoop::RunFrame(1.0f / 60.0f);
    const auto before = bench::Allocations();
    for (auto _ : state) eng::FrameLoop::RunFrame(1.0f / 60.0f);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::Allocations() - before) /
                           static_cast<double>(state.iterations()));
    EndGame();
}
BENCHMARK(BM_HubFrameLevel80)->Unit(benchmark::kMicrosecond);

}  // namespace

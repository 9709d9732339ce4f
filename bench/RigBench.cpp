// The walker rig in a race: one headless frame of the longest shipped level (80
// platforms on each of three lanes) with a walker from the pool on every lane (goose
// bodies, springs, lines, squash animations; the player's held by a bot, two computer
// walkers on their ticks). Timed is the whole frame, physics step included; its share
// is reported apart. Every 15 s of game time the walkers go back to the pool and
// fresh ones are taken at the starts, outside the timed frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "AllocCounter.h"
#include "PhysicsTiming.h"
#include "RaceSetup.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/GameController.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"
#include "game/core/PointerSource.h"
#include "game/core/PoolObjects.h"
#include "game/flow/Services.h"
#include "game/walkers/FinishController.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/Level.h"
#include "game/world/Road.h"

namespace {

using Clock = std::chrono::steady_clock;

void SpawnAll(std::vector<Ref<SneakersParent>>& walkers) {
    for (Ref<SneakersParent>& ref : walkers)
        if (SneakersParent* w = ref.Get()) {
            FinishController::BootsDead(w);
            w->OnReturnToPool();
            Scene::DestroyImmediate(w->GetGameObject());
        }
    walkers.clear();
    LevelGenerator::RestartLevel();
    for (const Ref<Road>& road : LevelGenerator::CurrentLevel->Roads) {
        SneakersParent* w =
            PoolObjects::Get<SneakersParent>(nullptr, road->GetCheckPointStartPosition(false));
        if (!w) continue;
        w->InitMyRoad(road.Get());
        FinishController::BootsSpawned(w);
        walkers.emplace_back(w);
    }
}

void BM_RigFrame80(benchmark::State& state) {
    bench::OpenLongestLevel();
    constexpr float kFrame = 1.0f / 60.0f;
    std::vector<Ref<SneakersParent>> walkers;
    SpawnAll(walkers);
    PointerSource::IsHeld = [] { return true; };
    GameController::SetIsGameStarted(true);
    eng::FrameLoop::SetPhysicsStep(&bench::TimedSimulate);
    for (int i = 0; i < 120; ++i) eng::FrameLoop::RunFrame(kFrame);  // warm up

    std::uint64_t allocs = 0;
    bench::g_physicsAllocs = 0;
    std::int64_t frames = 0, sinceStart = 0;
    double physics = 0, total = 0;
    for (auto _ : state) {
        if (++sinceStart > 900) {
            SpawnAll(walkers);
            eng::FrameLoop::RunFrame(kFrame);
            sinceStart = 0;
        }
        bench::g_physicsSeconds = 0;
        const auto a0 = bench::Allocations();
        const auto t0 = Clock::now();
        eng::FrameLoop::RunFrame(kFrame);
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        allocs += bench::Allocations() - a0;
        ++frames;
        physics += bench::g_physicsSeconds;
        total += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frames));
    state.counters["physicsAllocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::g_physicsAllocs) / static_cast<double>(frames));
    state.counters["physics%"] = benchmark::Counter(total > 0 ? 100.0 * physics / total : 0);
    state.counters["budget%"] =
        benchmark::Counter(100.0 * total / static_cast<double>(frames) / (1.0 / 60.0));
    state.counters["bodies"] = benchmark::Counter(eng::Physics::BodyCount());

    eng::FrameLoop::SetPhysicsStep(nullptr);
    Services::ResetAll();
}
BENCHMARK(BM_RigFrame80)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

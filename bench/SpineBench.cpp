// The stepping spine: one headless frame of the longest shipped level (80 platforms
// on each of three lanes) with a plain walker stepping on every lane (the player's
// held by a bot, two computer walkers deciding on their ticks). Timed is the game
// logic of the frame, the physics step left out: the step runs, but its time and
// allocations are taken off each frame. The race goes back to the start every 15 s
// of game time, outside the timed frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "AllocCounter.h"
#include "PhysicsTiming.h"
#include "RaceSetup.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tweens.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/GameController.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"
#include "game/core/PointerSource.h"
#include "game/core/PoolObjects.h"
#include "game/flow/Services.h"
#include "game/walkers/FinishController.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakerMover.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/Level.h"
#include "game/world/Platform.h"
#include "game/world/Road.h"

namespace {

using Clock = std::chrono::steady_clock;

// Both sneakers of every walker back on their start platform, the race still on.
void BackToStart(const std::vector<Ref<SneakersParent>>& walkers) {
    LevelGenerator::RestartLevel();
    for (const Ref<SneakersParent>& ref : walkers) {
        SneakersParent* w = ref.Get();
        if (!w || !w->_myRoad) continue;
        const Platform* start = w->_myRoad->Platforms.front().Get();
        for (Sneaker* s : {w->_leftSneaker.Get(), w->_rightSneaker.Get()}) {
            const bool left = s == w->_leftSneaker.Get();
            s->SetPosition(left ? start->LeftBoots->Position() : start->RightBoots->Position());
            if (eng::RigidBody* body = s->RigidBody.Get()) body->SetVelocity(Vector3::Zero());
        }
    }
}

void BM_SpineFrame80(benchmark::State& state) {
    bench::OpenLongestLevel();
    constexpr float kFrame = 1.0f / 60.0f;
    std::vector<Ref<SneakersParent>> walkers;
    for (const Ref<Road>& road : LevelGenerator::CurrentLevel->Roads) {
        SneakersParent* w = SneakersParent::SpawnPlain(road.Get());
        FinishController::BootsSpawned(w);
        walkers.emplace_back(w);
    }
    PointerSource::IsHeld = [] { return true; };
    GameController::SetIsGameStarted(true);
    eng::FrameLoop::SetPhysicsStep(&bench::TimedSimulate);
    for (int i = 0; i < 120; ++i) eng::FrameLoop::RunFrame(kFrame);  // warm up

    std::uint64_t allocs = 0;
    std::int64_t frames = 0, sinceStart = 0;
    for (auto _ : state) {
        if (++sinceStart > 900) {
            BackToStart(walkers);
            sinceStart = 0;
        }
        bench::g_physicsSeconds = 0;
        bench::g_physicsAllocs = 0;
        const auto a0 = bench::Allocations();
        const auto t0 = Clock::now();
        eng::FrameLoop::RunFrame(kFrame);
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        allocs += bench::Allocations() - a0 - bench::g_physicsAllocs;
        ++frames;
        state.SetIterationTime(seconds - bench::g_physicsSeconds);
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frames));
    state.counters["tweens"] = benchmark::Counter(eng::Tweens::Count());

    eng::FrameLoop::SetPhysicsStep(nullptr);
    Services::ResetAll();
}
BENCHMARK(BM_SpineFrame80)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

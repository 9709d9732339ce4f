// A whole race frame: the game scene Main on the longest shipped level (80 platforms on
// each of three lanes), the race flow with its pooled walkers, the player's held by a
// bot and two computer walkers, pickups, revival and the camera follower. Everything
// the frame does is timed, the physics step included. When a race ends the level is
// restarted outside the timed frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "AllocCounter.h"
#include "RaceSetup.h"
#include "engine/app/FrameLoop.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/GameController.h"
#include "game/core/GameScene.h"
#include "game/core/GlobalTimer.h"
#include "game/core/InputController.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"
#include "game/core/PointerSource.h"
#include "game/core/PoolObjects.h"
#include "game/flow/Services.h"
#include "game/tools/ScreenBot.h"
#include "game/walkers/BoosterController.h"
#include "game/walkers/CheckPointController.h"
#include "game/walkers/CollisionController.h"
#include "game/walkers/FinishController.h"
#include "game/walkers/Reviver.h"
#include "game/world/VisibleController.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_RaceFrame(benchmark::State& state) {
    eng::Log::SetConsole(false);
    Services::ResetAll();
    eng::Prefs::SetInt(PlayerData::KeyCurrentLevelIndexGenerator, 9);  // Easy10, the longest
    eng::Prefs::SetInt(PlayerData::KeyCurrentLevel, 2);                // not a bonus level
    bench::ScreenRace race;
    auto frame = [&race] { race.Frame(); };
    auto ready = [&] { bench::ScreenRace::WaitForStart(frame, 60); };
    ready();

    std::uint64_t allocs = 0;
    std::int64_t frames = 0, restarts = 0;
    for (auto _ : state) {
        if (!GameController::IsGameStarted()) {
            state.PauseTiming();
            GameController::RestartLevel();
            ready();
            ++restarts;
            state.ResumeTiming();
        }
        const auto a0 = bench::Allocations();
        const auto t0 = Clock::now();
        frame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        allocs += bench::Allocations() - a0;
        ++frames;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frames));
    state.counters["restarts"] = benchmark::Counter(static_cast<double>(restarts));
    Services::ResetAll();
}
BENCHMARK(BM_RaceFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The steady-frame allocation check (run by ctest): seeded races on a shipped level,
// 2,000 frames after the warm-up, fail on any heap allocation in a steady frame (each
// level alone, all of them in one process, and all of them in a row in one scene). Pools and
// lists grow while the level loads and the race warms up, as on a phone. Steady frames are
// those of a race under way: from the first walker's finish (the finish show, the saves,
// the result screens) to the next start is not.
struct SteadyLevel {
    const char* name;
    LevelComplexity complexity;
    int index;   // in the complexity's list
    int number;  // the level number: a multiple of five is a bonus level
};
constexpr SteadyLevel kSteadyLevels[] = {
    {"Easy10", LevelComplexity::Easy, 9, 2},   // the benchmarks' level
    {"Easy30", LevelComplexity::Easy, 29, 3},  // long, with every kind of obstacle
    {"Hard12", LevelComplexity::Hard, 11, 4},  // the longest hard level
    {"Bonus01", LevelComplexity::Easy, 0, 5},  // crystals, and the revive screen at a death
};

// Counts the heap allocations of steady frames over kFrames frames of the level now
// spawned, restarting it whenever a race ends.
struct SteadyCount {
    std::uint64_t allocs = 0;
    int framesWithAllocs = 0, firstFrame = -1, steady = 0;
};

void PlaySteady(bench::ScreenRace& race, SteadyCount& count) {
    constexpr int kFrames = 2000;
    auto frame = [&race] { race.Frame(); };
    bool finished = false;
    auto onFinish = [&finished](SneakersParent*) { finished = true; };
    eng::Subscription playerDone = FinishController::GameFinished.Listen(onFinish);
    eng::Subscription aiDone = FinishController::AIFinished.Listen(onFinish);
    auto ready = [&] {
        bench::ScreenRace::WaitForStart(frame, 120);
        finished = false;
    };
    // HOPLANE_ALLOC_TRACE=N prints the stacks of the first N allocations of steady frames.
    const char* trace = std::getenv("HOPLANE_ALLOC_TRACE");
    int traceLeft = trace ? std::atoi(trace) : 0;
    ready();
    for (int i = 0; i < kFrames; ++i) {
        if (!GameController::IsGameStarted() || finished) {
            GameController::RestartLevel();
            ready();
        }
        if (traceLeft > 0) {
            std::fprintf(stderr, "=== frame %d\n", i);
            bench::TraceAllocations(traceLeft);
        }
        const auto a0 = bench::Allocations();
        frame();
        const auto n = bench::Allocations() - a0;
        bench::TraceAllocations(0);
        if (!GameController::IsGameStarted() || finished) continue;  // not a race under way
        if (traceLeft > 0) std::fprintf(stderr, "=== steady\n");
        traceLeft -= static_cast<int>(std::min<std::uint64_t>(n, traceLeft));
        ++count.steady;
        if (n == 0) continue;
        count.allocs += n;
        if (count.framesWithAllocs++ == 0) count.firstFrame = i;
    }
    playerDone.Reset();
    aiDone.Reset();
}

void Report(benchmark::State& state, const SteadyCount& count, const std::string& where) {
    state.counters["steady frames"] = benchmark::Counter(count.steady);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(count.allocs));
    if (count.allocs > 0)
        state.SkipWithError((std::to_string(count.allocs) + " heap allocations in " +
                             std::to_string(count.framesWithAllocs) +
                             " steady frames, the first in " + where + "frame " +
                             std::to_string(count.firstFrame))
                                .c_str());
}

// The store and the difficulty that make `level` the next one spawned.
void PlaceAt(const SteadyLevel& level) {
    eng::Prefs::SetInt(PlayerData::KeyCurrentLevelIndexGenerator, level.index);
    eng::Prefs::SetInt(PlayerData::KeyCurrentLevel, level.number);
    eng::Prefs::SetInt(PlayerData::KeyBonusLevelIndexGenerated, level.index);
    LevelGenerator::LevelComplexity = level.complexity;
}

void BM_RaceSteadyAllocs(benchmark::State& state, SteadyLevel level) {
    eng::Log::SetConsole(false);
    Services::ResetAll();
    // With sound: the game's sounds decoded into the mixer, which runs on SDL's audio
    // thread (the dummy driver here); its allocations count too.
    eng::Audio::OpenDevice();
    eng::Random::InitState(20260101);
    PlaceAt(level);
    bench::ScreenRace race;
    LevelGenerator::LevelComplexity = level.complexity;  // before the first level starts
    SteadyCount count;
    for (auto _ : state) PlaySteady(race, count);
    Report(state, count, "");
    Services::ResetAll();
}
const bool kSteadyRegistered = [] {
    for (const SteadyLevel& level : kSteadyLevels)
        benchmark::RegisterBenchmark((std::string("BM_RaceSteadyAllocs/") + level.name).c_str(),
                                     BM_RaceSteadyAllocs, level)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

// The same levels as a session plays them: one scene, never reset, each level following
// the one before through the race flow's level change. Whatever one level leaves behind
// (pools sized for it, lists, parked objects) is what the next one starts from.
void BM_RaceSteadyAllocsInARow(benchmark::State& state) {
    eng::Log::SetConsole(false);
    Services::ResetAll();
    eng::Audio::OpenDevice();  // with sound, as above
    eng::Random::InitState(20260101);
    PlaceAt(kSteadyLevels[0]);
    bench::ScreenRace race;
    LevelGenerator::LevelComplexity = kSteadyLevels[0].complexity;
    SteadyCount total;
    std::string firstAt;
    for (auto _ : state) {
        bool first = true;
        for (const SteadyLevel& level : kSteadyLevels) {
            if (!first) {
                // As the continue button moves the counters on, to this level.
                PlayerData::SetCurrentLevelIndexGenerator(level.index);
                PlayerData::SetCurrentLevel(level.number);
                PlayerData::SetBonusLevelIndexGenerated(level.index);
                LevelGenerator::LevelComplexity = level.complexity;
                GameController::DestroyLevel();
                GameController::GameStart(false);
            }
            first = false;
            SteadyCount count;
            PlaySteady(race, count);
            if (count.allocs > 0 && firstAt.empty())
                firstAt = std::string(level.name) + " (after " +
                          std::to_string(&level - kSteadyLevels) + " levels), ";
            total.allocs += count.allocs;
            total.steady += count.steady;
            if (total.firstFrame < 0) total.firstFrame = count.firstFrame;
            total.framesWithAllocs += count.framesWithAllocs;
        }
    }
    Report(state, total, firstAt);
    Services::ResetAll();
}
BENCHMARK(BM_RaceSteadyAllocsInARow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// A whole race frame on the platforms showcase: moving, door and crumbling platforms
// and a cannon on each of its three lanes, with the race flow, the bot-held player and
// two computer walkers (deaths and respawns included). The showcase is not in the
// shipped catalogue, so the benchmark plays it from a copy of the assets whose level
// list names it alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "AllocCounter.h"
#include "RaceSetup.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/Template.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/GameController.h"
#include "game/core/GameScene.h"
#include "game/core/GlobalTimer.h"
#include "game/core/InputController.h"
#include "game/core/LevelCasher.h"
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
#include "game/walkers/SneakersParent.h"
#include "game/world/VisibleController.h"

namespace {

// assets/ with a level list of the showcase alone; returns the folder.
std::filesystem::path ShowcaseAssets() {
    namespace fs = std::filesystem;
    const fs::path from = HOPLANE_SOURCE_DIR "/assets";
    const fs::path to =
        fs::temp_directory_path() / ("hoplane-bench-platforms-" + std::to_string(::getpid()));
    fs::remove_all(to);
    fs::create_directories(to);
    for (const char* kind : {"configs", "templates", "materials"})
        fs::copy(from / kind, to / kind, fs::copy_options::recursive);
    fs::create_directories(to / "levels");
    fs::copy(from / "levels" / "ShowPlatforms.json", to / "levels" / "ShowPlatforms.json");
    std::ofstream(to / "configs" / "LevelStorage.json", std::ios::trunc)
        << R"({"_levelConfig":[{"LevelComplexity":"Easy","Levels":["ShowPlatforms"]}],)"
           R"("_bonusLevels":[],"_xBonusLevel":0,"_complexity":"Easy"})";
    return to;
}

using Clock = std::chrono::steady_clock;

void BM_RaceFramePlatforms(benchmark::State& state) {
    eng::Log::SetConsole(false);
    const std::string savedRoot = eng::Assets::Root();
    const std::filesystem::path root = ShowcaseAssets();
    eng::Assets::SetRoot(root.string());
    Services::ResetAll();
    eng::Prefs::SetInt(PlayerData::KeyCurrentLevel, 2);  // not a bonus level
    bench::ScreenRace race;
    auto frame = [&race] { race.Frame(); };
    // Past the first cycle of every kind: each moving, door and cannon cycle has run.
    auto ready = [&] { bench::ScreenRace::WaitForStart(frame, 240); };
    ready();

    // The walkers on the lanes: a frame that changes them (a respawn) copies a walker.
    auto walkers = [] {
        std::uint64_t key = 0;
        for (auto* list :
             {&GameController::PlayerSneakerParents(), &GameController::AiSneakerParents()})
            for (const auto& w : *list) key = key * 31 + reinterpret_cast<std::uintptr_t>(w.Get());
        return key;
    };
    std::uint64_t allocs = 0, steadyAllocs = 0;
    std::int64_t frames = 0, steadyFrames = 0, restarts = 0;
    for (auto _ : state) {
        if (!GameController::IsGameStarted()) {
            state.PauseTiming();
            GameController::RestartLevel();
            ready();
            ++restarts;
            state.ResumeTiming();
        }
        const std::uint64_t before = walkers();
        const auto a0 = bench::Allocations();
        const auto t0 = Clock::now();
        frame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        const auto spent = bench::Allocations() - a0;
        allocs += spent;
        ++frames;
        if (walkers() == before) {
            steadyAllocs += spent;
            ++steadyFrames;
        }
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frames));
    state.counters["allocs/steady frame"] = benchmark::Counter(
        static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames ? steadyFrames : 1));
    state.counters["restarts"] = benchmark::Counter(static_cast<double>(restarts));
    PointerSource::Reset();
    Services::ResetAll();
    eng::Assets::SetRoot(savedRoot);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_RaceFramePlatforms)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

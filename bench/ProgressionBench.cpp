// Reward catalogue start-up on a real store file (the first start writes one key per
// reward, each flushed at once; later starts write nothing) and a whole boost cycle.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "AllocCounter.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "game/core/GlobalTimer.h"
#include "game/core/PlayerData.h"
#include "game/progression/RewardManager.h"
#include "game/walkers/BoosterController.h"

namespace {

// The process id keeps concurrent runs on separate files, while calls within one run get the same
// path.
std::filesystem::path StoreFile() {
    return std::filesystem::temp_directory_path() /
           ("hoplane-bench-rewards-" + std::to_string(::getpid()) + ".db");
}

// One complete start and shutdown. The store is open before either Init runs, and both Resets drop
// the in-memory state, so the next call has to start again from the file.
void StartCatalogue(const std::filesystem::path& file) {
    eng::Prefs::Open(file.string());
    PlayerData::Init();
    RewardManager::Init();
    eng::Prefs::Close();
    RewardManager::Reset();
    PlayerData::Reset();
}

void BM_RewardCatalogueFirstStart(benchmark::State& state) {
    eng::Log::SetConsole(false);  // the shipped level list is not what this measures
    const auto file = StoreFile();
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass needs a missing file to count as a first start. Deleting it is untimed, and
        // StartCatalogue has already closed the store by then.
        std::filesystem::remove(file);
        state.ResumeTiming();
        StartCatalogue(file);
    }
    std::filesystem::remove(file);
    // StartCatalogue leaves the store closed, so an in-memory one is opened for whatever runs
    // next.
    eng::Prefs::OpenInMemory();
}
BENCHMARK(BM_RewardCatalogueFirstStart)->Unit(benchmark::kMillisecond);

void BM_RewardCatalogueLaterStart(benchmark::State& state) {
    eng::Log::SetConsole(false);
    const auto file = StoreFile();
    std::filesystem::remove(file);
    // This untimed start writes the reward keys, so the timed ones find them present.
    StartCatalogue(file);
    for (auto _ : state) StartCatalogue(file);
    std::filesystem::remove(file);
    eng::Prefs::OpenInMemory();
}
BENCHMARK(BM_RewardCatalogueLaterStart)->Unit(benchmark::kMillisecond);

void BM_BoostCycle(benchmark::State& state) {
    auto booster = BoosterController::Create();
    const auto before = bench::Allocations();
    for (auto _ : state) {
        for (int i = 0; i < booster->CountAppleToBoost; ++i) booster->AddApple();
        // The inclusive bound raises one tick more than BoostDuration: a duration of 5 gives 6
        // ticks.
        for (int i = 0; i <= booster->BoostDuration; ++i) GlobalTimer::Tick.Raise(1);
    }
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(bench::Allocations() - before) /
                           static_cast<double>(state.iterations()));
    booster->Destroy();
    BoosterController::Reset();
}
BENCHMARK(BM_BoostCycle);

}  // namespace

// Replaying a recorded run headless, verifying every hash: the screen bot plays races
// from a fresh player's progress until a minute of game time is recorded, then each
// iteration starts a fresh program from the record and plays it back, from the intro on.
// The counter replay_ms_per_60s is what a 60 s race costs to replay.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "game/core/GameScene.h"
#include "game/core/PointerSource.h"
#include "game/flow/Services.h"
#include "game/tools/HeadlessPlay.h"
#include "game/tools/RaceRecorder.h"
#include "game/tools/RaceReplay.h"

namespace {

void StartProgram() {
    PointerSource::IsHeld = [] { return eng::Input::IsPointerHeld(); };
    GameScene::Register();
    eng::Scene::LoadSceneImmediate(GameScene::kIntro);
}

void BM_ReplayMinuteHeadless(benchmark::State& state) {
    eng::Log::SetConsole(false);
    Services::ResetAll();
    eng::Random::InitState(1);
    eng::Input::Reset();
    eng::Screen::Reset();
    RaceRecord record;
    {
        RaceRecorder recorder(1);
        StartProgram();
        while (recorder.Frames() < 3600) HeadlessPlay::Run(1, true);
        recorder.Finish();
        record = DecodeRecord(recorder.Bytes()).record;
    }
    using Clock = std::chrono::steady_clock;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Services::ResetAll();
        RaceReplay::Prepare(record);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        StartProgram();
        const ReplayOutcome out = RaceReplay::Play(record, true);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        if (!out.Matches()) state.SkipWithError(out.Verdict().c_str());
    }
    const double gameSeconds = static_cast<double>(record.frames) / 60.0;
    state.counters["frames"] = static_cast<double>(record.frames);
    state.counters["record_bytes"] = static_cast<double>(record.Encode().size());
    state.counters["replay_ms_per_60s"] =
        seconds / static_cast<double>(state.iterations()) / gameSeconds * 60.0 * 1000.0;
    Services::ResetAll();
}
BENCHMARK(BM_ReplayMinuteHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

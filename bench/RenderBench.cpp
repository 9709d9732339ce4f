// Rendering, UI and particle benchmarks. Each reports heap allocations per iteration
// in steady state ("allocs"); the GL frames run only where a display exists
// (xvfb-run -s "-screen 0 540x960x24" build/release/hoplane-bench --benchmark_filter=Gl).
//
// The drawn race frame: the game scene racing Easy10 (80 platforms a lane) or a
// generated level of 320 or 1280 platforms a lane, the player's walker held by a bot; each
// frame is the whole frame loop and, with GL, the swap (vsync and pacing off). The
// headless one draws through the null backend, so it counts the renderer's culling and
// batching without a GPU. Counters: draw calls, triangles and meshes culled a frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "apps/hoplane/LookCheck.h"
#include "bench/AllocCounter.h"
#include "bench/LongLevel.h"
#include "bench/RaceSetup.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/Template.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameController.h"
#include "game/core/GameScene.h"
#include "game/core/PlayerData.h"
#include "game/core/PointerSource.h"
#include "game/flow/Services.h"
#include "game/tools/ScreenBot.h"

using namespace eng;

namespace {

void LoadLookCheck() {
    InstallEngineSystems();
    FrameLoop::ResetWorld();
    Screen::SetSize(540, 960);
    lookcheck::RegisterLookCheckScene();
    Scene::LoadSceneImmediate("look-check");
}

template <class F>
void Measure(benchmark::State& state, F frame) {
    for (int i = 0; i < 120; ++i) frame();  // warm up: caches, buffers, glyphs
    const std::uint64_t before = bench::Allocations();
    std::int64_t n = 0;
    for (auto _ : state) {
        frame();
        ++n;
    }
    state.counters["allocs"] = benchmark::Counter(
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(n ? n : 1));
}

// The whole look-check frame with the null backend: update, particles, trails, the
// renderer's sorting and geometry, the UI layout and mesh.
void BM_LookCheckFrameHeadless(benchmark::State& state) {
    Renderer::UseNullBackend();
    LoadLookCheck();
    Measure(state, [] {
        FrameLoop::RunFrame(1.0f / 60.0f);
        Renderer::RenderFrame();
    });
    state.counters["draws"] = Renderer::LastStats().drawCalls;
    FrameLoop::ResetWorld();
}
BENCHMARK(BM_LookCheckFrameHeadless)->Unit(benchmark::kMicrosecond);

// The same frame drawn with OpenGL (Mesa) and swapped; skipped without a display.
void BM_LookCheckFrameGl(benchmark::State& state) {
    PlatformOptions o;
    o.vsync = false;
    if (!Platform::Init(o)) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    LoadLookCheck();
    Measure(state, [] {
        FrameLoop::RunFrame(1.0f / 60.0f);
        Platform::Present();
    });
    state.counters["draws"] = Renderer::LastStats().drawCalls;
    state.counters["material_changes"] = Renderer::LastStats().materialChanges;
    FrameLoop::ResetWorld();
    Platform::Shutdown();
}
BENCHMARK(BM_LookCheckFrameGl)->Unit(benchmark::kMicrosecond);

// Pointer processing (layout and hit test) and the UI mesh of the look-check panel.
void BM_UiLayoutHitAndMesh(benchmark::State& state) {
    Renderer::UseNullBackend();
    LoadLookCheck();
    NullBackend backend;
    Measure(state, [&] {
        UiSystem::ProcessPointer();
        UiSystem::Draw(backend);
    });
    state.counters["vertices"] = static_cast<double>(UiSystem::Mesh().Vertices().size());
    FrameLoop::ResetWorld();
}
BENCHMARK(BM_UiLayoutHitAndMesh)->Unit(benchmark::kMicrosecond);

// One system keeping about a thousand particles alive, stepped at 60 fps.
void BM_Particles1000(benchmark::State& state) {
    InstallEngineSystems();
    FrameLoop::ResetWorld();
    GameObject* go = GameObject::Create("Fx");
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->Looping = true;
    ps->RateOverTime = 1000;
    ps->StartLifetime = {1, 1};
    ps->MaxParticles = 1200;
    ps->GravityModifier = 1;
    go->SetActive(true);
    Measure(state, [&] { ps->Simulate(1.0f / 60.0f); });
    state.counters["particles"] = ps->ParticleCount();
    FrameLoop::ResetWorld();
}
BENCHMARK(BM_Particles1000)->Unit(benchmark::kMicrosecond);

// The race frame of a level: Easy10 from the shipped assets (longPlatforms 0) or a
// generated level of longPlatforms a lane from a temporary copy of the assets.
void RaceFrame(benchmark::State& state, bool gl, int longPlatforms) {
    using Clock = std::chrono::steady_clock;
    eng::Log::SetConsole(false);
    if (gl) {
        PlatformOptions o;
        o.vsync = false;
        o.pace = false;
        if (!Platform::Init(o)) {
            state.SkipWithError("no display (run under xvfb-run)");
            return;
        }
    } else {
        Renderer::UseNullBackend();
        Screen::SetSize(540, 960);
    }
    const std::string savedRoot = Assets::Root();
    std::filesystem::path root;
    if (longPlatforms > 0) {
        root = bench::LongLevelAssets("Long" + std::to_string(longPlatforms), longPlatforms);
        Assets::SetRoot(root.string());
        Assets::ClearCache();
        Templates::ClearCache();
    }
    Services::ResetAll();
    Prefs::SetInt(PlayerData::KeyCurrentLevelIndexGenerator, longPlatforms > 0 ? 0 : 9);
    Prefs::SetInt(PlayerData::KeyCurrentLevel, 2);  // not a bonus level
    bench::ScreenRace race;
    double renderSeconds = 0;  // the renderer's share of the timed frames
    std::uint64_t renderAllocs = 0;
    bool timing = false;
    auto frame = [gl, &race, &renderSeconds, &renderAllocs, &timing] {
        race.Frame();
        const auto r0 = Clock::now();
        const std::uint64_t a0 = bench::Allocations();
        if (gl)
            Platform::Present();
        else
            Renderer::RenderFrame();
        if (timing) {
            renderSeconds += std::chrono::duration<double>(Clock::now() - r0).count();
            renderAllocs += bench::Allocations() - a0;
        }
    };
    auto ready = [&] { bench::ScreenRace::WaitForStart(frame, 60); };
    ready();

    double draws = 0, triangles = 0, culled = 0;
    std::int64_t frames = 0, restarts = 0;
    for (auto _ : state) {
        if (!GameController::IsGameStarted()) {
            state.PauseTiming();
            GameController::RestartLevel();
            ready();
            ++restarts;
            state.ResumeTiming();
        }
        const auto t0 = Clock::now();
        timing = true;
        frame();
        timing = false;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        const RenderStats& r = Renderer::LastStats();
        draws += r.drawCalls;
        triangles += static_cast<double>(r.triangles);
        culled += r.culled;
        ++frames;
    }
    const double n = frames ? static_cast<double>(frames) : 1.0;
    state.counters["draws"] = draws / n;
    state.counters["triangles"] = triangles / n;
    state.counters["culled"] = culled / n;
    state.counters["render_us"] = renderSeconds * 1e6 / n;
    state.counters["render_allocs"] = static_cast<double>(renderAllocs) / n;
    state.counters["restarts"] = static_cast<double>(restarts);
    PointerSource::Reset();
    Services::ResetAll();
    if (gl) Platform::Shutdown();
    if (!root.empty()) {
        Assets::SetRoot(savedRoot);
        Assets::ClearCache();
        Templates::ClearCache();
        std::filesystem::remove_all(root);
    }
}

void BM_RaceFrameDrawnEasy10Gl(benchmark::State& state) {
    RaceFrame(state, true, 0);
}
BENCHMARK(BM_RaceFrameDrawnEasy10Gl)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RaceFrameDrawnLong320Gl(benchmark::State& state) {
    RaceFrame(state, true, 320);
}
BENCHMARK(BM_RaceFrameDrawnLong320Gl)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RaceFrameDrawnLong1280Gl(benchmark::State& state) {
    RaceFrame(state, true, 1280);
}
BENCHMARK(BM_RaceFrameDrawnLong1280Gl)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RaceFrameWithDrawPrepEasy10(benchmark::State& state) {
    RaceFrame(state, false, 0);
}
BENCHMARK(BM_RaceFrameWithDrawPrepEasy10)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The generated level at Easy10's length: its edibles sit denser than Easy10's, so this,
// not Easy10, shows what length alone costs the longer ones.
void BM_RaceFrameWithDrawPrepLong80(benchmark::State& state) {
    RaceFrame(state, false, 80);
}
BENCHMARK(BM_RaceFrameWithDrawPrepLong80)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RaceFrameWithDrawPrepLong320(benchmark::State& state) {
    RaceFrame(state, false, 320);
}
BENCHMARK(BM_RaceFrameWithDrawPrepLong320)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RaceFrameWithDrawPrepLong1280(benchmark::State& state) {
    RaceFrame(state, false, 1280);
}
BENCHMARK(BM_RaceFrameWithDrawPrepLong1280)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

// Rendering, UI and particle benchmarks. Each reports heap allocations per iteration
// in steady state ("allocs"); the GL frame runs only where a display exists
// (xvfb-run -s "-screen 0 540x960x24" build/release/hoplane-bench --benchmark_filter=Gl).
#include <benchmark/benchmark.h>

#include "apps/hoplane/LookCheck.h"
#include "bench/AllocCounter.h"
#include "engine/app/FrameLoop.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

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

}  // namespace

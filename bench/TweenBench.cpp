// Tween engine benchmarks: one update of 5000 running float tweens, and a step-shaped
// sequence built and played to its end (heap allocations per sequence reported).
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocCounter.h"
#include "engine/app/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace eng;

void BM_TweenUpdate5000(benchmark::State& state) {
    FrameLoop::ResetWorld();
    Tweens::Reset();
    // Reserved before the 5000 tweens below are made, with a first argument equal to their number.
    Tweens::SetCapacity(5000, 40);
    std::vector<float> values(5000, 0.0f);
    // Each setter holds a reference into values, so the vector must not be resized while the
    // tweens live, and Tweens::Reset runs below before it goes out of scope. At 1e6 s a tween
    // needs 60 million updates of 1/60 s to end, so all 5000 stay running while timed.
    for (float& v : values) Tweens::Float(0, 1, 1e6f, [&v](float x) { v = x; });
    Tweens::Update(0);  // the creation update
    Tweens::Update(1.0f / 60);
    for (auto _ : state) {
        Tweens::Update(1.0f / 60);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["tweens"] = static_cast<double>(Tweens::Count());
    Tweens::Reset();
}
BENCHMARK(BM_TweenUpdate5000)->Unit(benchmark::kMicrosecond);

struct StepRig {
    Transform* shoe = GameObject::Create("Shoe")->GetTransform();
    Transform* model = GameObject::Create("Model")->GetTransform();
    bool jumping = false;
    int landed = 0;
};

// Shaped like a walker's step: the jump, a joined take-off (three parts), a landing
// inserted at 0.28 s (two parts), and two callbacks.
Sequence BuildStep(StepRig& rig, float targetX) {
    // Appended parts follow one another and a joined one starts with the part before it, so this
    // lasts 0.0125 + 0.025 + 0.00625 = 0.04375 s, inside the 0.3 s jump.
    Sequence takeOff = Tweens::NewSequence()
                           .Append(Tweens::Scale(rig.model, Vector3{1.2f, 0.8f, 1.2f}, 0.0125f))
                           .Append(Tweens::Scale(rig.model, 1.0f, 0.025f))
                           .Join(Tweens::LocalRotate(rig.model, {0, 0, -10}, 0.025f))
                           .Append(Tweens::Scale(rig.model, Vector3{1, 1.5f, 1}, 0.00625f))
                           .SetEase(Ease::InQuad);
    Sequence landing = Tweens::NewSequence()
                           .Append(Tweens::Scale(rig.model, Vector3{1.4f, 0.7f, 1.4f}, 0.05f))
                           .Join(Tweens::LocalRotate(rig.model, {0, 0, 0}, 0.05f))
                           .Append(Tweens::Scale(rig.model, 1.0f, 0.1f))
                           .SetEase(Ease::InQuad);
    // The callbacks keep this pointer, so the rig must outlive the sequence; PlayStep ensures that
    // by playing it to its end before returning.
    StepRig* r = &rig;
    // The landing starts at 0.28 s and lasts 0.05 + 0.1 = 0.15 s, so the whole ends at 0.43 s,
    // about 26 updates of 1/60 s. The jump's OnComplete fires earlier, at 0.3 s.
    return Tweens::NewSequence()
        .Append(Tweens::Jump(rig.shoe, {targetX, 0, 0}, 1, 1, 0.3f).OnComplete([r] {
            r->jumping = false;
            ++r->landed;
        }))
        .Join(takeOff)
        .Insert(0.28f, landing)
        .OnStart([r] { r->jumping = true; });
}

void PlayStep(StepRig& rig, float x) {
    Sequence s = BuildStep(rig, x);
    while (s.IsValid()) Tweens::Update(1.0f / 60);
}

void BM_StepSequence(benchmark::State& state) {
    FrameLoop::ResetWorld();
    Tweens::Reset();
    Tweens::SetCapacity(125, 40);
    // Made after ResetWorld, which clears the scene its two objects live in; for the same reason
    // the rig is not used after the reset at the end.
    StepRig rig;
    for (int i = 0; i < 4; ++i) PlayStep(rig, static_cast<float>(i));  // warm the pools
    const std::uint64_t before = bench::Allocations();
    std::int64_t steps = 0;
    for (auto _ : state) {
        // The target runs through x = 0 to 6 and then returns to 0, so the shoe stays near the
        // origin however many iterations run.
        PlayStep(rig, static_cast<float>(steps % 7));
        ++steps;
    }
    const std::uint64_t allocations = bench::Allocations() - before;
    state.counters["allocs_per_sequence"] =
        steps ? static_cast<double>(allocations) / static_cast<double>(steps) : 0;
    // Includes the four warm-up steps: 10 timed steps report 14.
    state.counters["landed"] = rig.landed;
    Tweens::Reset();
    FrameLoop::ResetWorld();
}
BENCHMARK(BM_StepSequence)->Unit(benchmark::kMicrosecond);

}  // namespace

// Engine core benchmarks: events, instantiation, idle frames, store flushes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "AllocCounter.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Event.h"
#include "engine/data/Template.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"

using namespace eng;

namespace {

// Listener target for the raise benchmark: each call adds the raised value, so raising 1 counts
// the calls.
struct Counter {
    int hits = 0;
    void On(int v) { hits += v; }
};

void BM_EventRaise10(benchmark::State& state) {
    Event<int> e;
    Counter c[10];
    // The event gets the address of each element, so the array has to stay in place while the
    // event can be raised.
    for (auto& x : c) e.Add(&x, &Counter::On);
    // Read after the ten Adds, so what subscribing allocates stays out of allocs/raise.
    const auto before = bench::Allocations();
    for (auto _ : state) e.Raise(1);
    state.counters["allocs/raise"] =
        benchmark::Counter(static_cast<double>(bench::Allocations() - before) /
                           static_cast<double>(state.iterations()));
    // Makes the last listener's total observable, which keeps the optimiser from dropping the
    // handler calls as dead work.
    benchmark::DoNotOptimize(c[9].hits);
}
BENCHMARK(BM_EventRaise10);

// Has one plain field and one reference, so building a copy covers both setting a value and
// filling in a Ref.
class BenchNode : public Component {
public:
    const char* TypeName() const override { return "BenchNode"; }
    float Speed = 1;
    Ref<Transform> Target;
    static void Reflect(FieldList<BenchNode>& f) {
        f.Field("Speed", &BenchNode::Speed).Field("Target", &BenchNode::Target);
    }
};

// Returns the JSON text of the tree: 1 root, 3 M nodes, 3 x 8 = 24 leaves and 2 extra nodes make
// 30.
std::string ThirtyNodeTemplate() {
    // A root with 29 children in three levels, one component on each node.
    std::string comp = R"({"type":"BenchNode","Speed":2,"Target":"#"})";
    // kids is a comma-joined list without its brackets; an empty string gives a node with an empty
    // children array.
    auto node = [&](const std::string& name, const std::string& kids) {
        return R"({"name":")" + name + R"(","position":[1,0,0],"components":[)" + comp +
               R"(],"children":[)" + kids + "]}";
    };
    std::string level2;
    for (int i = 0; i < 3; ++i) {
        std::string leaves;
        for (int j = 0; j < 8; ++j)
            leaves += (j ? "," : "") + node("L" + std::to_string(i) + std::to_string(j), "");
        level2 += (i ? "," : "") + node("M" + std::to_string(i), leaves);
    }
    // Starts with a comma because it is appended to level2, which is never empty here.
    std::string extra = "," + node("X0", "") + "," + node("X1", "");
    return node("Root", level2 + extra);
}

void BM_Instantiate30(benchmark::State& state) {
    FrameLoop::ResetWorld();
    // Parsed once before the loop, so the timing covers building a copy and not reading JSON.
    auto t = Templates::Parse(ThirtyNodeTemplate(), "bench");
    for (auto _ : state) {
        GameObject* g = Templates::Instantiate(t);
        benchmark::DoNotOptimize(g);
        // The copy is destroyed with the clock stopped: teardown is not measured, and copies don't
        // pile up from one iteration to the next.
        state.PauseTiming();
        Scene::DestroyImmediate(g);
        state.ResumeTiming();
    }
    FrameLoop::ResetWorld();
}
BENCHMARK(BM_Instantiate30);

void BM_EmptyFrame1000(benchmark::State& state) {
    FrameLoop::ResetWorld();
    for (int i = 0; i < 1000; ++i) GameObject::Create("Idle");
    for (auto _ : state) FrameLoop::RunFrame(1.0f / 60);
    // Clears the 1000 objects, which would otherwise still be in the world when a later benchmark
    // runs.
    FrameLoop::ResetWorld();
}
BENCHMARK(BM_EmptyFrame1000);

// Needs no registration, unlike BenchNode: it is added by its C++ type, not by a name in a
// template.
struct Ticking : Component {
    int frames = 0;
    void Update() override { ++frames; }
};

// The same frame when every one of the 1000 objects has a component with an Update.
void BM_EmptyFrame1000Updating(benchmark::State& state) {
    FrameLoop::ResetWorld();
    for (int i = 0; i < 1000; ++i) GameObject::Create("Idle")->AddComponent<Ticking>();
    // One frame runs before the count is read, so first-frame work is not charged to allocs/frame.
    FrameLoop::RunFrame(1.0f / 60);
    const auto before = bench::Allocations();
    for (auto _ : state) FrameLoop::RunFrame(1.0f / 60);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::Allocations() - before) /
                           static_cast<double>(state.iterations()));
    FrameLoop::ResetWorld();
}
BENCHMARK(BM_EmptyFrame1000Updating);

// The spelling belongs to the key: one starts with a space, another with two escaped bytes. The
// second escape ends at the r because r is not a hex digit.
const char* const kProgressKeys[] = {"levelIndex",         "indexGenerator",
                                     "\xD0\xA1rystal",     "SneakerSelected",
                                     "SkinSelected",       " BonusLevelIndexGenerated",
                                     "AnalyticsLevelIndex"};

// The seven progress keys written and flushed to disk: a save's whole wall time.
void BM_PrefsFlush7(benchmark::State& state) {
    // The next benchmark uses the same folder and file name; each closes the store and removes the
    // folder, so the other starts with a new database.
    auto dir = std::filesystem::temp_directory_path() / "hoplane-bench-prefs";
    std::filesystem::create_directories(dir);
    Prefs::Open((dir / "bench.db").string());
    int v = 0;
    for (auto _ : state) {
        // A new value each time, so every save writes something that differs from the one before.
        ++v;
        for (const char* k : kProgressKeys) Prefs::SetInt(k, v);
        Prefs::Flush();
    }
    Prefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsFlush7)->Unit(benchmark::kMicrosecond);

// The same save as the game makes it: what the frame pays (the writer commits meanwhile;
// saves that come faster than the disk share a commit). commits/save: how many did.
void BM_PrefsSave7MainThread(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "hoplane-bench-prefs";
    std::filesystem::create_directories(dir);
    Prefs::Open((dir / "bench.db").string());
    int commits = 0;
    // The callback holds a reference to commits, so commits is declared first and outlives the
    // subscription.
    Subscription counted = Prefs::Flushed.Listen([&commits] { ++commits; });
    int v = 0;
    for (auto _ : state) {
        ++v;
        for (const char* k : kProgressKeys) Prefs::SetInt(k, v);
        Prefs::Save();
    }
    Prefs::Close();  // after the timed loop: the queue's tail is not the frame's
    // Below 1 when saves share a commit: 1000 saves that end in 40 commits give 0.04.
    state.counters["commits/save"] =
        benchmark::Counter(static_cast<double>(commits) / static_cast<double>(state.iterations()));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSave7MainThread)->Unit(benchmark::kMicrosecond);

}  // namespace

// Links the name BenchNode in the template text to the class; Templates needs it to create the
// component.
HOPLANE_REGISTER_COMPONENT(BenchNode)

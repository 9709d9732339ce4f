// Level load against its size: parsing, the catalogue's level check and building one copy
// of a one-lane level of about 1 000, 8 000 and 100 000 nodes in the shipped format.
// Each platform is five nodes with four references into its own children. Then a level
// change in the game against level length: a generated level of 80 to 5 120 platforms a
// lane replaced by a fresh copy of itself (the old copy's teardown included).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <string>

#include "bench/LongLevel.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/Template.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "game/config/LevelStorage.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/Level.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"
#include "game/flow/Services.h"
#include "game/level/LevelCheck.h"

namespace {

std::string FlatLevel(int nodes) {
    const int platforms = (nodes - 2) / 5;
    std::string refs, kids;
    for (int i = 0; i < platforms; ++i) {
        const std::string n = "P" + std::to_string(i), p = "#Lane0/" + n;
        const char* kind = i == 0               ? "StartPlatform"
                           : i + 1 == platforms ? "FinishPlatform"
                                                : "Platform";
        refs += (i ? ",\"" : "\"") + p + "\"";
        kids += (i ? "," : "") +
                (R"({"name":")" + n + R"(","layer":8,"position":[)" + std::to_string(i * 2) +
                 R"(,0,0],"components":[{"type":")" + kind + R"(","_finishTarget":")" + p +
                 R"(/Target","LeftBoots":")" + p + R"(/L","RightBoots":")" + p +
                 R"(/R","_startPosition":")" + p + R"(/Start","_finishPosition":")" + p +
                 R"(/Start"}],"children":[{"name":"L"},{"name":"R"},)"
                 R"({"name":"Target"},{"name":"Start"})" +
                 (i + 1 == platforms ? R"(,{"name":"Goal","tag":"Finish","components":[)"
                                       R"({"type":"BoxCollider","isTrigger":true}]})"
                                     : "") +
                 "]}");
    }
    return R"({"name":"Flat","components":[{"type":"Level","Roads":["#Lane0"]}],"children":[)"
           R"({"name":"Lane0","components":[{"type":"Road","Type":"Player","Platforms":[)" +
           refs + "]}],\"children\":[" + kids + "]}]}";
}

void BM_LevelLoad(benchmark::State& state) {
    eng::Log::SetConsole(false);
    Services::ResetAll();
    const std::string text = FlatLevel(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto level = eng::Templates::Parse(text, "Flat.json");
        LevelCheck::Problem problem;
        if (!level || !LevelCheck::Check(*level, problem)) state.SkipWithError("level refused");
        GameObject* copy = eng::Templates::Instantiate(level);
        // Taking the copy down is not loading: every platform leaves a static event's list.
        state.PauseTiming();
        eng::Scene::DestroyImmediate(copy);
        state.ResumeTiming();
    }
    Services::ResetAll();
}
BENCHMARK(BM_LevelLoad)->Arg(1000)->Arg(8000)->Arg(99990)->Unit(benchmark::kMillisecond);

// A shipped level read and checked the first time the game asks for it: the cost that
// moved from start-up to the level's first spawn. Hard12 is the largest level file.
void BM_ShippedLevelFirstRead(benchmark::State& state) {
    eng::Log::SetConsole(false);
    Services::ResetAll();
    for (auto _ : state) {
        state.PauseTiming();
        eng::Templates::ClearCache();
        LevelRef ref("Hard12");
        state.ResumeTiming();
        if (!ref) state.SkipWithError("Hard12 refused");
    }
    Services::ResetAll();
}
BENCHMARK(BM_ShippedLevelFirstRead)->Unit(benchmark::kMillisecond);

// A generated level of `platforms` a lane, spawned once in a game with its hub, from a
// temporary copy of the assets; taken down with the game when it goes.
class LongLevelGame {
public:
    explicit LongLevelGame(int platforms)
        : _savedRoot(eng::Assets::Root()),
          _root(bench::LongLevelAssets("Long" + std::to_string(platforms), platforms)) {
        eng::Log::SetConsole(false);
        eng::Assets::SetRoot(_root.string());
        eng::Assets::ClearCache();
        eng::Templates::ClearCache();
        Services::ResetAll();
        eng::Prefs::SetInt(PlayerData::KeyCurrentLevelIndexGenerator, 0);
        eng::Prefs::SetInt(PlayerData::KeyCurrentLevel, 2);  // not a bonus level
        GameObject::Create("Hub")->AddComponent<ApplicationObserver>();
        eng::FrameLoop::RunFrame(1.0f / 60.0f);
        LevelGenerator::Generate(nullptr);  // the template parsed and the pools grown, once
        eng::FrameLoop::RunFrame(1.0f / 60.0f);
        if (!LevelGenerator::CurrentLevel) {
            std::fprintf(stderr, "the generated level of %d platforms was refused\n", platforms);
            std::abort();
        }
    }
    ~LongLevelGame() {
        Services::ResetAll();
        eng::Assets::SetRoot(_savedRoot);
        eng::Assets::ClearCache();
        eng::Templates::ClearCache();
        std::filesystem::remove_all(_root);
    }
    LongLevelGame(const LongLevelGame&) = delete;
    LongLevelGame& operator=(const LongLevelGame&) = delete;

private:
    std::string _savedRoot;
    std::filesystem::path _root;
};

// One level change as the game makes it: the next copy spawned, then the frame in which
// its platforms take their edibles and the old copy is torn down.
void BM_LevelSpawn(benchmark::State& state) {
    const LongLevelGame game(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LevelGenerator::Generate(nullptr);
        eng::FrameLoop::RunFrame(1.0f / 60.0f);
    }
    state.counters["objects"] = eng::Scene::ObjectCount();
    state.counters["bodies"] = eng::Physics::BodyCount();
    state.counters["colliders"] = eng::Physics::ColliderCount();
}
BENCHMARK(BM_LevelSpawn)->Arg(80)->Arg(320)->Arg(1280)->Arg(5120)->Unit(benchmark::kMillisecond);

// A level's spawn alone, beside the change above: the old copy is torn down outside the
// timing, then the next copy spawned and its first frame run, with no old copy to remove.
void BM_LevelFreshSpawn(benchmark::State& state) {
    const LongLevelGame game(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        LevelGenerator::Destroy();
        eng::FrameLoop::RunFrame(1.0f / 60.0f);
        state.ResumeTiming();
        LevelGenerator::SpawnLevel();
        eng::FrameLoop::RunFrame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_LevelFreshSpawn)
    ->Arg(80)
    ->Arg(320)
    ->Arg(1280)
    ->Arg(5120)
    ->Unit(benchmark::kMillisecond);

// A level's teardown alone: the copy spawned and started outside the timing, then taken
// down with the frame that removes it.
void BM_LevelTeardown(benchmark::State& state) {
    const LongLevelGame game(static_cast<int>(state.range(0)));
    LevelGenerator::Destroy();  // the copy the game began with
    eng::FrameLoop::RunFrame(1.0f / 60.0f);
    for (auto _ : state) {
        state.PauseTiming();
        LevelGenerator::SpawnLevel();
        eng::FrameLoop::RunFrame(1.0f / 60.0f);
        state.ResumeTiming();
        LevelGenerator::Destroy();
        eng::FrameLoop::RunFrame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_LevelTeardown)->Arg(80)->Arg(320)->Arg(1280)->Arg(5120)->Unit(benchmark::kMillisecond);

// A restart in place: every slot gives its edible back and takes one again, then a frame.
void BM_LevelRestart(benchmark::State& state) {
    const LongLevelGame game(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LevelGenerator::RestartLevel();
        eng::FrameLoop::RunFrame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_LevelRestart)->Arg(80)->Arg(320)->Arg(1280)->Arg(5120)->Unit(benchmark::kMillisecond);

}  // namespace

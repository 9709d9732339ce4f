// The golden race: one fixed headless race (the shipped assets, seed kSeed, a fresh
// player's progress, the screen bot pressing through the engine's pointer, from the intro
// on) hashes the walkers' and platforms' positions every 30 frames; the fold of those
// hashes is pinned here. The release and the ASan/UBSan builds must give the same value.
//
// When a change moves the race on purpose (a level, a tuning value, the race flow, the
// physics), the test fails and prints the new value: put it in kGoldenRaceHash, run the
// test again in both builds (build/release/hoplane-tests and build/asan/hoplane-tests
// --gtest_filter='GoldenRace*'), and say in the commit why the race changed.
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/platform/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "game/core/GameScene.h"
#include "game/tools/HeadlessPlay.h"
#include "game/tools/RaceRecorder.h"
#include "tests/game/GameTestEnv.h"

namespace {

constexpr std::uint32_t kSeed = 20261224;
constexpr std::uint64_t kGoldenRaceHash = 0xbd007f9713c4b3e5ull;

struct GoldenRun {
    std::uint64_t hash = 0;
    std::int64_t frames = 0;
    std::string line;
};

class GoldenRace : public gametest::GameTest {
protected:
    // assets: the assets folder to play with (the shipped one unless a test changes it).
    GoldenRun Play(std::uint32_t seed, const std::string& assets = HOPLANE_SOURCE_DIR "/assets") {
        gametest::ResetGame();  // a fresh program
        eng::Assets::SetRoot(assets);
        eng::Random::InitState(seed);
        eng::Input::Reset();
        eng::Screen::Reset();
        PointerSource::IsHeld = [] { return eng::Input::IsPointerHeld(); };
        GameScene::Register();
        RaceRecorder recorder(seed);
        eng::Scene::LoadSceneImmediate(GameScene::kIntro);
        const std::vector<RaceResult> races = HeadlessPlay::Run(1, true);
        EXPECT_TRUE(recorder.Finish());
        GoldenRun run;
        run.hash = recorder.Chain();
        run.frames = recorder.Frames();
        if (!races.empty()) run.line = races.front().ToJson();
        return run;
    }

    // A copy of the shipped assets with one file replaced.
    std::string AssetsWith(const std::string& file, const std::string& text) {
        const std::filesystem::path dir = _root / "changed";
        std::filesystem::copy(HOPLANE_SOURCE_DIR "/assets", dir,
                              std::filesystem::copy_options::recursive);
        std::ofstream(dir / file, std::ios::binary | std::ios::trunc) << text;
        return dir.string();
    }
};

std::string Hex(std::uint64_t v) {
    char s[32];
    std::snprintf(s, sizeof s, "0x%016" PRIx64 "ull", v);
    return s;
}

TEST_F(GoldenRace, TheFixedRaceHashesToThePinnedValue) {
    const GoldenRun run = Play(kSeed);
    EXPECT_FALSE(run.line.empty()) << "the race did not end";
    EXPECT_EQ(run.hash, kGoldenRaceHash)
        << "The golden race moved: it hashes to " << Hex(run.hash) << " over " << run.frames
        << " frames (race: " << run.line << ").\n"
        << "If the change is meant to alter what a race does, re-pin it: set kGoldenRaceHash "
           "in tests/game/tools/GoldenRaceTest.cpp to "
        << Hex(run.hash)
        << ", check build/asan/hoplane-tests --gtest_filter='GoldenRace*' gives the same, and "
           "say in the commit why the race changed. Otherwise the race is no longer "
           "deterministic or the change moved it by mistake.";
    // The same start, in the same process, plays out the same.
    EXPECT_EQ(Play(kSeed).hash, run.hash) << "two runs of one start differ";
}

TEST_F(GoldenRace, TheHashMovesWithTheSeed) {
    const GoldenRun pinned = Play(kSeed);
    const GoldenRun other = Play(kSeed + 1);
    EXPECT_NE(other.hash, pinned.hash);
}

TEST_F(GoldenRace, TheHashMovesWithTheStepReach) {
    const GoldenRun pinned = Play(kSeed);
    // The sneakers' spring reach (MovementConfig._maxDistance, shipped 3) a little shorter.
    std::ifstream in(HOPLANE_SOURCE_DIR "/assets/configs/MovementConfig.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find("\"_maxDistance\": 3");
    ASSERT_NE(at, std::string::npos) << "the shipped reach changed: update this test";
    text.replace(at, 17, "\"_maxDistance\": 2.5");
    const GoldenRun shorter = Play(kSeed, AssetsWith("configs/MovementConfig.json", text));
    EXPECT_NE(shorter.hash, pinned.hash);
}

}  // namespace

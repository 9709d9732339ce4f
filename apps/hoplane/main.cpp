// hoplane: the game. Headless runs (--headless) use a fixed 1/60 s frame and print
// one JSON line of frame statistics at exit.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "apps/hoplane/GameOptions.h"
#include "apps/hoplane/LookCheck.h"
#include "engine/analytics/Analytics.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "game/core/GameScene.h"
#include "game/core/PointerSource.h"
#include "game/core/QuillConfigLoader.h"
#include "game/tools/HeadlessDemo.h"
#include "game/tools/HeadlessPlay.h"
#include "game/tools/PreviewScene.h"
#include "game/tools/RigLookScene.h"
#include "game/tools/ScreenBot.h"
#include "game/tools/ScreensLookScene.h"

namespace {

struct FrameStats {
    std::int64_t frames = 0;
    double wallSeconds = 0, simSeconds = 0, sumUs = 0, maxUs = 0;
};

// Data directory, log, store and analytics, in that order (the log reports the rest).
bool OpenDataDir(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        eng::Log::Error("Cannot create the data directory " + dir + ": " + ec.message());
        eng::Prefs::OpenInMemory();
        return false;
    }
    eng::Log::SetFile(dir + "/hoplane.log");
    eng::Prefs::Open(dir + "/progress.db");
    eng::Analytics::SetSink(std::make_shared<eng::FileAnalytics>(dir + "/analytics.jsonl"));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    const auto startup = Clock::now();
    GameOptions cl = GameOptions::Parse(argc, argv);
    if (cl.help) {
        std::fputs(GameOptions::Usage(), stdout);
        return 0;
    }
    if (!cl.errors.empty()) {
        for (const auto& e : cl.errors) std::fprintf(stderr, "hoplane: %s\n", e.c_str());
        std::fputs(GameOptions::Usage(), stderr);
        return 2;
    }
    if (cl.seed) eng::Random::InitState(*cl.seed);
    OpenDataDir(cl.dataDir.empty() ? DefaultDataDir() : cl.dataDir);
    eng::Time::SetTargetFrameRate(60);
    if (cl.scene == "look-check") {
        lookcheck::LookCheckOptions look;
        look.headless = cl.headless;
        look.frames = cl.frames > 0 ? static_cast<int>(cl.frames) : 0;
        look.screenshot = cl.screenshot;
        const int rc = lookcheck::RunLookCheck(look);
        eng::Prefs::Close();
        return rc;
    }

    if (cl.scene == "rig-look") {
        const int rc = riglook::Run(static_cast<int>(cl.frames > 0 ? cl.frames : 0), cl.screenshot);
        eng::Prefs::Close();
        return rc;
    }

    if (cl.scene == "screens-look") {
        const int rc =
            screenslook::Run(static_cast<int>(cl.frames > 0 ? cl.frames : 0), cl.screenshot);
        eng::Prefs::Close();
        return rc;
    }

    if (preview::IsPreviewScene(cl.scene)) {
        const int rc =
            preview::RunPreview({cl.scene, static_cast<int>(cl.frames > 0 ? cl.frames : 0),
                                 cl.screenshot, 540, 960, cl.headless});
        eng::Prefs::Close();
        return rc;
    }

    eng::PlatformOptions platform;
    platform.headless = cl.headless;
    if (!eng::Platform::Init(platform) && !cl.headless) {
        eng::Log::Error("No window could be opened; running headless");
        platform.headless = true;
        eng::Platform::Init(platform);
    }
    PointerSource::IsHeld = [] { return eng::Input::IsPointerHeld(); };
    if (cl.complexity == "Medium")
        QuillConfigLoader::FixedLevelComplexity = LevelComplexity::Medium;
    if (cl.complexity == "Hard") QuillConfigLoader::FixedLevelComplexity = LevelComplexity::Hard;
    GameScene::Register();
    // A program starts in the intro, which loads the game scene; the demo race of one
    // level goes straight to the game scene.
    eng::Scene::LoadSceneImmediate(cl.level.empty() ? GameScene::kIntro : GameScene::kMain);

    if (!cl.level.empty()) {
        // The demo race: one JSON line per lane.
        const auto lanes = HeadlessDemo::Run(
            cl.level, cl.bot, cl.frames > 0 ? cl.frames : HeadlessDemo::kDefaultFrameBudget);
        for (const DemoLaneResult& lane : lanes) std::printf("%s\n", lane.ToJson().c_str());
        eng::FrameLoop::ResetWorld();
        eng::Platform::Shutdown();
        eng::Prefs::Close();
        return lanes.empty() ? 1 : 0;
    }

    if (cl.play > 0) {
        // Levels in a row through the screens: one JSON line per race, written as the race
        // ends (a run killed midway has reported every race it finished), and what happened
        // in words for whoever watches the terminal (stdout stays JSON).
        const auto races = HeadlessPlay::Run(
            cl.play, cl.bot, HeadlessPlay::kRaceFrameBudget, [](const RaceResult& race) {
                std::printf("%s\n", race.ToJson().c_str());
                std::fflush(stdout);
                std::fprintf(stderr, "%s\n", race.Summary().c_str());
            });
        eng::Prefs::Save();
        eng::FrameLoop::ResetWorld();
        eng::Platform::Shutdown();
        eng::Prefs::Close();
        return static_cast<int>(races.size()) == cl.play ? 0 : 1;
    }

    // --bot in a plain run: a screen bot presses the screens and holds the pointer in races.
    std::optional<ScreenBot> bot;
    if (cl.bot) bot.emplace(true);

    // Without --frames a headless run is a bounded demo of ten seconds.
    const std::int64_t frames = cl.frames >= 0 ? cl.frames : (platform.headless ? 600 : -1);
    FrameStats stats;
    const auto loopStart = Clock::now();
    while (!eng::Platform::ShouldQuit() && (frames < 0 || stats.frames < frames)) {
        const float dt = eng::Platform::FrameDelta();
        const auto t0 = Clock::now();
        if (bot) bot->BeforeFrame();
        eng::FrameLoop::RunFrame(dt);
        stats.simSeconds += eng::Time::DeltaTime();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        stats.sumUs += us;
        if (us > stats.maxUs) stats.maxUs = us;
        ++stats.frames;
    }
    if (!cl.screenshot.empty()) eng::Platform::SaveScreenshot(cl.screenshot);
    stats.wallSeconds = std::chrono::duration<double>(Clock::now() - loopStart).count();
    eng::Prefs::Save();
    eng::FrameLoop::ResetWorld();
    eng::Platform::Shutdown();
    eng::Prefs::Close();
    if (platform.headless) {
        std::printf(
            "{\"frames\":%lld,\"sim_seconds\":%.4f,\"wall_seconds\":%.4f,\"frame_us_mean\":%.2f,"
            "\"frame_us_max\":%.2f,\"startup_ms\":%.2f}\n",
            static_cast<long long>(stats.frames), stats.simSeconds, stats.wallSeconds,
            stats.frames ? stats.sumUs / stats.frames : 0.0, stats.maxUs,
            std::chrono::duration<double, std::milli>(loopStart - startup).count());
    }
    return 0;
}

// hoplane: the game. Headless runs (--headless) use a fixed 1/60 s frame and print
// one JSON line of frame statistics at exit; windowed runs given --frames print one
// too, with the swap time and what was drawn. --uncapped turns vsync and pacing off.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <SDL.h>
#include <unistd.h>

#include "apps/hoplane/GameOptions.h"
#include "apps/hoplane/LookCheck.h"
#include "engine/analytics/Analytics.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Assets.h"
#include "engine/physics/Physics.h"
#include "engine/platform/GlWarmup.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "game/core/GameScene.h"
#include "game/core/PlayerData.h"
#include "game/core/QuillConfigLoader.h"
#include "game/flow/GameStartup.h"
#include "game/flow/Services.h"
#include "game/screens/BackKey.h"
#include "game/tools/EndScreensLook.h"
#include "game/tools/HeadlessDemo.h"
#include "game/tools/HeadlessPlay.h"
#include "game/tools/PreviewScene.h"
#include "game/tools/RaceRecord.h"
#include "game/tools/RaceRecorder.h"
#include "game/tools/RaceReplay.h"
#include "game/tools/RaceWatcher.h"
#include "game/tools/RewardIconsScene.h"
#include "game/tools/RigLookScene.h"
#include "game/tools/ScreenBot.h"
#include "game/tools/ScreensLookScene.h"
#include "game/tools/ShopLookScene.h"

namespace {

struct FrameStats {
    std::int64_t frames = 0;
    double wallSeconds = 0, simSeconds = 0, sumUs = 0, maxUs = 0;
    // Windowed: buffer swaps and what each frame drew.
    double swapSumUs = 0, swapMaxUs = 0, drawSum = 0, triangleSum = 0;
    std::int64_t drawMax = 0, triangleMax = 0;
};

// The exit status of a run that could not start: no window, no display, no data directory.
constexpr int kCannotRun = 1;

// A fault the player must see before the game ends: stderr, and a message box where one
// can be shown (a game started from a desktop menu has no terminal).
void Fatal(const std::string& text, bool box) {
    std::fprintf(stderr, "hoplane: %s\n", text.c_str());
    if (box) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Hoplane", text.c_str(), nullptr);
}

// The log and the app events go to the state directory (the data directory with
// --data-dir), made first so the log can tell of the rest.
std::string StateDir(const GameOptions& cl) {
    const std::string dir = cl.dataDir.empty() ? DefaultStateDir() : cl.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A --data-dir that cannot be made is told once, by OpenDataDir.
    if (ec && cl.dataDir.empty())
        eng::Log::Error("Cannot create the state directory " + dir + ": " + ec.message());
    if (ec) return {};
    // Builds before 0.2 kept these with the progress: they move over once, so the caps
    // and the older app events carry on where they were.
    if (cl.dataDir.empty())
        for (const char* f :
             {"hoplane.log", "hoplane.1.log", "analytics.jsonl", "analytics.1.jsonl"}) {
            const std::filesystem::path old = std::filesystem::path(DefaultDataDir()) / f;
            const std::filesystem::path now = std::filesystem::path(dir) / f;
            if (std::filesystem::is_regular_file(old, ec) && !std::filesystem::exists(now, ec))
                std::filesystem::rename(old, now, ec);
        }
    return dir;
}

// Log, data directory, store and analytics, in that order (the log reports the rest).
bool OpenDataDir(const std::string& dir, const std::string& stateDir) {
    if (!stateDir.empty()) eng::Log::SetFile(stateDir + "/hoplane.log");
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!ec && access(dir.c_str(), W_OK | X_OK) != 0)
        ec = std::error_code(errno, std::generic_category());
    if (ec) {
        eng::Log::Error("Cannot use the data directory " + dir + ": " + ec.message());
        return false;
    }
    eng::Prefs::Open(dir + "/progress.db");
    if (!stateDir.empty())
        eng::Analytics::SetSink(
            std::make_shared<eng::FileAnalytics>(stateDir + "/analytics.jsonl"));
    return true;
}

void PrintRace(const RaceResult& race) {
    std::printf("%s\n", race.ToJson().c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", race.Summary().c_str());
}

// --replay FILE [--verify]: the recorded run again, headless or in a window to watch; the
// player's store and analytics are left alone (only the log goes to the state directory).
int RunReplay(const GameOptions& cl) {
    const RecordRead read = ReadRecordFile(cl.replay);
    if (!read.ok) {
        std::fprintf(stderr, "hoplane: cannot replay %s: %s\n", cl.replay.c_str(),
                     read.error.c_str());
        return 2;
    }
    const RaceRecord& record = read.record;
    if (record.gameVersion != GameVersion())
        std::fprintf(stderr,
                     "hoplane: %s was recorded by Hoplane %s, this is %s: it may play out "
                     "differently\n",
                     cl.replay.c_str(), record.gameVersion.c_str(), GameVersion());
    if (const std::string dir = StateDir(cl); !dir.empty()) eng::Log::SetFile(dir + "/hoplane.log");
    eng::Time::SetTargetFrameRate(60);
    RaceReplay::Prepare(record);
    eng::PlatformOptions platform;
    platform.headless = cl.headless;
    platform.width = record.screenWidth;
    platform.height = record.screenHeight;
    if (!GameStartup::Start(platform, "")) {
        Fatal(
            "No window could be opened to replay in (see hoplane.log); --headless replays "
            "without one",
            true);
        return kCannotRun;
    }
    eng::Platform::SetDevicePointer(false);  // the record holds the pointer
    eng::Scene::LoadSceneImmediate(GameScene::kIntro);
    RaceWatcher races(&PrintRace);
    const bool window = !platform.headless;
    const ReplayOutcome outcome = RaceReplay::Play(record, cl.verify, [window] {
        if (!window) return true;
        eng::Platform::FrameDelta();  // shows the last frame and keeps to 60 fps
        return !eng::Platform::ShouldQuit();
    });
    eng::FrameLoop::ResetWorld();
    eng::Platform::Shutdown();
    eng::Prefs::Close();
    bool levelDiffers = false;
    if (!record.levelName.empty() && outcome.levelSpawned != record.levelName) {
        levelDiffers = true;
        std::fprintf(stderr, "hoplane: the record's first race is on %s, this build spawned %s\n",
                     record.levelName.c_str(),
                     outcome.levelSpawned.empty() ? "no level" : outcome.levelSpawned.c_str());
    }
    if (!cl.verify) return 0;
    std::fprintf(stderr, "hoplane: %s\n", outcome.Verdict().c_str());
    return outcome.Matches() && !levelDiffers ? 0 : 1;
}

// Whether a window system is there to reach. SDL would look for one and, finding none,
// fail with a line that does not say what is missing.
bool HasDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
#else
    return true;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    const auto startup = Clock::now();
    GameOptions cl = GameOptions::Parse(argc, argv);
    if (cl.help || cl.version) {
        std::fputs(cl.help ? GameOptions::Help().c_str() : "hoplane " HOPLANE_VERSION "\n", stdout);
        return 0;
    }
    if (!cl.errors.empty()) {
        std::fprintf(stderr, "hoplane: %s (hoplane --help lists the options)\n",
                     cl.errors.front().c_str());
        return 2;
    }
#if defined(__linux__) && !defined(__ANDROID__)
    // Opening an X window opens an input method, which parses the locale's compose table
    // (thousands of lines, some 10 ms of every start). The game reads no typed text, so an
    // empty table serves, unless the player named one. Set before any thread starts.
    if (!cl.headless) setenv("XCOMPOSEFILE", "/dev/null", 0);
#endif
    // The GL driver starts on a worker while the data directory is opened and the window
    // system reached (the window's context would otherwise start it, on the main thread).
    if (!cl.headless) eng::GlWarmup::Start();
    // Every return from here waits for the warm-up first: a run ending before its window
    // (an unreadable record) would otherwise leave the worker loading the driver while
    // the exit ends the driver's statics under it.
    struct WarmupEnds {
        ~WarmupEnds() { eng::GlWarmup::Finish(); }
    } warmupEnds;
    // The screens' font and the procedural sprites are drawn on workers while the window opens
    // (most of a windowed start); the first frame that needs them waits for what is left.
    if (!cl.headless) {
        eng::Font::Prepare("DejaVuSans-Bold");  // the face of every screen
        eng::Sprites::Prepare();
    }
    if (!cl.headless && !HasDisplay()) {
        Fatal(
            "There is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY "
            "is set); --headless plays without one",
            false);
        return kCannotRun;
    }
    if (!cl.replay.empty()) return RunReplay(cl);
    if (cl.seed) eng::Random::InitState(*cl.seed);
    const std::string dataDir = cl.dataDir.empty() ? DefaultDataDir() : cl.dataDir;
    if (!OpenDataDir(dataDir, StateDir(cl))) {
        Fatal("Cannot write to the data directory " + dataDir +
                  ": nothing could be saved. Give a writable one with --data-dir DIR",
              !cl.headless);
        return kCannotRun;
    }
    // The look scenes below start the game's services through the hub too.
    Services::Wire();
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
        const int rc = screenslook::Run(static_cast<int>(cl.frames > 0 ? cl.frames : 0),
                                        cl.screenshot, cl.headless);
        eng::Prefs::Close();
        return rc;
    }

    if (endlook::IsEndLookScene(cl.scene)) {
        const int rc =
            endlook::Run(cl.scene, cl.screenshot, static_cast<int>(cl.frames > 0 ? cl.frames : 0));
        eng::Prefs::Close();
        return rc;
    }

    if (shoplook::IsShopLookScene(cl.scene)) {
        const int rc =
            shoplook::Run(cl.scene, static_cast<int>(cl.frames > 0 ? cl.frames : 0), cl.screenshot);
        eng::Prefs::Close();
        return rc;
    }

    if (cl.scene == "reward-icons") {
        const int rc = rewardicons::Run(cl.screenshot);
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

    // The physics world is made here rather than in the first frame: the window cannot open
    // before the GL driver has loaded on its worker, so this costs the first frame nothing.
    if (!cl.headless) eng::Physics::BodyCount();
    eng::PlatformOptions platform;
    platform.headless = cl.headless;
    platform.vsync = !cl.uncapped;
    platform.pace = !cl.uncapped;
    platform.fixedStep = cl.fixedStep;
    platform.fitToDisplay = true;
    platform.sizeFile = dataDir + "/window-size";
    platform.iconPath = eng::Assets::Root() + "/icons/hoplane-128.png";
    // A run of a set number of frames measures or takes a picture: it never waits.
    platform.pauseWhenInactive = cl.frames < 0;
    if (!GameStartup::Start(platform, "")) {
        Fatal("No window with OpenGL 3.3 or OpenGL ES 3.0 could be opened (see hoplane.log in " +
                  dataDir + "); --headless plays without one",
              true);
        eng::Prefs::Close();
        return kCannotRun;
    }
    eng::Platform::OnBackPressed = [] { return BackKey::Press(); };
    eng::Haptics::UseDevice();
    if (cl.complexity == "Medium")
        QuillConfigLoader::FixedLevelComplexity = LevelComplexity::Medium;
    if (cl.complexity == "Hard") QuillConfigLoader::FixedLevelComplexity = LevelComplexity::Hard;
    // --record: from the stored progress at start to the last frame.
    std::optional<RaceRecorder> recorder;
    if (!cl.record.empty()) {
        recorder.emplace(cl.seed.value_or(eng::Random::kDefaultSeed), cl.record);
        if (!recorder->Error().empty()) {
            std::fprintf(stderr, "hoplane: %s\n", recorder->Error().c_str());
            eng::Platform::Shutdown();
            eng::Prefs::Close();
            return 2;
        }
    }
    auto finishRecord = [&recorder]() {
        if (recorder && !recorder->Finish()) {
            std::fprintf(stderr, "hoplane: %s\n", recorder->Error().c_str());
            return false;
        }
        return true;
    };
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
        // Levels in a row through the screens: one JSON line per race, written once its end
        // screens are left (a run killed midway has reported every race it finished), and what
        // happened in words for whoever watches the terminal (stdout stays JSON).
        const auto races =
            HeadlessPlay::Run(cl.play, cl.bot, HeadlessPlay::kRaceFrameBudget, &PrintRace, {}, true,
                              cl.botProfile, cl.seed.value_or(1));
        const bool recorded = finishRecord();
        // The box rewards the finish screens gave, known once each race's screens were left.
        int boxes = 0;
        std::string won;
        for (const RaceResult& race : races)
            if (!race.boxReward.empty()) {
                ++boxes;
                won += (won.empty() ? "" : ", ") + race.boxReward + " (level " +
                       std::to_string(race.level) + ")";
            }
        std::fprintf(stderr, "Box rewards claimed: %d%s%s; box progress now %d\n", boxes,
                     boxes ? ": " : "", won.c_str(), races.empty() ? 0 : races.back().boxProgress);
        // The chest-room visits, once the run is over (a visit follows its race's line).
        for (const RaceResult& race : races)
            if (race.chestsOpened > 0)
                std::fprintf(stderr, "%s\n", race.ChestRoomSummary().c_str());
        std::fprintf(stderr, "Crystals in hand at the end: %d\n", PlayerData::CountСrystals());
        // The crystal ledger of the whole run: the start plus every payout less every price.
        if (!races.empty()) {
            long long in = 0, out = 0;
            for (const RaceResult& race : races) {
                in += race.ledger.Payouts();
                out += race.ledger.Prices();
            }
            const long long start = races.front().balanceAtStart;
            std::fprintf(stderr,
                         "Crystal ledger: %lld at the start + %lld paid out - %lld spent = %lld; "
                         "%d in hand\n",
                         start, in, out, start + in - out, PlayerData::CountСrystals());
        }
        eng::Prefs::Save();
        eng::FrameLoop::ResetWorld();
        eng::Platform::Shutdown();
        eng::Prefs::Close();
        if (!recorded) return 2;
        return static_cast<int>(races.size()) == cl.play ? 0 : 1;
    }

    // --bot in a plain run: a screen bot presses the screens and holds the pointer in races.
    std::optional<ScreenBot> bot;
    if (cl.bot) bot.emplace(true, cl.botProfile, cl.seed.value_or(1));
    // A recorded run tells its races as --play does, so its replay can be compared.
    std::optional<RaceWatcher> races;
    if (recorder) races.emplace(&PrintRace);

    // Without --frames a headless run is a bounded demo of ten seconds.
    const std::int64_t frames = cl.frames >= 0 ? cl.frames : (platform.headless ? 600 : -1);
    FrameStats stats;
    const auto loopStart = Clock::now();
    while (!eng::Platform::ShouldQuit() && (frames < 0 || stats.frames < frames)) {
        float dt = eng::Platform::FrameDelta();
        // A screenshot after N frames shows the same moment on any machine.
        if (!cl.screenshot.empty() && frames > 0) dt = 1.0f / 60.0f;
        const auto t0 = Clock::now();
        if (bot) bot->BeforeFrame();
        eng::FrameLoop::RunFrame(dt);
        stats.simSeconds += eng::Time::DeltaTime();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        stats.sumUs += us;
        if (us > stats.maxUs) stats.maxUs = us;
        if (!platform.headless) {
            // The swap shown is the previous frame's (FrameDelta presents it).
            const double swapUs = eng::Platform::LastSwapSeconds() * 1e6;
            stats.swapSumUs += swapUs;
            if (swapUs > stats.swapMaxUs) stats.swapMaxUs = swapUs;
            const eng::RenderStats& r = eng::Renderer::LastStats();
            stats.drawSum += r.drawCalls;
            stats.triangleSum += static_cast<double>(r.triangles);
            stats.drawMax = std::max<std::int64_t>(stats.drawMax, r.drawCalls);
            stats.triangleMax = std::max(stats.triangleMax, r.triangles);
        }
        ++stats.frames;
    }
    if (!cl.screenshot.empty()) eng::Platform::SaveScreenshot(cl.screenshot);
    const bool recorded = finishRecord();
    races.reset();
    stats.wallSeconds = std::chrono::duration<double>(Clock::now() - loopStart).count();
    const bool vsync = eng::Platform::HasVsync(), paced = eng::Platform::Paces();
    const std::string rendererName = eng::Platform::RendererName();
    eng::Prefs::Save();
    eng::FrameLoop::ResetWorld();
    eng::Haptics::Reset();
    eng::Platform::Shutdown();
    eng::Prefs::Close();
    const double startupMs = std::chrono::duration<double, std::milli>(loopStart - startup).count();
    if (!platform.headless && frames >= 0) {
        const double n = stats.frames ? static_cast<double>(stats.frames) : 1.0;
        std::printf(
            "{\"frames\":%lld,\"wall_seconds\":%.4f,\"frame_interval_us_mean\":%.2f,"
            "\"frame_us_mean\":%.2f,\"frame_us_max\":%.2f,\"swap_us_mean\":%.2f,"
            "\"swap_us_max\":%.2f,\"draws_mean\":%.1f,\"draws_max\":%lld,"
            "\"triangles_mean\":%.0f,\"triangles_max\":%lld,\"vsync\":%s,\"paced\":%s,"
            "\"renderer\":\"%s\",\"startup_ms\":%.2f}\n",
            static_cast<long long>(stats.frames), stats.wallSeconds, stats.wallSeconds * 1e6 / n,
            stats.sumUs / n, stats.maxUs, stats.swapSumUs / n, stats.swapMaxUs, stats.drawSum / n,
            static_cast<long long>(stats.drawMax), stats.triangleSum / n,
            static_cast<long long>(stats.triangleMax), vsync ? "true" : "false",
            paced ? "true" : "false", rendererName.c_str(), startupMs);
    }
    if (platform.headless) {
        std::printf(
            "{\"frames\":%lld,\"sim_seconds\":%.4f,\"wall_seconds\":%.4f,\"frame_us_mean\":%.2f,"
            "\"frame_us_max\":%.2f,\"startup_ms\":%.2f}\n",
            static_cast<long long>(stats.frames), stats.simSeconds, stats.wallSeconds,
            stats.frames ? stats.sumUs / stats.frames : 0.0, stats.maxUs, startupMs);
    }
    return recorded ? 0 : 2;
}

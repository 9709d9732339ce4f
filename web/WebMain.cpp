// hoplane in the browser: the frame loop runs on the page's animation frames, the
// progress file lives on IndexedDB (IDBFS at /data). Under node (the benchmark and the
// determinism check) it takes the desktop's headless options instead:
//   node hoplane.js --headless --level Easy03 --bot [--frames N] [--seed S]
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "apps/hoplane/GameOptions.h"
#include "engine/analytics/Analytics.h"
#include "engine/app/FrameLoop.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/store/Prefs.h"
#include "game/core/GameController.h"
#include "game/core/GameScene.h"
#include "game/flow/GameStartup.h"
#include "game/screens/BackKey.h"
#include "game/tools/HeadlessDemo.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakersParent.h"

namespace {

using Clock = std::chrono::steady_clock;

bool g_paused = false;
bool g_raceLogged = false;
bool g_firstFrameLogged = false;
double g_lastMs = 0;
Vector3 g_start;
int g_moveReports = 0;
int g_framesRun = 0;  // frames the game ran (none while paused)

// Copies the in-memory files of /data to IndexedDB (async; a later call queues behind).
void SyncToBrowserStorage() {
    // clang-format off
    EM_ASM({
        if (Module.hoplaneSyncing) {
            Module.hoplaneSyncAgain = true;
            return;
        }
        Module.hoplaneSyncing = true;
        const done = function(err) {
            Module.hoplaneSyncing = false;
            if (err) console.error('hoplane: saving progress to IndexedDB failed: ' + err);
            else Module.hoplaneSyncs = (Module.hoplaneSyncs || 0) + 1;
            if (Module.hoplaneSyncAgain) {
                Module.hoplaneSyncAgain = false;
                Module.hoplaneSyncing = true;
                FS.syncfs(false, done);
            }
        };
        FS.syncfs(false, done);
    });
    // clang-format on
}

// The player's walker: the middle of its sneakers, for the page's test hook and log.
bool PlayerWalkerPosition(Vector3& out) {
    const auto& players = GameController::PlayerSneakerParents();
    if (players.empty() || !players.front()) return false;
    SneakersParent* p = players.front().Get();
    if (!p->_leftSneaker || !p->_rightSneaker) return false;
    const Vector3 l = p->_leftSneaker->Position();
    const Vector3 r = p->_rightSneaker->Position();
    out = (l + r) * 0.5f;
    return true;
}

void ReportRace() {
    const bool started = GameController::IsGameStarted();
    Vector3 pos;
    const bool have = PlayerWalkerPosition(pos);
    if (started && !g_raceLogged && have) {
        g_raceLogged = true;
        g_start = pos;
        g_moveReports = 0;
        std::printf("hoplane: race started at (%.3f, %.3f, %.3f)\n", pos.x, pos.y, pos.z);
    } else if (!started) {
        g_raceLogged = false;
    }
    // A few lines while the walker makes its way, so a watcher sees it move.
    const Vector3 d = pos - g_start;
    const float moved = std::sqrt(d.x * d.x + d.z * d.z);
    if (started && have && g_moveReports < 5 && moved > 1.0f * (g_moveReports + 1)) {
        ++g_moveReports;
        std::printf("hoplane: walker moved to (%.3f, %.3f, %.3f), %.2f from the start\n", pos.x,
                    pos.y, pos.z, moved);
    }
}

void Frame() {
    const double now = emscripten_get_now();
    float dt = g_lastMs > 0 ? static_cast<float>((now - g_lastMs) / 1000.0) : 1.0f / 60.0f;
    g_lastMs = now;
    if (g_paused) return;
    if (dt > 0.1f) dt = 0.1f;  // a stalled tab does not jump the race
    eng::FrameLoop::RunFrame(dt);
    ++g_framesRun;
    ReportRace();
    if (!g_firstFrameLogged) {
        g_firstFrameLogged = true;
        std::printf("hoplane: first frame\n");
        // clang-format off
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
        // clang-format on
    }
}

// The data folder on IDBFS is ready (loaded from IndexedDB): start the game.
void StartGame() {
    eng::Log::SetFile("/data/hoplane.log");
    eng::Prefs::Open("/data/progress.db");
    eng::Analytics::SetSink(std::make_shared<eng::FileAnalytics>("/data/analytics.jsonl"));
    // Every save that wrote something goes on to IndexedDB.
    static eng::Subscription onFlush = eng::Prefs::Flushed.Listen([] { SyncToBrowserStorage(); });
    eng::PlatformOptions platform;
    platform.headless = false;
    platform.vsync = true;
    platform.pace = false;  // the browser paces the frames
    platform.width = 540;
    platform.height = 960;
    platform.resizable = true;  // SDL follows the canvas size the page gives it
    // The page pauses the game when it is hidden (hoplane_web_pause); a page in view
    // that lost the keyboard's focus plays on.
    platform.pauseWhenInactive = false;
    if (!GameStartup::Start(platform, "")) {
        // clang-format off
        EM_ASM({
            if (Module.onFatal) Module.onFatal('WebGL 2 could not be started');
        });
        // clang-format on
        return;
    }
    std::printf("hoplane: renderer %s\n", eng::Platform::RendererName());
    eng::Haptics::UseDevice();
    // The back key (Esc on a keyboard) leaves a screen or pauses a race; a page is never
    // quit from within.
    eng::Platform::OnBackPressed = [] {
        BackKey::Press();
        return true;
    };
    eng::Scene::LoadSceneImmediate(GameScene::kIntro);
    emscripten_set_main_loop(&Frame, 0, 0);
}

int RunHeadless(const GameOptions& cl) {
    eng::Prefs::OpenInMemory();
    eng::PlatformOptions platform;
    platform.headless = true;
    GameStartup::Start(platform, "");
    eng::Scene::LoadSceneImmediate(GameScene::kMain);
    const std::string level = cl.level.empty() ? std::string("Easy01") : cl.level;
    const std::int64_t frames = cl.frames > 0 ? cl.frames : HeadlessDemo::kDefaultFrameBudget;
    const auto t0 = Clock::now();
    const auto lanes = HeadlessDemo::Run(level, cl.bot, frames);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    for (const DemoLaneResult& lane : lanes) std::printf("%s\n", lane.ToJson().c_str());
    std::fprintf(stderr, "hoplane: demo took %.3f s\n", s);
    eng::FrameLoop::ResetWorld();
    eng::Platform::Shutdown();
    eng::Prefs::Close();
    return lanes.empty() ? 1 : 0;
}

}  // namespace

extern "C" {

// The page calls these when it goes to the background and comes back.
EMSCRIPTEN_KEEPALIVE void hoplane_web_pause() {
    if (!g_paused) {
        g_paused = true;
        eng::Platform::WillEnterBackground.Raise();
        // Whatever the game changed goes to the file, then to IndexedDB (also when the
        // save had nothing new: a sync still pending finishes before the tab may close).
        if (eng::Prefs::IsOpen()) eng::Prefs::Save();
        eng::Input::InjectPointer(false, eng::Input::PointerPosition(), true);
        eng::Audio::PauseAll();  // a hidden page is silent
    }
    SyncToBrowserStorage();
}

// The page's safe-area insets, drawing-buffer pixels from each edge of the canvas; the
// part the game's frame overlaps (a letterboxed frame may clear the notch itself).
EMSCRIPTEN_KEEPALIVE void hoplane_web_safe_area(int left, int right, int bottom, int top) {
    const auto inside = [](int inset, int bar) { return inset > bar ? inset - bar : 0; };
    int w = 0, h = 0;
    emscripten_get_canvas_element_size("#canvas", &w, &h);
    const int barX = eng::Screen::OriginX(), barY = eng::Screen::OriginY();
    const int barRight = w - barX - eng::Screen::Width();
    const int barTop = h - barY - eng::Screen::Height();
    eng::Screen::SetSafeArea(inside(left, barX), inside(right, barRight), inside(bottom, barY),
                             inside(top, barTop));
}

// For the browser test: the game's frame and where it sits in the canvas.
EMSCRIPTEN_KEEPALIVE const char* hoplane_web_frame() {
    static char buf[64];
    std::snprintf(buf, sizeof buf, "%d %d %d %d", eng::Screen::OriginX(), eng::Screen::OriginY(),
                  eng::Screen::Width(), eng::Screen::Height());
    return buf;
}

EMSCRIPTEN_KEEPALIVE void hoplane_web_resume() {
    if (!g_paused) return;
    g_paused = false;
    g_lastMs = 0;  // the time away is not game time
    eng::Audio::ResumeAll();
    eng::Platform::DidEnterForeground.Raise();
}

// The browser test's look at the player's walker: "started x y z", "" before a level.
EMSCRIPTEN_KEEPALIVE const char* hoplane_web_walker() {
    static char buf[64];
    Vector3 pos;
    if (!PlayerWalkerPosition(pos)) return "";
    std::snprintf(buf, sizeof buf, "%d %.4f %.4f %.4f", GameController::IsGameStarted() ? 1 : 0,
                  pos.x, pos.y, pos.z);
    return buf;
}

// The stored value of one progress key, -1 when absent (the browser test reads them
// before and after a reload); the setter saves through the game's own store.
EMSCRIPTEN_KEEPALIVE int hoplane_web_pref(const char* key) {
    return eng::Prefs::IsOpen() ? eng::Prefs::GetInt(key, -1) : -1;
}

EMSCRIPTEN_KEEPALIVE void hoplane_web_set_pref(const char* key, int value) {
    if (!eng::Prefs::IsOpen()) return;
    eng::Prefs::SetInt(key, value);
    eng::Prefs::Save();
}

// For the browser test: frames run so far, and whether the game sees the pointer held.
EMSCRIPTEN_KEEPALIVE int hoplane_web_frames() {
    return g_framesRun;
}

EMSCRIPTEN_KEEPALIVE int hoplane_web_pointer_held() {
    return eng::Input::IsPointerHeld() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void hoplane_web_start() {
    StartGame();
}

}  // extern "C"

int main(int argc, char** argv) {
    GameOptions cl = GameOptions::Parse(argc, argv);
    if (cl.seed) eng::Random::InitState(*cl.seed);
    // clang-format off
    const bool inNode = EM_ASM_INT({ return typeof window == 'undefined' ? 1 : 0; });
    // clang-format on
    if (inNode || cl.headless) return RunHeadless(cl);
    // Progress lives on IDBFS: load it from IndexedDB first, then start.
    // clang-format off
    EM_ASM({
        FS.mkdir('/data');
        FS.mount(IDBFS, {}, '/data');
        FS.syncfs(true, function(err) {
            if (err) console.error('hoplane: reading stored progress failed: ' + err);
            Module._hoplane_web_start();
        });
    });
    // clang-format on
    return 0;
}

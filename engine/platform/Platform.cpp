#include "engine/platform/Platform.h"

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/GlWarmup.h"
#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/store/Prefs.h"

namespace eng {

namespace {
SDL_Window* g_window = nullptr;
SDL_GLContext g_context = nullptr;
Uint64 g_lastCounter = 0;
bool g_framePending = false;
bool g_sdlVideo = false;
bool g_touchHeld = false;
SDL_FingerID g_finger = 0;

void UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(g_window, &w, &h);
    if (w > 0 && h > 0) Screen::SetSize(w, h);
}

// Window pixels (y down) to frame pixels from the bottom-left.
Vector2 FromWindow(int x, int y) {
    int ww = Screen::Width(), wh = Screen::Height();
    if (g_window) SDL_GetWindowSize(g_window, &ww, &wh);
    float sx = static_cast<float>(Screen::Width()) / static_cast<float>(ww > 0 ? ww : 1);
    float sy = static_cast<float>(Screen::Height()) / static_cast<float>(wh > 0 ? wh : 1);
    return {x * sx, Screen::Height() - y * sy};
}

bool MakeWindow(const PlatformOptions& o, bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    g_window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                o.width, o.height, flags);
    if (!g_window) return false;
    g_context = SDL_GL_CreateContext(g_window);
    if (!g_context) {
        SDL_DestroyWindow(g_window);
        g_window = nullptr;
        return false;
    }
    return true;
}
}  // namespace

void Platform::FrameDrawn() {
    g_framePending = true;
}

bool Platform::Init(const PlatformOptions& o) {
    if (_initialised) Shutdown();
    _quit = false;
    _headless = o.headless;
    _pace = o.pace;
    _fixedStep = o.fixedStep;
    _lastSwap = 0;
    g_lastCounter = 0;
    if (o.headless) {
        Renderer::UseNullBackend();
        Audio::UseNullBackend();
        Screen::SetSize(o.width, o.height);
        _initialised = true;
        return true;
    }

    // One pointer model: touches do not make mouse events and the mouse makes no
    // touches, so a touch is never counted twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
        return false;
    }
    g_sdlVideo = true;
    const char* forceEs = std::getenv("HOPLANE_GLES");
    bool es = forceEs && forceEs[0] == '1';
    if (!MakeWindow(o, es)) {
        const std::string first = SDL_GetError();
        es = !es;
        if (!MakeWindow(o, es)) {
            Log::Error("Cannot open a window with OpenGL 3.3 or OpenGL ES 3.0: " + first + "; " +
                       SDL_GetError());
            Shutdown();
            return false;
        }
    }
    GlWarmup::Release();  // the context holds the driver now
    SDL_GL_MakeCurrent(g_window, g_context);
    _vsync = false;
    if (o.vsync)
        _vsync = SDL_GL_SetSwapInterval(1) == 0;
    else
        SDL_GL_SetSwapInterval(0);  // some drivers sync by default
    auto backend = CreateGlBackend(es);
    if (!backend) {
        Log::Error("The OpenGL backend could not start");
        Shutdown();
        return false;
    }
    Renderer::SetBackend(std::move(backend));
    UpdateScreenSize();
    // A game without sound still plays: the null backend stays where no device opens.
    Audio::OpenDevice();
    _initialised = true;
    Log::Info(std::string("Renderer: ") + Renderer::Backend().Name());
    return true;
}

void Platform::Shutdown() {
    _initialised = false;        // no frame is drawn from here on
    GlWarmup::Finish();          // the driver's worker has ended before the window goes
    Renderer::UseNullBackend();  // GL objects go while the context still exists
    if (g_sdlVideo) Audio::UseNullBackend();
    if (g_context) SDL_GL_DeleteContext(g_context);
    if (g_window) SDL_DestroyWindow(g_window);
    g_context = nullptr;
    g_window = nullptr;
    if (g_sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    g_sdlVideo = false;
    g_framePending = false;
    g_touchHeld = false;
    _initialised = false;
    _headless = true;
}

const char* Platform::RendererName() {
    return Renderer::Backend().Name();
}

void Platform::PumpEvents() {
    if (!g_sdlVideo) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

void Platform::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_TERMINATING:
            // The system may end a backgrounded app without warning: keep nothing unsaved.
            WillEnterBackground.Raise();
            if (Prefs::IsOpen()) Prefs::Flush();  // on disk before the system may end us
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            DidEnterForeground.Raise();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && g_window) UpdateScreenSize();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (!_devicePointer) break;
            // Events SDL makes from touches are dropped: the finger events carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                g_touchHeld)
                break;
            if (e.type == SDL_MOUSEBUTTONDOWN) Audio::UserGesture();
            Input::InjectPointer(e.type == SDL_MOUSEBUTTONDOWN, FromWindow(e.button.x, e.button.y),
                                 false);
            break;
        case SDL_MOUSEMOTION:
            if (!_devicePointer) break;
            if (e.motion.which == SDL_TOUCH_MOUSEID || g_touchHeld) break;
            Input::InjectMove(FromWindow(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            if (!_devicePointer) break;
            const Vector2 p{e.tfinger.x * Screen::Width(), (1.0f - e.tfinger.y) * Screen::Height()};
            if (e.type == SDL_FINGERDOWN) {
                if (g_touchHeld) break;  // only the first finger is the pointer
                g_touchHeld = true;
                g_finger = e.tfinger.fingerId;
                Audio::UserGesture();
                Input::InjectPointer(true, p, true);
            } else if (g_touchHeld && e.tfinger.fingerId == g_finger) {
                if (e.type == SDL_FINGERUP) {
                    g_touchHeld = false;
                    Input::InjectPointer(false, p, true);
                } else {
                    Input::InjectMove(p);
                }
            }
            break;
        }
        default:
            break;
    }
}

void Platform::Present() {
    _lastSwap = 0;
    if (g_framePending && g_window) {
        const Uint64 t0 = SDL_GetPerformanceCounter();
        SDL_GL_SwapWindow(g_window);
        _lastSwap = static_cast<double>(SDL_GetPerformanceCounter() - t0) /
                    static_cast<double>(SDL_GetPerformanceFrequency());
    }
    g_framePending = false;
}

float Platform::FrameDelta() {
    if (_headless) return 1.0f / 60.0f;
    Present();
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 now = SDL_GetPerformanceCounter();
    if (g_lastCounter == 0) {
        g_lastCounter = now;
        return 1.0f / 60.0f;
    }
    const int fps = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 60;
    const double target = 1.0 / fps;
    double elapsed = static_cast<double>(now - g_lastCounter) / static_cast<double>(freq);
    // Vsync does the waiting on a real display; under Xvfb or offscreen the swap
    // returns at once, so pace here too (unless asked not to, for measuring).
    if (_pace && elapsed < target - 0.0005) {
        const double wait = target - elapsed;
        if (wait > 0.002) SDL_Delay(static_cast<Uint32>((wait - 0.001) * 1000.0));
        do {
            now = SDL_GetPerformanceCounter();
            elapsed = static_cast<double>(now - g_lastCounter) / static_cast<double>(freq);
        } while (elapsed < target);
    }
    g_lastCounter = now;
    return _fixedStep ? 1.0f / 60.0f : static_cast<float>(elapsed);
}

bool Platform::SaveScreenshot(const std::string& path) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (_headless || !Renderer::Backend().ReadPixels(rgba, w, h)) {
        Log::Error("Screenshot " + path +
                   " not written: no frame was drawn (headless runs draw nothing)");
        return false;
    }
    return WritePng(path, rgba, w, h);
}

}  // namespace eng

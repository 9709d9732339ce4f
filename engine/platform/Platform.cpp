#include "engine/platform/Platform.h"

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/GlWarmup.h"
#include "engine/platform/Input.h"
#include "engine/platform/WindowFit.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"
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
// What holds the pointer: the mouse button, Space, Return (a touch holds it alone).
enum PointerHolder : unsigned { kMouse = 1, kSpace = 2, kReturn = 4 };
unsigned g_holders = 0;
std::string g_sizeFile;
int g_windowedW = 0, g_windowedH = 0;  // the window's size last seen out of fullscreen

// The drawable, in pixels, and the frame inside it: the whole drawable, or a centred
// portrait frame when the drawable is wider than the game's aspect.
void UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(g_window, &w, &h);
    if (w <= 0 || h <= 0) return;
    const int portraitW = static_cast<int>(static_cast<float>(h) * WindowFit::kAspect + 0.5f);
    if (w > portraitW) {
        Screen::SetSize(portraitW, h);
        Screen::SetOrigin((w - portraitW) / 2, 0);
    } else {
        Screen::SetSize(w, h);
        Screen::SetOrigin(0, 0);
    }
}

void RememberWindowedSize() {
    if (!g_window) return;
    const Uint32 flags = SDL_GetWindowFlags(g_window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    SDL_GetWindowSize(g_window, &g_windowedW, &g_windowedH);
}

// Window pixels (y down) to frame pixels from the bottom-left.
Vector2 FromWindow(int x, int y) {
    int ww = Screen::Width(), wh = Screen::Height();
    int dw = ww, dh = wh;
    if (g_window) {
        SDL_GetWindowSize(g_window, &ww, &wh);
        SDL_GL_GetDrawableSize(g_window, &dw, &dh);
    }
    const float sx = static_cast<float>(dw) / static_cast<float>(ww > 0 ? ww : 1);
    const float sy = static_cast<float>(dh) / static_cast<float>(wh > 0 ? wh : 1);
    // Drawable pixels from the bottom-left, then less the frame's corner.
    const float px = static_cast<float>(x) * sx - static_cast<float>(Screen::OriginX());
    const float py =
        static_cast<float>(dh) - static_cast<float>(y) * sy - static_cast<float>(Screen::OriginY());
    return {px, py};
}

// The centre of the frame: where a key presses (the screen's tap area covers it).
Vector2 FrameCentre() {
    return {static_cast<float>(Screen::Width()) * 0.5f,
            static_cast<float>(Screen::Height()) * 0.5f};
}

// One holder of the pointer goes down or up; the pointer is held while any holds it.
void Hold(unsigned holder, bool down, Vector2 position) {
    const unsigned before = g_holders;
    g_holders = down ? (g_holders | holder) : (g_holders & ~holder);
    if ((before == 0) != (g_holders == 0)) Input::InjectPointer(g_holders != 0, position, false);
}

void SetIcon(const std::string& path) {
    if (path.empty() || !g_window) return;
    const auto image = Texture::LoadPng(path);
    if (!image) return;  // the error line is written; a window without an icon is fine
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image->Pixels.data()), image->Width, image->Height, 32,
        image->Width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(g_window, surface);
    SDL_FreeSurface(surface);
}

WindowBox PlaceWindow(const PlatformOptions& o) {
    WindowBox fallback;
    fallback.w = o.width;
    fallback.h = o.height;
    if (!o.fitToDisplay) return fallback;
    SDL_Rect usable{};
    WindowBox area;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        area = {usable.x, usable.y, usable.w, usable.h};
    std::optional<WindowBox> remembered;
    if (!o.sizeFile.empty()) remembered = WindowFit::Read(o.sizeFile);
    return WindowFit::Fit(area, remembered, fallback);
}

bool MakeWindow(const PlatformOptions& o, bool es, const WindowBox& box) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    const bool placed = o.fitToDisplay && (box.x != 0 || box.y != 0);
    g_window = SDL_CreateWindow(o.title.c_str(), placed ? box.x : SDL_WINDOWPOS_CENTERED,
                                placed ? box.y : SDL_WINDOWPOS_CENTERED, box.w, box.h, flags);
    if (!g_window) return false;
    if (o.fitToDisplay)
        SDL_SetWindowMinimumSize(g_window, WindowFit::kMinWidth, WindowFit::kMinHeight);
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
    _suspended = false;
    _fullscreen = false;
    _pauseWhenInactive = o.pauseWhenInactive;
    g_holders = 0;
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
    const WindowBox box = PlaceWindow(o);
    if (!MakeWindow(o, es, box)) {
        const std::string first = SDL_GetError();
        es = !es;
        if (!MakeWindow(o, es, box)) {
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
    SetIcon(o.iconPath);
    g_sizeFile = o.sizeFile;
    RememberWindowedSize();
    UpdateScreenSize();
    // A game without sound still plays: the null backend stays where no device opens.
    Audio::OpenDevice();
    _initialised = true;
    Log::Info(std::string("Renderer: ") + Renderer::Backend().Name());
    return true;
}

void Platform::Shutdown() {
    if (g_window && !g_sizeFile.empty() && g_windowedW > 0 && g_windowedH > 0 &&
        !WindowFit::Write(g_sizeFile, g_windowedW, g_windowedH))
        Log::Error("Cannot keep the window's size in " + g_sizeFile);
    g_sizeFile.clear();
    g_windowedW = g_windowedH = 0;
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
    g_holders = 0;
    _initialised = false;
    _headless = true;
    _suspended = false;
    _fullscreen = false;
    Screen::SetOrigin(0, 0);
}

const char* Platform::RendererName() {
    return Renderer::Backend().Name();
}

void Platform::PumpEvents() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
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
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    if (g_window) {
                        UpdateScreenSize();
                        RememberWindowedSize();
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED:
                    Suspend(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    Suspend(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(e);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (!_devicePointer) break;
            // Events SDL makes from touches are dropped: the finger events carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                g_touchHeld)
                break;
            if (e.type == SDL_MOUSEBUTTONDOWN) Audio::UserGesture();
            Hold(kMouse, e.type == SDL_MOUSEBUTTONDOWN, FromWindow(e.button.x, e.button.y));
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
            // Normalised to the window: to drawable pixels, then into the frame.
            int dw = Screen::Width(), dh = Screen::Height();
            if (g_window) SDL_GL_GetDrawableSize(g_window, &dw, &dh);
            const Vector2 p{
                e.tfinger.x * static_cast<float>(dw) - static_cast<float>(Screen::OriginX()),
                (1.0f - e.tfinger.y) * static_cast<float>(dh) -
                    static_cast<float>(Screen::OriginY())};
            if (e.type == SDL_FINGERDOWN) {
                // Only the first finger is the pointer, and only while nothing else holds it.
                if (g_touchHeld || g_holders != 0) break;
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

void Platform::HandleKey(const SDL_Event& e) {
    const bool down = e.type == SDL_KEYDOWN;
    const SDL_Keycode key = e.key.keysym.sym;
    const Uint16 mod = e.key.keysym.mod;
    if (key == SDLK_SPACE || key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        if (key != SDLK_SPACE && (mod & KMOD_ALT)) {
            if (down && !e.key.repeat) SetFullscreen(!_fullscreen);
            return;
        }
        if (!_devicePointer || g_touchHeld) return;
        Hold(key == SDLK_SPACE ? kSpace : kReturn, down, FrameCentre());
        return;
    }
    if (!down || e.key.repeat) return;
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
        const bool handled = OnBackPressed && OnBackPressed();
        if (!handled) _quit = true;
    } else if (key == SDLK_F11) {
        SetFullscreen(!_fullscreen);
    } else if (key == SDLK_q && (mod & KMOD_CTRL)) {
        _quit = true;
    }
}

void Platform::SetFullscreen(bool on) {
    if (g_window) {
        if (!on) RememberWindowedSize();
        if (SDL_SetWindowFullscreen(g_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::Error(std::string("Cannot change to or from fullscreen: ") + SDL_GetError());
            return;
        }
    }
    _fullscreen = on;
}

void Platform::Suspend(bool on) {
    if (!_pauseWhenInactive || on == _suspended) return;
    _suspended = on;
    if (on) {
        // What is held now would be released while away, unseen: let go of it now.
        g_holders = 0;
        g_touchHeld = false;
        Input::InjectPointer(false, Input::PointerPosition(), Input::PointerIsTouch());
        WillEnterBackground.Raise();
        if (Prefs::IsOpen()) Prefs::Save();
    } else {
        g_lastCounter = 0;  // the time away is not game time
        DidEnterForeground.Raise();
    }
}

bool Platform::WaitWhileSuspended() {
    if (!_suspended || !SDL_WasInit(SDL_INIT_EVENTS)) return false;
    SDL_Event e;
    while (_suspended && !_quit) {
        // A window away uses no processor: block until something happens to it.
        if (SDL_WaitEventTimeout(&e, 250)) HandleEvent(e);
    }
    g_lastCounter = 0;
    return true;
}

void Platform::Present() {
    // Seconds spent in the swap; stays 0 when there was no new frame to show.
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
    WaitWhileSuspended();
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
    // The headless test comes first, so the null backend is not asked for pixels.
    if (_headless || !Renderer::Backend().ReadPixels(rgba, w, h)) {
        Log::Error("Screenshot " + path +
                   " not written: no frame was drawn (headless runs draw nothing)");
        return false;
    }
    return WritePng(path, rgba, w, h);
}

}  // namespace eng

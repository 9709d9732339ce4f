#pragma once
// The platform layer: the window, the GL context, event pumping and frame pacing on
// SDL2. Headless runs open no window and draw through the null backend.
//
//   eng::Platform::Init({.headless = false});
//   while (!eng::Platform::ShouldQuit()) eng::FrameLoop::RunFrame(eng::Platform::FrameDelta());
//   eng::Platform::Shutdown();
#include <string>

#include "engine/core/Event.h"

union SDL_Event;

namespace eng {

struct PlatformOptions {
    bool headless = false;  // no window: null backend, fixed 1/60 s frames, no sleeping
    int width = 540;        // window size, pixels (portrait by default)
    int height = 960;
    std::string title = "Hoplane";
    bool vsync = true;
    bool pace = true;        // wait to keep to Time::TargetFrameRate (off: frames as fast as drawn)
    bool fixedStep = false;  // FrameDelta reports 1/60 s whatever the clock says (comparisons)
    bool resizable = true;
};

class Platform {
public:
    /// Opens the window and the GL context (OpenGL 3.3 core, else OpenGL ES 3.0); from
    /// then on the frame loop draws each frame. Headless, nothing is opened and nothing
    /// drawn. False (with an error line) when no window or context could be made.
    static bool Init(const PlatformOptions& options);
    /// Closes the window and the context; safe to call twice.
    static void Shutdown();
    static bool IsHeadless() { return _headless; }
    static bool IsInitialised() { return _initialised; }
    /// Whether frames are drawn: a window is open (the frame loop asks each frame).
    static bool DrawsFrames() { return _initialised && !_headless; }
    /// Tells the platform a frame was drawn, for the next Present to show.
    static void FrameDrawn();

    /// The user closed the window (or RequestQuit was called).
    static bool ShouldQuit() { return _quit; }
    static void RequestQuit() { _quit = true; }

    /// Shows the frame drawn last, waits to keep to Time::TargetFrameRate (or vsync),
    /// and returns the real seconds since the previous call. Headless (or with a fixed
    /// step): 1/60.
    static float FrameDelta();
    /// Shows the frame drawn last now (FrameDelta does it when not called).
    static void Present();
    /// Seconds the last buffer swap took (0 headless, or when no frame was shown).
    static double LastSwapSeconds() { return _lastSwap; }
    /// Whether swaps wait for the display (vsync on and accepted by the driver).
    static bool HasVsync() { return _vsync; }
    /// Whether FrameDelta waits to keep to the target frame rate.
    static bool Paces() { return _pace; }
    /// Writes the frame drawn last (not yet shown) as a PNG; false (with an error line)
    /// when headless or the file cannot be written.
    static bool SaveScreenshot(const std::string& path);
    /// The name of the renderer in use ("null", "OpenGL 3.3 core", "OpenGL ES 3.0").
    static const char* RendererName();

    /// Reads pending window, mouse and touch events (the frame loop's first phase).
    static void PumpEvents();
    /// Whether the mouse and fingers reach Input (off while a replay drives the pointer).
    static void SetDevicePointer(bool on) { _devicePointer = on; }
    /// Handles one SDL event (PumpEvents calls it; tests feed it events).
    static void HandleEvent(const SDL_Event& e);

    /// The app is about to go to the background (phones) or be ended: flush what must not
    /// be lost. The store (Prefs) is saved right after this event.
    static inline Event<> WillEnterBackground;
    /// The app came back to the foreground.
    static inline Event<> DidEnterForeground;

private:
    static inline bool _initialised = false;
    static inline bool _headless = true;
    static inline bool _quit = false;
    static inline bool _vsync = false;
    static inline bool _pace = true;
    static inline bool _fixedStep = false;
    static inline double _lastSwap = 0;
    static inline bool _devicePointer = true;
};

}  // namespace eng

#pragma once
// The platform layer: the window, the GL context, event pumping and frame pacing on
// SDL2. Headless runs open no window and draw through the null backend.
//
//   eng::Platform::Init({.headless = false});
//   while (!eng::Platform::ShouldQuit()) eng::FrameLoop::RunFrame(eng::Platform::FrameDelta());
//   eng::Platform::Shutdown();
#include <functional>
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
    // Desktop windows: open at the size stored in sizeFile (else the largest portrait
    // window the display's usable area holds), and store the size there at Shutdown.
    bool fitToDisplay = false;
    std::string sizeFile{};  // empty: nothing remembered
    std::string iconPath{};  // a PNG for the window's icon (empty: none)
    // Losing the focus, or the window being hidden or minimised, stops the game until it
    // comes back (the frame loop runs no frame, FrameDelta waits for the window).
    bool pauseWhenInactive = true;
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

    /// The user closed the window, pressed Ctrl+Q or Esc with nothing to leave (or
    /// RequestQuit was called).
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
    /// Keys: Space and Return press as the pointer does on the screen (held while held);
    /// Esc (a phone's back key) calls OnBackPressed and quits when it returns false (or
    /// is not set); F11 and Alt+Enter toggle fullscreen; Ctrl+Q quits.
    static void HandleEvent(const SDL_Event& e);
    /// Esc or the back key: the game leaves its screen or pauses; false when there is
    /// nothing to leave, and the platform quits.
    static inline std::function<bool()> OnBackPressed;

    /// The window lost the focus, or is hidden or minimised: the frame loop runs no frame
    /// and FrameDelta waits for the window to come back (off with pauseWhenInactive).
    static bool IsSuspended() { return _suspended; }
    /// Fullscreen on the desktop (F11, Alt+Enter).
    static bool IsFullscreen() { return _fullscreen; }
    static void SetFullscreen(bool on);
    /// Waits, handling events, while suspended; true when it waited. FrameDelta calls it;
    /// the time away is not counted as a frame.
    static bool WaitWhileSuspended();

    /// The app is about to go to the background (phones) or be ended: flush what must not
    /// be lost. The store (Prefs) is saved right after this event.
    static inline Event<> WillEnterBackground;
    /// The app came back to the foreground.
    static inline Event<> DidEnterForeground;

private:
    static void HandleKey(const SDL_Event& e);
    static void Suspend(bool on);

    static inline bool _initialised = false;
    static inline bool _headless = true;
    static inline bool _quit = false;
    static inline bool _vsync = false;
    static inline bool _pace = true;
    static inline bool _fixedStep = false;
    static inline double _lastSwap = 0;
    static inline bool _devicePointer = true;
    static inline bool _suspended = false;
    static inline bool _pauseWhenInactive = true;
    static inline bool _fullscreen = false;
};

}  // namespace eng

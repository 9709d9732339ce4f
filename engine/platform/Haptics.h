#pragma once
// Vibration, one seam like the renderer's: a backend takes pulses of some milliseconds.
// The device backend vibrates the phone in a browser that offers navigator.vibrate, and
// on the desktop rumbles an SDL game controller that has rumble (nothing without one);
// with no backend (headless runs, the default) a pulse does nothing. Tests install a
// recording backend.
//
//   eng::Haptics::UseDevice();     // a windowed run, once the platform is up
//   eng::Haptics::Pulse(15);       // a short tick
#include <memory>
#include <vector>

namespace eng {

/// Where the pulses go.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    /// One pulse of the given length, milliseconds (1 to Haptics::kLongestPulseMs).
    virtual void Pulse(int milliseconds) = 0;
    /// A short name for the log ("browser", "controller", "recording").
    virtual const char* Name() const = 0;
};

/// Keeps every pulse (tests).
class RecordingHaptics final : public HapticsBackend {
public:
    void Pulse(int milliseconds) override { Pulses.push_back(milliseconds); }
    const char* Name() const override { return "recording"; }
    std::vector<int> Pulses;  // milliseconds, in order
};

class Haptics {
public:
    /// The longest pulse passed on, milliseconds; longer asks are cut to it.
    static constexpr int kLongestPulseMs = 1000;

    /// One pulse, milliseconds; a length of 0 or less does nothing.
    static void Pulse(int milliseconds);
    /// Installs a backend (null: none); returns the one installed.
    static HapticsBackend* SetBackend(std::unique_ptr<HapticsBackend> backend);
    static HapticsBackend* Backend() { return _backend.get(); }
    /// The device's backend: the browser's vibration where the page runs in one, an SDL
    /// game controller with rumble on the desktop (looked for again at most once a second
    /// while none is attached).
    static void UseDevice();
    /// No backend (tests, shutdown).
    static void Reset() { _backend.reset(); }

private:
    static inline std::unique_ptr<HapticsBackend> _backend;
};

}  // namespace eng

#include "engine/platform/Haptics.h"

#include <algorithm>

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <SDL.h>
#endif

namespace eng {
namespace {

#ifdef __EMSCRIPTEN__
// navigator.vibrate where the browser has it (phones' Chrome and Firefox; not Safari).
class BrowserHaptics final : public HapticsBackend {
public:
    void Pulse(int milliseconds) override {
        // clang-format off
        EM_ASM({
            if (typeof navigator != "undefined" && navigator.vibrate) navigator.vibrate($0);
        }, milliseconds);
        // clang-format on
    }
    const char* Name() const override { return "browser"; }
};
#else
// The first SDL game controller with rumble; none attached, a pulse does nothing.
class ControllerHaptics final : public HapticsBackend {
public:
    ControllerHaptics() { _ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }
    ~ControllerHaptics() override {
        // After SDL_Quit (a backend left to the program's exit) there is nothing to close.
        if (!_ready || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
        if (_controller) SDL_GameControllerClose(_controller);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    void Pulse(int milliseconds) override {
        SDL_GameController* c = Controller();
        if (!c) return;
        // Both motors: the low one carries the longer pulses, the high one the ticks.
        const Uint16 low = milliseconds >= 100 ? 0xC000 : 0x4000;
        SDL_GameControllerRumble(c, low, 0xFFFF, static_cast<Uint32>(milliseconds));
    }
    const char* Name() const override { return "controller"; }

private:
    SDL_GameController* Controller() {
        if (!_ready) return nullptr;
        if (_controller && SDL_GameControllerGetAttached(_controller)) return _controller;
        if (_controller) {
            SDL_GameControllerClose(_controller);
            _controller = nullptr;
        }
        // Looking costs a device scan: at most once a second while none is attached.
        const Uint32 now = SDL_GetTicks();
        if (_looked && now - _lastLook < 1000) return nullptr;
        _looked = true;
        _lastLook = now;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            SDL_GameController* c = SDL_GameControllerOpen(i);
            if (!c) continue;
            if (SDL_GameControllerHasRumble(c)) {
                Log::Info(std::string("Vibration on the game controller ") +
                          (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "(unnamed)"));
                _controller = c;
                return c;
            }
            SDL_GameControllerClose(c);
        }
        return nullptr;
    }

    bool _ready = false;
    bool _looked = false;
    Uint32 _lastLook = 0;
    SDL_GameController* _controller = nullptr;
};
#endif

}  // namespace

void Haptics::Pulse(int milliseconds) {
    if (!_backend || milliseconds <= 0) return;
    _backend->Pulse(std::min(milliseconds, kLongestPulseMs));
}

HapticsBackend* Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    _backend = std::move(backend);
    return _backend.get();
}

void Haptics::UseDevice() {
#ifdef __EMSCRIPTEN__
    SetBackend(std::make_unique<BrowserHaptics>());
#else
    SetBackend(std::make_unique<ControllerHaptics>());
#endif
}

}  // namespace eng

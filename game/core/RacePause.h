#pragma once
// Pausing a race: the whole game stands still (race time, physics, tweens, routines:
// the frame loop's paused frame) while the pause menu over it takes the pointer, and
// resuming continues from the very state it stopped in, so a paused race ends as it
// would have without the pause. The pause button, the keyboard and a lost window focus
// all ask through here.
#include <functional>

#include "game/config/EngineTypes.h"
#include "game/core/PressGuard.h"

class RacePause {
public:
    /// Raised after the game stopped (true) or runs again (false).
    static inline Event<bool> PauseChanged;
    /// Called on every pause (true) and resume (false), before PauseChanged: the one place
    /// the sound is paused and resumed with the game.
    static inline std::function<void(bool paused)> PauseHook;

    /// Hears the race stopping, which ends a pause (a menu that leaves the race).
    static void Init();
    /// Stops a running race; false when no race runs or it is paused already.
    static bool Request();
    /// Lets the race go on; nothing when it is not paused.
    static void Resume();
    static bool IsPaused() { return _paused; }

    /// Not paused, no hook, no subscribers (tests).
    static void Reset();

private:
    static void Apply(bool paused);

    static inline bool _paused = false;
    static inline Subscription _gameStopped;
};

#pragma once
// The race flag of the race flow: whether a race is running. The rest of the
// race controller (level start, finish handling) builds on this.
#include "game/core/EngineTypes.h"

class GameController {
public:
    /// Raised when the race flag is set to true (also when it already was).
    static inline Event<> GameStarted;
    /// Raised when the race flag is set to false (also when it already was).
    static inline Event<> GameStopped;

    /// Whether a race is running.
    static bool IsGameStarted() { return _isGameStarted; }
    /// Stores the flag, then raises GameStarted or GameStopped on every call.
    static void SetIsGameStarted(bool value) {
        _isGameStarted = value;
        if (value)
            GameStarted.Raise();
        else
            GameStopped.Raise();
    }
    /// Clears the flag and the subscribers (tests).
    static void Reset() {
        _isGameStarted = false;
        GameStarted.Clear();
        GameStopped.Clear();
    }

private:
    static inline bool _isGameStarted = false;
};

#pragma once
// The shared one-second tick, derived from the hub's frame event.
#include "game/config/EngineTypes.h"

class GlobalTimer {
public:
    /// Raised in the first frame after at least a second has accumulated; argument: 1.
    static inline Event<int> Tick;

    /// Subscribes to the hub's frame event (once).
    static void Init();
    /// Starts counting.
    static void StartTimer() { _isTimerStarted = true; }
    /// Stops counting; the accumulated time is kept.
    static void StopTimer() { _isTimerStarted = false; }
    /// Unsubscribes and clears the state and subscribers (tests).
    static void Reset();

private:
    static void MonoUpdate(float dt);

    static inline bool _isTimerStarted = false;
    static inline float _currentTime = 0.0f;  // seconds since the last tick
};

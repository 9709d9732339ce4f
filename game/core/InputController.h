#pragma once
// Turns the hub's sampled pressed state into the player's step command while a
// race runs.
#include "game/config/EngineTypes.h"

class InputController {
public:
    /// Once per unlocked frame during a race, with the pressed state.
    static inline Event<bool> PlayerMoveIsClick;
    /// The last pressed state forwarded during a race.
    static inline bool IsClicked = false;

    /// Subscribes to the hub's Clicked (once).
    static void Init();
    /// Unsubscribes and clears the state and subscribers (tests).
    static void Reset();

private:
    static void Clicked(bool pressed);
};

#pragma once
// The two finishes of a race. FinishController (game/walkers) raises them and shows them
// under its own name; they stand here so that the race flow and the chest room, which sit
// below the walkers, hear the very same events in the same subscription order.
#include "game/config/EngineTypes.h"

class SneakersParent;

struct FinishEvents {
    /// The player's walker has finished.
    static inline Event<SneakersParent*> GameFinished;
    /// A computer walker has finished.
    static inline Event<SneakersParent*> AIFinished;
};

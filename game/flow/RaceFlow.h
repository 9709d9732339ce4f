#pragma once
// The race's turns as the player sees them: the screens the race controller's turns open
// (the game screen, the finish, bonus finish and defeat screens), the finish effect and the
// colour theme of each new level. The race controller raises where each one stands in its
// turn; this hears it there, so the order of a turn is the controller's.
#include <vector>

#include "game/config/EngineTypes.h"
#include "game/core/GameController.h"

class RaceFlow {
public:
    /// Hears the race controller's turns (start-up, after the controller's own services).
    static void Init();
    /// Stops hearing them (tests).
    static void Reset();
    /// Opens the screen a turn calls for.
    static void OpenScreen(RaceScreen screen);

private:
    static inline std::vector<Subscription> _subscriptions;
};

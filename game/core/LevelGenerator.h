#pragma once
// Chooses, spawns and destroys the level copy.
#include "game/core/EngineTypes.h"
#include "game/core/LevelComplexity.h"

class LevelGenerator {
public:
    /// The difficulty whose list is played.
    static inline ::LevelComplexity LevelComplexity = ::LevelComplexity::Easy;

    /// Back to the start-of-program state (tests).
    static void Reset() { LevelComplexity = ::LevelComplexity::Easy; }
};

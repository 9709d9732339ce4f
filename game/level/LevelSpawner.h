#pragma once
// The level generator's work on the copy itself: it knows the Level and its lanes, the
// generator (game/core) only which template is due. Hears LevelGenerator's SpawnStarting,
// CopyDue, CopyGoing and EdiblesGoing.
#include "game/config/LevelStorage.h"

class Level;

class LevelSpawner {
public:
    /// Hears the generator's turns (once; again after a reset of the generator).
    static void Init();

    /// The current copy, on its way out (destroyed at the end of this frame), is no
    /// longer the level.
    static void DropGoingCopy();
    /// Copies next under the hub's level container: it stands as CurrentLevel with its
    /// player and computer lanes, and the walkers' effects are prepared. level stays null
    /// (with an error) when the copy has no Level.
    static void SpawnCopy(const LevelRef& next, Level*& level);
    /// The current copy lets go of its edibles and is destroyed (at the end of the frame);
    /// nothing when there is none or it is going already.
    static void DestroyCopy();
    /// The current copy lets go of its edibles.
    static void DropEdibles();
};

#pragma once
// The crystals picked up in the current level, not yet paid out. A new level starts
// from zero; the finish screens pay the count into the player's crystals.
#include "game/config/EngineTypes.h"

class Level;

class CrystalPickaper {
public:
    /// Raised on every assignment of the count, with the new count.
    static inline Event<int> CountGemPickupedChanged;

    /// Hears the level generator's LevelChanged.
    static void Init();
    static int CountGemsPickaped() { return _countGemsPickaped; }
    /// Stores and reports the count.
    static void SetCountGemsPickaped(int value);
    /// A new level: the count is 0.
    static void LevelChanged(Level* level);
    static void ClearGems() { SetCountGemsPickaped(0); }
    /// Pays the count into the player's crystals, then 0.
    static void PickupGems() { PickupGems(1); }
    /// Pays factor times the count, then 0.
    static void PickupGems(int factor);

    /// Count 0 and no subscribers (tests).
    static void Reset();

private:
    static inline int _countGemsPickaped = 0;
};

#pragma once
// The chest room's keys: up to three carry over from race to race, kept under
// "KeyCount". The keys picked up in a race that is lost to a rival or restarted are
// taken back; a death followed by a respawn takes nothing back. The room itself
// comes later.
#include "game/core/EngineTypes.h"

class SneakersParent;

class ChestRoomController {
public:
    static constexpr int kMaxKeys = 3;
    static constexpr const char* KeyCount = "KeyCount";

    /// Raised with the new count on every set and at load.
    static inline Event<int> KeysChanged;

    /// Hears the race's start, the player's finish, a race lost to a rival and a level
    /// restart; then loads the stored count.
    static void Init();
    /// One key picked up by the player (never more than kMaxKeys are held).
    static void AddKey();
    static int CountKeys() { return _countKeys; }
    /// Keys picked up since the current race started.
    static int CountKeysPickupInLevel() { return _countKeysPickupInLevel; }
    /// Sets the count (clamped to 0..kMaxKeys), writes it and reports it.
    static void SetKeysCount(int count);
    static void RemoveAllKeys() { SetKeysCount(0); }

    /// No keys and no subscribers (tests).
    static void Reset();

private:
    static void RaceStarted();
    static void RaceFinished(SneakersParent* walker);
    static void RaceLost();

    static inline int _countKeys = 0;
    static inline int _countKeysPickupInLevel = 0;
};

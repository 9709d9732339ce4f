#pragma once
// The chest room's keys: up to three carry over from race to race. For now only the
// count of keys the player has picked up; the room itself comes later.
#include "game/core/EngineTypes.h"

class ChestRoomController {
public:
    static constexpr int kMaxKeys = 3;

    /// Raised with the new count when a key is added.
    static inline Event<int> KeysChanged;

    /// One key picked up by the player (never more than kMaxKeys are held).
    static void AddKey();
    static int CountKeys() { return _countKeys; }

    /// No keys and no subscribers (tests).
    static void Reset();

private:
    static inline int _countKeys = 0;
};

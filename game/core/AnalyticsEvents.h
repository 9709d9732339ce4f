#pragma once
// The player's death counters, kept for analytics and stored across runs: deaths since
// the last level end (failure or completion), and deaths since the last completion.
// Every change writes its key and flushes the store.
class AnalyticsEvents {
public:
    static constexpr const char* KeyCountDeadsLevelFailed = "CountDeadsLevelFailed";
    static constexpr const char* KeyCountDeadsLevelComplete = "CountDeadsLevelComplete";

    /// Reads both counters from the store (0 when absent).
    static void Init();
    /// One more death on both counters.
    static void PlayerDead();
    static void ClearDeadsLevelFailed() { SetCountDeadsLevelFailed(0); }
    static void ClearDeadsLevelComplete() { SetCountDeadsLevelComplete(0); }

    static int CountDeadsLevelFailed() { return _countDeadsLevelFailed; }
    static int CountDeadsLevelComplete() { return _countDeadsLevelComplete; }
    static void SetCountDeadsLevelFailed(int value);
    static void SetCountDeadsLevelComplete(int value);

    /// Back to the start of a program, before Init (tests).
    static void Reset();

private:
    static inline int _countDeadsLevelFailed = 0;
    static inline int _countDeadsLevelComplete = 0;
};

#pragma once
// Set-ups shared by the benchmarks.
#include "game/core/GameController.h"
#include "game/tools/ScreenBot.h"

namespace bench {

/// The start of the walker benchmarks: a clean world, the hub, the longest shipped
/// level (Easy10) spawned and one frame run, the store in memory.
void OpenLongestLevel();

/// The game scene Main, loaded with the progress already in the store, and the screen
/// bot that taps the game screen's tap area and holds, through the engine's pointer and
/// the HUD, as in play.
class ScreenRace {
public:
    ScreenRace();
    /// The bot's press or release for the coming frame (call before running it).
    void BeforeFrame() { _bot.BeforeFrame(); }
    /// One frame of 1/60 s, the bot's input first.
    void Frame();

    /// Runs `frame` until the race has started (at most 120 frames), then `warmUp` more.
    template <class F>
    static void WaitForStart(F&& frame, int warmUp) {
        for (int i = 0; i < 120 && !GameController::IsGameStarted(); ++i) frame();
        for (int i = 0; i < warmUp; ++i) frame();
    }

private:
    ScreenBot _bot{true};
};

}  // namespace bench

#pragma once
// The screens the race flow opens. Until the screens exist the race flow announces
// which one it would open, so a window run, the headless player and the tests can
// follow the flow.
enum class RaceScreen {
    None = 0,
    Game = 1,         // the race screen (Ready and Running)
    Finish = 2,       // the player won a normal level
    BonusFinish = 3,  // the player won a bonus level
    Defeat = 4,       // a computer walker won, or the player declined revival
    Revive = 5,       // the player died on a bonus level: revive or give up
};

#pragma once
// The game scene "Main": the frame hub (which starts every service), the camera and
// the screens.
class GameScene {
public:
    static constexpr const char* kMain = "Main";
    /// Registers the game's scenes with the engine (once at start-up).
    static void Register();
};

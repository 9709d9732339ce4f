#pragma once
// The game scene "Main": the frame hub (which starts every service) and the camera.
class GameScene {
public:
    static constexpr const char* kMain = "Main";
    /// Registers the game's scenes with the engine (once at start-up).
    static void Register();
    /// Applies the look every race scene shares: the gradient sky, the fog and the first
    /// colour theme (the colour themes recolour the same materials at each level start).
    static void ApplySceneLook();
};

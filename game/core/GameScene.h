#pragma once
// The game's scenes: the intro "Intro" (the first scene of a program: a splash that
// fades in and out while the settings load) and the game scene "Main" (the frame hub,
// which starts every service, the camera and the screens), which the intro loads.
class GameScene {
public:
    static constexpr const char* kIntro = "Intro";
    static constexpr const char* kMain = "Main";
    /// Registers the game's scenes with the engine (once at start-up).
    static void Register();
    /// Parses the game scene's index-th template ahead of its load (templates are cached, so
    /// the load finds it parsed); false once index is past the last. The intro calls it one
    /// template a frame while its splash holds, so the frame that builds the game scene does
    /// not parse them too.
    static bool PreloadTemplate(int index);
    /// Applies the look every race scene shares: the gradient sky, the fog and the first
    /// colour theme (the colour themes recolour the same materials at each level start).
    static void ApplySceneLook();
};

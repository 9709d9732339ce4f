#pragma once
// The look-check scene: a few platforms, a lit model, fog, the gradient sky, a line,
// a particle burst and a UI panel (title, a Cyrillic and Latin label, a button, a
// filled bar). It shows at a glance whether the renderer, the UI and particles work.
//
//   hoplane --scene look-check [--frames N] [--screenshot out.png] [--headless]
#include <string>

namespace lookcheck {

struct LookCheckOptions {
    bool headless = false;
    int frames = 0;          // 0: run until the window is closed
    std::string screenshot;  // written after the last frame when not empty
    int width = 540, height = 960;
};

/// Registers the scene "look-check" with the scene loader (once).
void RegisterLookCheckScene();
/// Opens the platform, loads the look-check scene, runs it and prints one JSON line of
/// frame statistics ({"frames","sim_seconds","wall_seconds","frame_us_mean",
/// "frame_us_max"}; a frame's time is its update, draw and buffer swap, without the
/// wait for the next frame). With a screenshot, frames step a fixed 1/60 s and the
/// last one is written as a PNG. Returns the process exit code (0 on success).
int RunLookCheck(const LookCheckOptions& options);

}  // namespace lookcheck

#pragma once
// A scene for looking at the walker rig: the first Easy level at its start with a
// walker from the pool on every lane, seen from behind the player's walker. After
// the first second the race starts and the screen is held, so the walkers step.
//
//   hoplane --scene rig-look [--frames N] [--screenshot out.png]
//   HOPLANE_RIG_MODEL=Boy|None hoplane --scene rig-look ...   (the other body models)
#include <string>

namespace riglook {

/// Opens a window, runs the scene for frames frames (0: until closed) and writes the
/// screenshot after the last one; returns the process exit code.
int Run(int frames, const std::string& screenshot);

}  // namespace riglook

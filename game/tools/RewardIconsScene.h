#pragma once
// Draws the shop's reward pictures from the shipped models: each sneaker model, and the
// first sneaker wearing each skin look, seen from the front and outer side on a clear
// background, written as assets/textures/<Visualize>.png (256 x 256, transparent
// around the model). Run it again after a model changes:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" hoplane --scene reward-icons
#include <string>

namespace rewardicons {

/// Opens a window, draws every picture and writes them to dir (empty: the shipped
/// textures folder); returns the process exit code.
int Run(const std::string& dir);

}  // namespace rewardicons

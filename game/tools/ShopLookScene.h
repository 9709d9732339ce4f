#pragma once
// A scene for looking at the shop: the game's screens over the preview race with the
// shop open on one of its pages, the first sneaker worn, two more and a skin owned and
// crystals for a draw. With HOPLANE_SHOP_DRAW=1 the page's draw button is pressed through the
// pointer 30 frames before the shot, so the shot shows the flashes.
//
//   hoplane --scene shop-look-0|shop-look-1|shop-look-2 --data-dir DIR [--frames N]
//           [--screenshot out.png]
#include <string>

namespace shoplook {

/// Whether name is one of the shop look scenes.
bool IsShopLookScene(const std::string& name);
/// Opens a 540 x 960 window, shows the shop on the scene's page for frames frames (0:
/// until closed) and writes the screenshot after the last one; returns the exit code.
int Run(const std::string& scene, int frames, const std::string& screenshot);

}  // namespace shoplook

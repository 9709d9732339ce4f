#pragma once
// A scene for looking at the screens' shared look: a page of buttons in their states
// (normal, held down, disabled, a rewarded offer, the secondary colours) with a title,
// a counter, a panel and a flip-book, over the preview race. The buttons take the real
// pointer; in a screenshot run the "PRESSED" button is held down for the last frames.
//
//   hoplane --scene screens-look [--frames N] [--screenshot out.png]
//   HOPLANE_LOOK_SCALE=2 hoplane --scene screens-look ...   (1080 x 1920)
//   hoplane --scene screens-look --headless --frames N     (a check without a window)
// A page that cannot be built, or does not stay open, ends the run with one line on
// stderr and exit code 1.
#include <string>

namespace screenslook {

/// Opens a 540 x 960 window (or 1080 x 1920; none when headless), runs the scene for frames
/// frames (0: until closed) and writes the screenshot after the last one; returns the process
/// exit code (1 when the page is not built or does not stay open).
int Run(int frames, const std::string& screenshot, bool headless = false);

}  // namespace screenslook

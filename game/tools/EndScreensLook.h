#pragma once
// Scenes for looking at the end screens in a real game: the bot plays the shipped
// levels in a 540 x 960 window until the screen is reached, and the screenshot is
// taken at a telling moment:
//   bonus-finish-look  the bonus level's finish with the gems in flight after claim x5
//   revive-look        the revive screen 4.5 s into its countdown (a slip on the bonus level)
//   defeat-look        the defeat screen once its continue button is in (the bot dawdles)
//   chest-room-look    the chest room with the first chest's gems in flight (three keys held)
//   chest-room-won-look  the chest room just after its main chest was opened
//   finish-look        the finish screen with the box offered (the first box ready)
//   finish-coming-look the finish screen with the box still coming (the bar's first step)
//   finish-owned-look  the finish screen with every box prize owned
//   finish-declined-look  the race after the offered box was declined with no thanks
//   settings-look      the settings panel over the waiting screen (music switched off)
//   pause-look         the pause menu two seconds into a race
//
//   hoplane --scene bonus-finish-look --data-dir /tmp/look --screenshot out.png
// The run writes its progress to the data directory: give it a scratch one.
#include <string>
#include <string_view>

namespace endlook {

bool IsEndLookScene(std::string_view scene);
/// Runs the scene; returns the process exit code (0: the screen was reached and shot).
/// frames > 0 shoots the finish and reward screens that many frames after they open.
int Run(std::string_view scene, const std::string& screenshot, int frames = 0);

}  // namespace endlook

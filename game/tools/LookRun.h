#pragma once
// The frame loop the look scenes share: frames at the display's pace, or at a fixed
// 1/60 s when a screenshot is asked (the same frame count then gives the same picture),
// the last frame written to the screenshot, then the world reset and the platform shut
// down.
#include <functional>
#include <string>

namespace looktool {

struct LookHooks {
    /// Runs ahead of each frame; frame counts the frames already run.
    std::function<void(int frame)> before;
    /// Runs after each frame (frame counts it); a non-zero result ends the run with it.
    std::function<int(int frame)> after;
};

/// Runs frames frames (0 or less: until the window closes) on an initialised platform,
/// then resets the world and shuts the platform down. Returns 0, 3 when the screenshot
/// could not be written, or the code of hooks.after.
int RunLookFrames(int frames, const std::string& screenshot, const LookHooks& hooks = {});

}  // namespace looktool

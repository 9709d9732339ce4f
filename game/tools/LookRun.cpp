/*
 * Drives the look scenes frame by frame, calling the hooks around each one; every way out of the
 * loop goes through End, which resets the world before the platform shuts down.
 */
#include "game/tools/LookRun.h"

#include "engine/app/FrameLoop.h"
#include "engine/platform/Platform.h"

namespace looktool {

namespace {

int End(int rc) {
    eng::FrameLoop::ResetWorld();
    eng::Platform::Shutdown();
    return rc;
}

}  // namespace

int RunLookFrames(int frames, const std::string& screenshot, const LookHooks& hooks) {
    int frame = 0;
    while (!eng::Platform::ShouldQuit() && (frames <= 0 || frame < frames)) {
        const float dt = screenshot.empty() ? eng::Platform::FrameDelta() : 1.0f / 60.0f;
        if (hooks.before) hooks.before(frame);
        eng::FrameLoop::RunFrame(dt);
        ++frame;
        if (hooks.after)
            if (const int rc = hooks.after(frame)) return End(rc);
        // Without a frame limit no frame is last, so no screenshot is written; the same holds if
        // quitting ends the loop early.
        const bool last = frames > 0 && frame == frames;
        if (last && !screenshot.empty() && !eng::Platform::SaveScreenshot(screenshot))
            return End(3);
        eng::Platform::Present();
    }
    return End(0);
}

}  // namespace looktool

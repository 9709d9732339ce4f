#pragma once
// One frame, in the order the game's timings assume. This file is the one place that
// says who runs when; engine systems expose their hooks and never subscribe themselves.
//    1. platform events pumped (a suspended window ends the frame here: nothing runs);
//       physics queries marked stale (code may move transforms)
//    2. time advances (fixed steps due)
//    3. Start of new components
//    4. per fixed step: FixedUpdate hooks, then the physics step (simulate, then trigger,
//       then collision callbacks)
//    5. input sampled once, then the UI's pointer events
//    6. Update hooks, then particles and trails, then the tweens
//    7. routines waiting on seconds / the next frame
//    8. deferred destroys
//    9. render (only with a window: headless runs draw nothing)
//   10. routines waiting on the end of the frame
//   11. FrameEnded raised (tools that watch whole frames: recorders, race statistics)
// A paused frame (SetPaused) runs only 1, real time, 5, the unscaled tweens, 9 and 11:
// the scene, physics, game time, routines and the other tweens stand still, so the
// frame after the pause continues exactly where the last one stopped, while the menus
// shown over it take the pointer and animate on real time.
// Inside the renderer, each camera draws lines, trails, particles and text meshes
// after its meshes; the UI draws over the whole frame.
#include "engine/core/Event.h"

namespace eng {

class FrameLoop {
public:
    /// Raised as the last thing of every frame, after the end-of-frame routines.
    static inline Event<> FrameEnded;

    /// What one fixed step of physics runs; argument: the step in seconds.
    using PhysicsStepHook = void (*)(float);

    /// Stops (or resumes) the game from the next frame on; see the frame order above.
    static void SetPaused(bool paused);
    static bool IsPaused();

    /// Runs one frame that took rawDelta real seconds.
    static void RunFrame(float rawDelta);
    /// Clears the scene, routines and clock (tests); the wiring stays.
    static void ResetWorld();

    /// Puts the renderer's draw passes in place (once; RunFrame does it too). Tests that
    /// draw without running a frame call it first.
    static void Install();

    /// Replaces the physics step of every fixed step (benchmarks time it); null puts the
    /// world's own step (Physics::Simulate) back.
    static void SetPhysicsStep(PhysicsStepHook step);
    static PhysicsStepHook PhysicsStep();
};

/// Puts the renderer's draw passes in place (FrameLoop::Install), for tools and tests
/// that draw without running a frame.
void InstallEngineSystems();

}  // namespace eng

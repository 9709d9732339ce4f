#pragma once
// One frame, in the order the game's timings assume:
//   1. time advances (fixed steps due)        2. Start of new components
//   3. per fixed step: FixedUpdate hooks, then PhysicsStep (simulate, then trigger,
//      then collision callbacks)              4. InputSample
//   5. Update hooks, then AfterUpdate (tweens) 6. routines waiting on seconds / next frame
//   7. deferred destroys                       8. Render (nobody listens headless)
//   9. routines waiting on the end of the frame
// Engine systems subscribe to the phase events; the game only writes components.
#include "engine/core/Event.h"

namespace eng {

class FrameLoop {
public:
    /// Per fixed step, after the FixedUpdate hooks; argument: the step in seconds.
    static inline Event<float> PhysicsStep;
    /// Once per frame, before the Update hooks.
    static inline Event<> InputSample;
    /// After the Update hooks; argument: the frame's game delta in seconds.
    static inline Event<float> AfterUpdate;
    /// After deferred destroys; draws the frame.
    static inline Event<> Render;
    /// Per frame, before anything else (platform event pumping).
    static inline Event<> BeginFrame;

    /// Runs one frame that took rawDelta real seconds.
    static void RunFrame(float rawDelta);
    /// Clears the scene, routines and clock (tests); subscriptions stay.
    static void ResetWorld();
};

}  // namespace eng

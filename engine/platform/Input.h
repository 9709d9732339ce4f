#pragma once
// The primary pointer: the left mouse button or the first finger down. The platform
// layer (or a test, or a bot) reports raw changes; Sample() latches them once per
// frame, in the frame loop's input phase, so every reader of a frame sees the same
// state. A press and release that both land between two samples still read as held
// for one frame, so a quick tap is never lost.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace eng {

class Input {
public:
    /// The primary pointer is held this frame.
    static bool IsPointerHeld() { return _held; }
    /// It went down, or up, at this frame's sample.
    static bool PointerWentDown() { return _held && !_heldBefore; }
    static bool PointerWentUp() { return !_held && _heldBefore; }
    /// Where it is, pixels from the bottom-left corner of the frame.
    static Vector2 PointerPosition() { return _position; }
    /// The pointer is a finger (false: a mouse).
    static bool PointerIsTouch() { return _touch; }

    /// Reports a raw change (platform events, tests, bots); position in pixels from the
    /// bottom-left corner.
    static void InjectPointer(bool held, Vector2 position, bool touch = false);
    /// Reports a move without a change of the button.
    static void InjectMove(Vector2 position);

    /// Latches the reported changes: one change of the held state per frame (the frame
    /// loop calls it once, before the UI's pointer events).
    static void Sample();
    /// Raised by Sample after latching.
    static inline Event<> Sampled;

    /// Releases the pointer and forgets pending changes (tests).
    static void Reset();

private:
    struct Change {
        bool held;
        Vector2 position;
        bool touch;
    };
    static constexpr int kQueue = 32;
    static inline Change _queue[kQueue];
    static inline int _queueHead = 0, _queueCount = 0;
    static inline bool _rawHeld = false;
    static inline Vector2 _rawPosition;
    static inline bool _held = false, _heldBefore = false, _touch = false;
    static inline Vector2 _position;
};

}  // namespace eng

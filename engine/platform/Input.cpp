#include "engine/platform/Input.h"

namespace eng {

void Input::InjectPointer(bool held, Vector2 position, bool touch) {
    _rawPosition = position;
    if (held == _rawHeld) return;
    _rawHeld = held;
    if (_queueCount == kQueue) {
        // Far more changes than frames: keep the newest state, drop the oldest change.
        _queueHead = (_queueHead + 1) % kQueue;
        --_queueCount;
    }
    _queue[(_queueHead + _queueCount) % kQueue] = {held, position, touch};
    ++_queueCount;
}

void Input::InjectMove(Vector2 position) {
    _rawPosition = position;
}

void Input::Sample() {
    _heldBefore = _held;
    // Apply queued changes up to the first one that flips the latched state.
    while (_queueCount > 0) {
        const Change c = _queue[_queueHead];
        _queueHead = (_queueHead + 1) % kQueue;
        --_queueCount;
        if (c.held != _held) {
            _held = c.held;
            _touch = c.touch;
            _position = c.position;
            break;
        }
    }
    if (_queueCount == 0) _position = _rawPosition;
    Sampled.Raise();
}

void Input::Reset() {
    _queueHead = _queueCount = 0;
    _rawHeld = _held = _heldBefore = _touch = false;
    _rawPosition = _position = {};
}

}  // namespace eng

/*
 * Keeps the clock in static state shared by the whole program. A frame opens with BeginFrame,
 * which caps and scales the real delta, adds it to _accumulator and returns the number of whole
 * fixed steps due. Each step is then bracketed by BeginFixedStep and EndFixedStep, between which
 * the game-time getters switch to the fixed clock.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace eng {

float Time::DeltaTime() {
    return _inFixedStep ? _fixedDeltaTime : _deltaTime;
}
float Time::UnscaledDeltaTime() {
    return _unscaledDeltaTime;
}
float Time::GameTime() {
    return static_cast<float>(_inFixedStep ? _fixedTime : _time);
}
double Time::GameTimeExact() {
    return _inFixedStep ? _fixedTime : _time;
}
float Time::UnscaledTime() {
    return static_cast<float>(_unscaledTime);
}

void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    _fixedDeltaTime = seconds;
    // Keeps the cap at or above one step; SetMaximumDeltaTime holds the same rule from its side.
    _maximumDeltaTime = std::max(_maximumDeltaTime, _fixedDeltaTime);
}

void Time::SetTimeScale(float scale) {
    if (!(scale >= 0) || !std::isfinite(scale)) return;
    _timeScale = scale;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!std::isfinite(seconds)) return;
    _maximumDeltaTime = std::max(seconds, _fixedDeltaTime);
}

int Time::BeginFrame(float rawDelta) {
    if (!(rawDelta >= 0) || !std::isfinite(rawDelta)) rawDelta = 0;
    ++_frameCount;
    _unscaledDeltaTime = std::min(rawDelta, _maximumDeltaTime);
    _deltaTime = _unscaledDeltaTime * _timeScale;
    _unscaledTime += _unscaledDeltaTime;
    _time += _deltaTime;
    _accumulator += _deltaTime;
    // A tiny tolerance keeps 1/60 s frames from dropping a step to rounding.
    const double step = _fixedDeltaTime;
    // With a 0.02 step, 0.05 accumulated gives 2 steps and leaves 0.01 for the next frame.
    int steps = static_cast<int>(std::floor(_accumulator / step + 1e-9));
    const int cap = static_cast<int>(std::ceil(_maximumDeltaTime / _fixedDeltaTime - 1e-6));
    steps = std::max(0, std::min(steps, cap));
    // The tolerance may grant a step slightly early, which would leave a tiny negative remainder.
    _accumulator = std::max(0.0, _accumulator - steps * step);
    return steps;
}

// Leaves _accumulator alone, so a partial step survives the pause.
void Time::BeginPausedFrame(float rawDelta) {
    if (!(rawDelta >= 0) || !std::isfinite(rawDelta)) rawDelta = 0;
    ++_frameCount;
    _unscaledDeltaTime = std::min(rawDelta, _maximumDeltaTime);
    _deltaTime = 0;
    _unscaledTime += _unscaledDeltaTime;
}

void Time::BeginFixedStep() {
    _inFixedStep = true;
    // Advances first, so the first step sees 0.02, not 0.
    _fixedTime += _fixedDeltaTime;
}

void Time::EndFixedStep() {
    _inFixedStep = false;
}

void Time::Reset() {
    _fixedDeltaTime = 0.02f;
    _timeScale = 1.0f;
    _maximumDeltaTime = 1.0f / 3.0f;
    _targetFrameRate = -1;
    _frameCount = 0;
    _inFixedStep = false;
    _time = _unscaledTime = _fixedTime = _accumulator = 0;
    _deltaTime = _unscaledDeltaTime = 0;
}

}  // namespace eng

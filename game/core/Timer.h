#pragma once
// A one-run countdown on the one-second tick. Each run takes a new Timer (or one
// renewed, which is the same as new):
//   duration 5 reports 1, 2, 3, 4, 5 and completes on the sixth tick;
//   duration 0 completes on the first tick without reporting.
#include <functional>
#include <memory>

#include "engine/core/Event.h"

class Timer {
public:
    /// Called once when the duration has been counted.
    std::function<void()> Complete;
    /// Called on each counted second with the count so far (seconds).
    std::function<void(float)> Tick;

    Timer();
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    /// Stores the callbacks and the duration (seconds) and starts listening to the tick.
    void StartTimer(std::function<void()> complete, std::function<void(float)> tick,
                    float duration);
    /// Ignores every later tick.
    void StopTimer() { _isStarted = false; }
    /// Makes this timer as a new one (count zero, stopped, no callbacks) for its next
    /// run, keeping its place on the tick so that the run subscribes nothing.
    void Renew();
    /// Takes its place on the tick now, not started, so that its start stores nothing.
    void Listen();
    /// Whether the timer is counting.
    bool IsStarted() const { return _isStarted; }
    /// Whole seconds counted so far.
    int CurrentTime() const { return _currentTime; }

private:
    void OnTick(int seconds);

    float _timerDuration = 0.0f;  // seconds
    int _currentTime = 0;         // whole seconds counted
    bool _isStarted = false;
    eng::Subscription _tick;  // GlobalTimer::Tick, from Listen or the first start until destroyed
    // Lets a tick already under way skip a timer destroyed by an earlier subscriber.
    std::shared_ptr<Timer*> _self;
};

#include "game/core/Timer.h"

#include "game/core/GlobalTimer.h"

Timer::Timer() : _self(std::make_shared<Timer*>(this)) {}

Timer::~Timer() {
    *_self = nullptr;
}

void Timer::StartTimer(std::function<void()> complete, std::function<void(float)> tick,
                       float duration) {
    Complete = std::move(complete);
    Tick = std::move(tick);
    _timerDuration = duration;
    Listen();
    _isStarted = true;
}

void Timer::Listen() {
    // Again after the tick's listeners were cleared (a reset of the services).
    if (_tick.Active()) return;
    std::weak_ptr<Timer*> self = _self;
    _tick = GlobalTimer::Tick.Listen([self](int seconds) {
        if (auto alive = self.lock(); alive && *alive) (*alive)->OnTick(seconds);
    });
}

void Timer::OnTick(int seconds) {
    if (!_isStarted) return;
    if (_timerDuration <= static_cast<float>(_currentTime)) {
        // Stopped before the callback: the callback may drop or renew this timer. It
        // stays on the tick, ignoring it, as a stopped timer does.
        _isStarted = false;
        if (auto complete = Complete) complete();
        return;
    }
    _currentTime += seconds;
    if (auto tick = Tick) tick(static_cast<float>(_currentTime));
}

void Timer::Renew() {
    Complete = nullptr;
    Tick = nullptr;
    _timerDuration = 0.0f;
    _currentTime = 0;
    _isStarted = false;
}

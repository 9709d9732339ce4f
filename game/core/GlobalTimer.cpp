#include "game/core/GlobalTimer.h"

#include "game/core/ApplicationObserver.h"

void GlobalTimer::Init() {
    // Init twice must not tick twice per frame.
    ApplicationObserver::MonoUpdate.Remove(&GlobalTimer::MonoUpdate);
    ApplicationObserver::MonoUpdate.Add(&GlobalTimer::MonoUpdate);
}

void GlobalTimer::MonoUpdate(float dt) {
    if (!_isTimerStarted) return;
    if (_currentTime < 1.0f) {
        _currentTime += dt;
        return;
    }
    // Whatever went beyond the second is dropped: a period is one second plus up to a frame.
    _currentTime = 0.0f;
    Tick.Raise(1);
}

void GlobalTimer::Reset() {
    ApplicationObserver::MonoUpdate.Remove(&GlobalTimer::MonoUpdate);
    Tick.Clear();
    _isTimerStarted = false;
    _currentTime = 0.0f;
}

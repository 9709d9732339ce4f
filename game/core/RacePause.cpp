#include "game/core/RacePause.h"

#include "engine/app/FrameLoop.h"
#include "game/core/GameController.h"

void RacePause::Init() {
    _gameStopped = GameController::GameStopped.Listen([] { Resume(); });
}

bool RacePause::Request() {
    if (_paused || !GameController::IsGameStarted()) return false;
    Apply(true);
    return true;
}

void RacePause::Resume() {
    if (_paused) Apply(false);
}

void RacePause::Apply(bool paused) {
    _paused = paused;
    // The menu's last press (RESUME) was released while the walkers did not look; a
    // finger that comes down from now on walks again.
    if (!paused) PressGuard::Reset();
    eng::FrameLoop::SetPaused(paused);
    if (PauseHook) PauseHook(paused);
    PauseChanged.Raise(paused);
}

void RacePause::Reset() {
    if (_paused) eng::FrameLoop::SetPaused(false);
    _paused = false;
    PauseHook = nullptr;
    _gameStopped = {};
    PauseChanged.Clear();
}

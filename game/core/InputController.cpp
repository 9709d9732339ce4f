#include "game/core/InputController.h"

#include "game/core/ApplicationObserver.h"
#include "game/core/GameController.h"

void InputController::Init() {
    ApplicationObserver::Clicked.Remove(&InputController::Clicked);
    ApplicationObserver::Clicked.Add(&InputController::Clicked);
}

void InputController::Clicked(bool pressed) {
    // Outside a race the press is not the player's to serve, and IsClicked keeps its value.
    if (!GameController::IsGameStarted()) return;
    IsClicked = pressed;
    PlayerMoveIsClick.Raise(pressed);
}

void InputController::Reset() {
    ApplicationObserver::Clicked.Remove(&InputController::Clicked);
    PlayerMoveIsClick.Clear();
    IsClicked = false;
}

/*
 * Restarts the race on a click of its own object's button, destroying the level before GameStart;
 * without a ButtonScript there, nothing is hooked.
 */
#include "game/screens/ResetButton.h"

#include "game/core/GameController.h"
#include "game/screens/ButtonScript.h"

HOPLANE_REGISTER_COMPONENT(ResetButton)

void ResetButton::Awake() {
    if (ButtonScript* button = GetGameObject()->GetComponent<ButtonScript>())
        _click = button->onClick.Listen(this, &ResetButton::ResetButtonOnClick);
}

void ResetButton::ResetButtonOnClick() {
    GameController::DestroyLevel();
    GameController::GameStart(true);
}

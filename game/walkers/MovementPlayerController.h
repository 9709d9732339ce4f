#pragma once
// The player's step controller: the press signal is the screen's pressed state,
// forwarded once per frame during a race.
#include "game/walkers/BaseMovementController.h"

class SneakersParent;

class MovementPlayerController final : public BaseMovementController {
public:
    using BaseMovementController::BaseMovementController;

    void PlayerMoveIsClick(bool isClick) override;
    /// The last pressed state forwarded during a race.
    bool IsClicked() const override;

private:
    /// The walker of the left sneaker, or null.
    SneakersParent* Walker() const;
};

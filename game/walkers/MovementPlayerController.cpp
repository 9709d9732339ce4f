/*
 * Turns the forwarded press into steps of the player's walker. The walker is looked up through the
 * left sneaker on each call, and a press without one is ignored.
 */
#include "game/walkers/MovementPlayerController.h"

#include "game/core/InputController.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakerMover.h"
#include "game/walkers/SneakersParent.h"

SneakersParent* MovementPlayerController::Walker() const {
    const SneakerMover* left = LeftSneaker();
    const Sneaker* sneaker = left ? left->Sneaker.Get() : nullptr;
    return sneaker ? sneaker->MyParent.Get() : nullptr;
}

void MovementPlayerController::PlayerMoveIsClick(bool isClick) {
    SneakersParent* walker = Walker();
    if (!walker) return;
    // A dying walker takes no more steps; the press only marks this controller dead.
    if (walker->WaitDead) {
        IsDead = true;
        return;
    }
    if (isClick)
        MoveWithCLick(false);
    else
        MoveWithoutCLick();
}

bool MovementPlayerController::IsClicked() const {
    return InputController::IsClicked;
}

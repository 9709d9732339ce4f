/*
 * Decides on each AICalc event whether a computer walker presses or lets go. Both sneakers cast
 * rays against the platform layer, the answer is kept in _click, and the matching step of the base
 * controller follows at once. The subscription made in the constructor feeds the ticks until
 * Destroy drops it; a dead walker or a race that is not running skips the tick.
 */
#include "game/walkers/MovementAIController.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/config/MovementConfig.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/GameController.h"
#include "game/core/PlayerData.h"
#include "game/walkers/SneakerMover.h"
#include "game/world/LayerHelper.h"

MovementAIController::MovementAIController(Sneaker* left, Sneaker* right,
                                           std::shared_ptr<BoosterController> booster)
    : BaseMovementController(left, right, std::move(booster)),
      AiMoveChanceLevelOne(MovementConfig::AIMoveChanceBaseLevelOne()),
      _aiMoveChance(MovementConfig::AiMoveChanceBase()) {
    IsMoveStarted = false;
    IsDead = false;
    StopAIController = 0;
    _aiCalc = ApplicationObserver::AICalc.Listen(this, &MovementAIController::AICalc);
}

MovementAIController::~MovementAIController() = default;

void MovementAIController::Destroy() {
    BaseMovementController::Destroy();
    _aiCalc.Reset();
}

void MovementAIController::AICalc() {
    if (IsDead || !GameController::IsGameStarted()) return;
    _click = IsPlatformDetected();
    if (IsClicked())
        MoveWithCLick(true);
    else
        MoveWithoutCLick();
}

bool MovementAIController::IsDetected(Vector3 position, Vector3 direction, float length) {
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(position, direction, length,
                               static_cast<std::uint32_t>(LayerHelper::GetPlatformLayer()), hit))
        return false;
    const eng::Collider* c = hit.GetCollider();
    return c && c->GetGameObject()->HasTag("Killer");
}

// The close probes run first, so a killer that is both near and ahead yields a press. With either
// sneaker missing the answer is to let go.
bool MovementAIController::IsPlatformDetected() const {
    const SneakerMover* leftMover = LeftSneaker();
    const SneakerMover* rightMover = RightSneaker();
    if (!leftMover || !rightMover) return false;
    const Transform* lt = leftMover->GetTransform();
    // Rays start one unit above each sneaker's position, and both sneakers probe along the left
    // one's axes.
    const Vector3 pl = lt->Position() + Vector3::Up();
    const Vector3 pr = rightMover->GetTransform()->Position() + Vector3::Up();
    const Vector3 r = lt->Right(), f = lt->Forward(), u = lt->Up();
    const Vector3 ru = (r + u).Normalized();
    // These probes lean off the right axis: half of forward gives about 27 degrees, forward over
    // 1.5 about 34. The left sneaker probes the forward side, the right one the opposite side.
    const Vector3 rf2 = (r + f / 2.0f).Normalized(), rb2 = (r - f / 2.0f).Normalized();
    const Vector3 rf15 = (r + f / 1.5f).Normalized(), rb15 = (r - f / 1.5f).Normalized();

    // Danger close under, beside or above: keep stepping.
    if (IsDetected(pl, -u, 2) || IsDetected(pr, -u, 2) || IsDetected(pl, f, 5) ||
        IsDetected(pr, -f, 5) || IsDetected(pr, u, 10) || IsDetected(pl, u, 10))
        return true;
    // Danger ahead: let go.
    if (IsDetected(pr, ru, 4) || IsDetected(pl, ru, 4) || IsDetected(pl, r, 4) ||
        IsDetected(pr, r, 4) || IsDetected(pl, rf2, 3.5f) || IsDetected(pr, rb2, 3.5f) ||
        IsDetected(pl, rf15, 3.5f) || IsDetected(pr, rb15, 3.5f))
        return false;
    // With no killer found, chance decides: at a chance of 0.3 a draw of 0.2 lets go, while 0.3 or
    // more keeps pressing.
    const float v = Random::Value();
    const float c = PlayerData::CurrentLevel() == 1 ? AiMoveChanceLevelOne : _aiMoveChance;
    return v >= c;
}

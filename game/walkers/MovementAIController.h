#pragma once
// A computer walker's step controller: on every AI tick it probes for killers around
// and ahead and otherwise lets go by chance, and presses or releases accordingly.
#include "game/walkers/BaseMovementController.h"

class MovementAIController final : public BaseMovementController {
public:
    MovementAIController(Sneaker* left, Sneaker* right, std::shared_ptr<BoosterController> booster);

    /// Ignored: a computer walker decides on its own.
    void PlayerMoveIsClick(bool isClick) override { (void)isClick; }
    /// The decision of the last tick: keep pressing.
    bool IsClicked() const override { return _click; }
    ~MovementAIController() override;
    void Destroy() override;

    /// One AI tick.
    void AICalc();
    /// The decision: press (true) or let go.
    bool IsPlatformDetected() const;
    /// One probe: the first platform-layer collider along the ray is a "Killer".
    static bool IsDetected(Vector3 position, Vector3 direction, float length);

    /// Per-tick chance (0..1) to let go after level 1, and on level 1.
    float AiMoveChance() const { return _aiMoveChance; }
    const float AiMoveChanceLevelOne;

private:
    const float _aiMoveChance;
    bool _click = false;
    Subscription _aiCalc;  // AICalc, until Destroy
};

#pragma once
// A walker's step controller: turns a press signal into alternating steps of its two
// sneakers. The rear sneaker makes the first step of a press; each landing orders the
// other sneaker while the press lasts; the end of a press drops a sneaker that is in
// mid-step. A boost makes both sneakers hop together. Plain objects, one per walker,
// made by the walker whenever it takes a road.
//
// The booster is shared with the walker and may be null (no boost then); only its
// IsBoostEnable flag is read, and its BoostEnableChanged event is heard.
#include <memory>

#include "game/config/EngineTypes.h"

class Sneaker;
class SneakerMover;
class Platform;
class BoosterController;
class Road;

class BaseMovementController {
public:
    BaseMovementController(Sneaker* left, Sneaker* right,
                           std::shared_ptr<BoosterController> booster);
    BaseMovementController(const BaseMovementController&) = delete;
    BaseMovementController& operator=(const BaseMovementController&) = delete;
    /// Ends every subscription still held.
    virtual ~BaseMovementController();
    // A walker takes a new controller at every spawn: the memory of dropped controllers
    // is kept and reused, so a respawn allocates none.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    /// The press signal of the player (empty for a computer walker).
    virtual void PlayerMoveIsClick(bool isClick) = 0;
    /// Whether the press is still held.
    virtual bool IsClicked() const { return false; }
    /// Detaches from every event and goes inert.
    virtual void Destroy();

    /// The movers of the two sneakers; setting one moves the landing handler over.
    SneakerMover* LeftSneaker() const;
    void SetLeftSneaker(SneakerMover* mover);
    SneakerMover* RightSneaker() const;
    void SetRightSneaker(SneakerMover* mover);

    /// Serves a press signal that reports pressed.
    void MoveWithCLick(bool isAI);
    /// Ends a press: drops the sneakers in mid-step.
    void MoveWithoutCLick();
    /// A step of mover landed: orders the next one while the press is served.
    void JumpComplete(SneakerMover* mover);
    /// The road of the walker that made this controller (told as it takes the road).
    void SetRoad(Road* road);
    /// The platform of the sneaker further along the road, or null.
    Platform* OldPlatform() const;
    /// Index of platform in the road; 0 when it is not in it (or null).
    int FindIndex(const Platform* platform) const;
    /// The other sneaker's mover.
    SneakerMover* NextMoveSneaker(const SneakerMover* mover) const;
    /// The booster's boost started (true) or ended.
    void BoostEnableChanged(bool isEnable);
    /// The level restarted: no press is being served.
    void LevelRestart();
    /// The walker died: both movers stop where they are.
    void Dead();

    /// The walker is dead or about to die; a dead controller orders no step.
    bool IsDead = false;
    /// A press is being served (read-only outside the controller).
    bool GetIsMoveStarted() const { return IsMoveStarted; }
    /// The computer walker's restart counter, 0..50 (read-only outside the controller).
    int GetStopAIController() const { return StopAIController; }

    /// Presses a computer walker serves before it starts its press afresh.
    static constexpr int kRestartTicks = 50;

protected:
    /// The landing handler on mover, for as long as the token lives (none for a missing mover).
    Subscription Subscribe(SneakerMover* mover);
    bool IsBoosted() const;

    bool IsMoveStarted = false;
    int StopAIController = 0;

private:
    /// Orders the first step of a press; false when the sneakers do not know yet where
    /// they stand (no step could be chosen).
    bool OrderFirstStep();

    Ref<SneakerMover> _leftSneaker;
    Ref<SneakerMover> _rightSneaker;
    std::shared_ptr<BoosterController> _boosterController;
    Ref<Road> _road;  // the walker's, while its left sneaker is attached to it
    // From construction until Destroy; the landing ones follow the movers.
    Subscription _levelRestart;
    Subscription _boostEnableChanged;
    Subscription _playerMoveIsClick;
    Subscription _leftJumpComplete;
    Subscription _rightJumpComplete;
};

/*
 * Drives a walker's two sneakers from press signals, landings and boost changes. A press goes
 * through MoveWithCLick to OrderFirstStep, and from then on each landing comes back through
 * JumpComplete, which orders the next jump. IsMoveStarted links the two: while it is set, new
 * presses order no first step, and once it is cleared, landings order nothing. IsDead blocks new
 * steps on every path. Memory of deleted controllers goes to a small list that operator new
 * searches first.
 */
#include "game/walkers/BaseMovementController.h"

#include <algorithm>
#include <vector>

#include "game/core/GameController.h"
#include "game/core/InputController.h"
#include "game/core/LevelGenerator.h"
#include "game/walkers/BoosterController.h"
#include "game/walkers/FinishController.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakerMover.h"
#include "game/world/Platform.h"
#include "game/world/Road.h"

namespace {
// A freed block with its size, which must match exactly for reuse because derived controllers may
// differ in size.
struct KeptBlock {
    std::size_t size;
    void* memory;
};
// Never destroyed: controllers may be dropped during static destruction, and the kept
// blocks stay reachable to the end.
std::vector<KeptBlock>& Kept() {
    static auto* kept = [] {
        auto* v = new std::vector<KeptBlock>;
        v->reserve(32);
        return v;
    }();
    return *kept;
}
}  // namespace

void* BaseMovementController::operator new(std::size_t size) {
    std::vector<KeptBlock>& kept = Kept();
    // Searches from the newest block back, so the erase tends to shift few entries.
    for (std::size_t i = kept.size(); i-- > 0;)
        if (kept[i].size == size) {
            void* p = kept[i].memory;
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
            return p;
        }
    return ::operator new(size);
}

void BaseMovementController::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    std::vector<KeptBlock>& kept = Kept();
    // Only spare capacity is used, so push_back never allocates inside this noexcept function;
    // once the list is full, blocks go back to the heap.
    if (kept.size() < kept.capacity()) {
        kept.push_back({size, p});
        return;
    }
    ::operator delete(p);
}

BaseMovementController::BaseMovementController(Sneaker* left, Sneaker* right,
                                               std::shared_ptr<BoosterController> booster) {
    SetLeftSneaker(left ? left->SneakerMover.Get() : nullptr);
    SetRightSneaker(right ? right->SneakerMover.Get() : nullptr);
    _boosterController = std::move(booster);
    IsMoveStarted = false;
    _levelRestart =
        LevelGenerator::LevelRestart.Listen(this, &BaseMovementController::LevelRestart);
    if (_boosterController)
        _boostEnableChanged = _boosterController->BoostEnableChanged.Listen(
            this, &BaseMovementController::BoostEnableChanged);
    // The handler is virtual, so the signal reaches the derived class's override.
    _playerMoveIsClick =
        InputController::PlayerMoveIsClick.Listen(this, &BaseMovementController::PlayerMoveIsClick);
}

// The subscription tokens end every handler that captures this controller.
BaseMovementController::~BaseMovementController() = default;

SneakerMover* BaseMovementController::LeftSneaker() const {
    return _leftSneaker.Get();
}

SneakerMover* BaseMovementController::RightSneaker() const {
    return _rightSneaker.Get();
}

void BaseMovementController::SetLeftSneaker(SneakerMover* mover) {
    _leftSneaker = mover;
    // Assigning the new token drops the old one, so landings of the previous mover are no longer
    // heard.
    _leftJumpComplete = Subscribe(mover);
}

void BaseMovementController::SetRightSneaker(SneakerMover* mover) {
    _rightSneaker = mover;
    _rightJumpComplete = Subscribe(mover);
}

Subscription BaseMovementController::Subscribe(SneakerMover* mover) {
    if (!mover) return {};
    return mover->JumpComplete.Listen(this, &BaseMovementController::JumpComplete);
}

bool BaseMovementController::IsBoosted() const {
    return _boosterController && _boosterController->IsBoostEnable();
}

void BaseMovementController::MoveWithCLick(bool isAI) {
    if (IsDead || !GameController::IsGameStarted()) return;
    if (IsMoveStarted) {
        // The player's steps chain from landings; a computer walker restarts its press
        // after kRestartTicks ticks that still decide to press.
        if (isAI) {
            // The call that starts the press is not counted. The next 50 calls raise the counter
            // to 50, the one after clears the press and orders nothing, and the call after that
            // orders a first step again.
            if (StopAIController < kRestartTicks) {
                ++StopAIController;
            } else {
                IsMoveStarted = false;
                StopAIController = 0;
            }
        }
        return;
    }
    IsMoveStarted = true;
    // A press that comes before the sneakers have found their platform (the first
    // frames of a level) orders nothing: it is taken again on the next frame still
    // held, instead of waiting for a landing that never comes.
    if (!OrderFirstStep()) IsMoveStarted = false;
}

// Boosted, both sneakers jump; otherwise the one further back is chosen. True means the press
// counts as served, even if the chosen sneaker cannot move yet: its landing then carries the chain
// on.
bool BaseMovementController::OrderFirstStep() {
    SneakerMover* left = _leftSneaker.Get();
    SneakerMover* right = _rightSneaker.Get();
    if (!left || !right) return false;
    if (IsBoosted()) {
        left->Jump();
        right->Jump();
        return true;
    }
    // FindIndex gives 0 for a null platform, so two sneakers without platforms land in the equal
    // case, where OldPlatform is null and the press is refused.
    const int li = FindIndex(left->MyPlatform.Get());
    const int ri = FindIndex(right->MyPlatform.Get());
    SneakerMover* chosen = nullptr;
    if (li == ri) {
        const Vector3 l = left->GetTransform()->Position();
        Vector3 r = right->GetTransform()->Position();
        // Levels out z so that it cannot decide which sneaker is further from the target.
        r.z = l.z;
        const Platform* old = OldPlatform();
        if (!old || !old->_finishTarget) return false;
        const Vector3 t = old->_finishTarget->Position();
        // The sneaker further from the target steps: with the target at x 10, left at 4 and right
        // at 6, 36 > 16 picks left. A tie picks right.
        chosen = (l - t).SqrMagnitude() > (r - t).SqrMagnitude() ? left : right;
    } else if (FinishController::IsFinished(left->Sneaker.Get()) ||
               FinishController::IsFinished(right->Sneaker.Get())) {
        chosen = right;
    } else {
        // The lower index is further back: left on 3 and right on 5 moves left.
        chosen = li < ri ? left : right;
    }
    if (chosen->IsCanMove()) chosen->Jump();
    return true;
}

void BaseMovementController::JumpComplete(SneakerMover* mover) {
    if (IsDead || !GameController::IsGameStarted() || !IsMoveStarted) return;
    // Boosted hops go on without asking IsClicked; clearing IsMoveStarted is what ends them.
    if (IsBoosted()) {
        if (SneakerMover* left = _leftSneaker.Get()) left->Jump();
        if (SneakerMover* right = _rightSneaker.Get()) right->Jump();
        return;
    }
    SneakerMover* next = NextMoveSneaker(mover);
    // The base IsClicked returns false, so steps chain only in a class that overrides it.
    if (next && next->IsCanMove() && IsClicked()) next->Jump();
}

void BaseMovementController::MoveWithoutCLick() {
    if (!IsMoveStarted) return;
    // Cleared before the forced steps, so a landing they raise cannot order another step.
    IsMoveStarted = false;
    if (IsDead) return;
    if (SneakerMover* left = _leftSneaker.Get(); left && !left->IsCanMove()) left->ForceStep({});
    if (SneakerMover* right = _rightSneaker.Get(); right && !right->IsCanMove())
        right->ForceStep({});
}

void BaseMovementController::SetRoad(Road* road) {
    _road = road;
}

Platform* BaseMovementController::OldPlatform() const {
    const SneakerMover* left = _leftSneaker.Get();
    const SneakerMover* right = _rightSneaker.Get();
    Platform* lp = left ? left->MyPlatform.Get() : nullptr;
    Platform* rp = right ? right->MyPlatform.Get() : nullptr;
    // With only one platform known, that one is the answer, and no road is needed.
    if (!lp) return rp;
    if (!rp) return lp;
    // The walker's road, and only while the left sneaker still belongs to a walker.
    const Sneaker* sneaker = _leftSneaker ? _leftSneaker->Sneaker.Get() : nullptr;
    const Road* road = sneaker && sneaker->MyParent ? _road.Get() : nullptr;
    if (!road) return nullptr;
    // The one of the two met later along the road (the first one met names the other).
    const int li = road->IndexOf(lp), ri = road->IndexOf(rp);
    if (li < 0 && ri < 0) return nullptr;
    // Indices 2 and 5 give the right platform, 5 and 2 the left. If just one is on the road, the
    // other is returned.
    return ri < 0 || (li >= 0 && li <= ri) ? rp : lp;
}

// Uses the left mover's road, not _road. Index 0 is therefore ambiguous: the first platform, an
// unknown one or no road at all.
int BaseMovementController::FindIndex(const Platform* platform) const {
    const SneakerMover* left = _leftSneaker.Get();
    const Road* road = left ? left->MyRoad.Get() : nullptr;
    if (!road || !platform) return 0;
    return std::max(0, road->IndexOf(platform));
}

SneakerMover* BaseMovementController::NextMoveSneaker(const SneakerMover* mover) const {
    // Anything other than the left mover, null included, yields the left one.
    return mover == _leftSneaker.Get() ? _rightSneaker.Get() : _leftSneaker.Get();
}

void BaseMovementController::BoostEnableChanged(bool isEnable) {
    if (IsDead) return;
    SneakerMover* left = _leftSneaker.Get();
    SneakerMover* right = _rightSneaker.Get();
    if (isEnable) {
        if (left) left->BoostEnable({});
        if (right) right->BoostEnable({});
    } else {
        if (left) left->BoostDisable();
        if (right) right->BoostDisable();
    }
}

void BaseMovementController::LevelRestart() {
    // Leaves the subscriptions and the restart counter alone, so the next press starts with a
    // fresh first step.
    IsMoveStarted = false;
}

// Unlike Destroy, this keeps the subscriptions; the handlers still run and return early on IsDead.
void BaseMovementController::Dead() {
    IsDead = true;
    if (SneakerMover* left = _leftSneaker.Get()) left->Stop();
    if (SneakerMover* right = _rightSneaker.Get()) right->Stop();
}

// Does not stop the movers. The constructor made these subscriptions, so a destroyed controller is
// replaced, not revived.
void BaseMovementController::Destroy() {
    IsMoveStarted = false;
    IsDead = true;
    _levelRestart.Reset();
    _boostEnableChanged.Reset();
    _playerMoveIsClick.Reset();
    _leftJumpComplete.Reset();
    _rightJumpComplete.Reset();
}

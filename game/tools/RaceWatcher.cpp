/*
 * Follows one race at a time around the _armed flag. Arm starts an empty result when the game page
 * waits for its tap, the event listeners and FrameEnded fill it, and Tell completes it and hands
 * it to the callback. Tell is reached from an end screen seen at a frame's end or from GaveUp, and
 * it disarms first, so a race is told once. The static GiveUp and Slip act on the game itself and
 * then raise their events for every listener.
 */
#include "game/tools/RaceWatcher.h"

#include <string_view>

#include "engine/app/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "game/core/GameController.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"
#include "game/progression/ChestRoomController.h"
#include "game/screens/FinishBonusLevelPage.h"
#include "game/screens/FinishPage.h"
#include "game/screens/GamePage.h"
#include "game/screens/LoosePage.h"
#include "game/screens/PageManager.h"
#include "game/screens/PlaceholderPages.h"
#include "game/screens/RevivePage.h"
#include "game/walkers/BoosterController.h"
#include "game/walkers/CollisionController.h"
#include "game/walkers/CrystalPickaper.h"
#include "game/walkers/FinishController.h"
#include "game/walkers/Reviver.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/Level.h"

namespace {

// Looked up afresh each frame instead of being kept, so no pointer outlives the walker it came
// from. Null when there is no player walker.
BoosterController* PlayerBooster() {
    const auto& players = GameController::PlayerSneakerParents();
    if (players.empty() || !players.front()) return nullptr;
    return players.front()->MyBoosterController.get();
}

// Compares the names' text, not their addresses, and is false when no page is open.
bool IsPage(const char* typeName) {
    const BasePage* page = PageManager::OpenedPage();
    return page && std::string_view(page->TypeName()) == typeName;
}

}  // namespace

bool RaceWatcher::RaceOver() {
    return IsPage(FinishPage::kTypeName) || IsPage(FinishBonusLevelPage::kTypeName) ||
           IsPage(LoosePage::kTypeName);
}

bool RaceWatcher::Waiting() {
    return IsPage(GamePage::kTypeName) && !GameController::IsGameStarted();
}

RaceWatcher::RaceWatcher(std::function<void(const RaceResult&)> onRace)
    : _onRace(std::move(onRace)) {
    _frame = eng::FrameLoop::FrameEnded.Listen([this] { FrameEnded(); });
    _deaths = Reviver::WalkerDied.Listen([this](SneakersParent* w) {
        if (_armed && w && !w->IsAI) ++_current.deaths;
    });
    _portals = Reviver::WalkerPortaled.Listen([this](SneakersParent* w) {
        if (_armed && w && !w->IsAI) ++_current.portals;
    });
    _picks = CollisionController::Picked.Listen([this](SneakersParent* w, Eat eat) {
        // Computer walkers raise the same event, so their pickups are dropped here.
        if (!_armed || !w || w->IsAI) return;
        if (eat == Eat::Apple) ++_current.apples;
        if (eat == Eat::Key) ++_current.keys;
    });
    _finished = FinishController::GameFinished.Listen([this](SneakersParent*) {
        if (_armed) _won = true;
    });
    _aiFinished = FinishController::AIFinished.Listen([this](SneakersParent*) {
        if (_armed) _current.aiWon = true;
    });
    _gaveUp = GaveUp.Listen([this] {
        if (_armed) Tell();
    });
    // A race may already be waiting when the watcher is made. Arming now, not at the next frame's
    // end, lets a tap in the very next frame count.
    if (Waiting()) Arm();
    _waitingBefore = _armed;
}

void RaceWatcher::Arm() {
    _armed = true;
    // Replaces the whole result, so nothing carries over from the race before.
    _current = RaceResult{};
    _current.level = PlayerData::CurrentLevel();
    _current.balanceAtStart = PlayerData::CountСrystals();
    _won = false;
    _boosted = false;
    _runningSeconds = 0;
    _reviveOpen = false;
    _strands.Clear();
    // A press on the game screen's tap area while the race waits is a start tap.
    _tap.Reset();
    if (auto* game = dynamic_cast<GamePage*>(PageManager::OpenedPage()))
        if (TapToStartArea* area = game->StartTapArea())
            _tap = area->Pressed.Listen([this] {
                // Judged by the state at the end of the previous frame, because the press itself
                // may have started the race before this listener runs.
                if (_armed && _waitingBefore) ++_current.startTaps;
            });
}

void RaceWatcher::FrameEnded() {
    if (!_armed) {
        if (Waiting()) Arm();
        _waitingBefore = _armed;
        return;
    }
    // Time spent waiting for the start tap is left out, and the unscaled step keeps the game's
    // time scale out of the result.
    if (GameController::IsGameStarted()) _runningSeconds += eng::Time::UnscaledDeltaTime();
    const BoosterController* booster = PlayerBooster();
    const bool now = booster && booster->IsBoostEnable();
    // Counts the change from off to on: a boost lasting from frame 10 to frame 50 is one boost.
    if (now && !_boosted) ++_current.boosts;
    _boosted = now;
    // A revive offer ends in the race going on (taken) or in the defeat screen.
    const bool revive = IsPage(RevivePage::kTypeName);
    if (revive && !_reviveOpen) ++_current.reviveOffers;
    if (_reviveOpen && !revive) {
        if (IsPage(GamePage::kTypeName)) ++_current.revived;
        if (IsPage(LoosePage::kTypeName)) ++_current.reviveDeclined;
    }
    _reviveOpen = revive;
    // Comes after the revive check, so an offer that ends in the defeat screen this frame is still
    // counted as declined in the result told here.
    if (RaceOver()) Tell();
    _waitingBefore = _armed && Waiting();
}

void RaceWatcher::Tell() {
    _armed = false;
    _tap.Reset();
    _current.playerWon = _won;
    // Read as the race ends: the first level may not stand yet when its race is armed.
    _current.bonus = LevelGenerator::IsBonusLevelSpawned;
    _current.strands = _strands.Strands();
    _current.longestOnNothing = _strands.Longest();
    if (const Level* level = LevelGenerator::CurrentLevel.Get())
        _current.name = level->GetGameObject()->Name();
    _current.seconds = _runningSeconds;
    _current.crystals = CrystalPickaper::CountGemsPickaped();
    _current.keysHeld = ChestRoomController::CountKeys();
    ++_races;
    // Called last, with the result complete and Races() already counting this race. The reference
    // is to _current, which the next Arm overwrites, so a callback that needs it longer must copy
    // it.
    if (_onRace) _onRace(_current);
}

void RaceWatcher::Slip() {
    const auto& players = GameController::PlayerSneakerParents();
    if (!players.empty() && players.front())
        GameController::Dead(players.front()->_leftSneaker.Get(), false, nullptr);
    Slipped.Raise();
}

void RaceWatcher::GiveUp() {
    // Also keeps a race whose end screen is open from being lost a second time.
    if (RaceOver()) return;  // nothing runs to give up: the end screen already stands
    LevelGenerator::Save();
    GameController::AIFinished(false);
    // Raised after the loss is in place. Watchers tell their result inside this call and disarm,
    // so an end screen seen at a later frame's end does not tell the same race again.
    GaveUp.Raise();
}

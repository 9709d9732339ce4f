/*
 * Turns each walker's platform index into a fraction of its lane and slides that walker's marker
 * between two screen positions recorded in Awake. The game start event snaps the markers into
 * place and decides which computer markers show; the per-frame update then eases them, or holds
 * the player's marker at the start while no race runs. Both paths go through Move, which remembers
 * the last known fraction, repaints the dot when the walker changes and reports the player's
 * percentage.
 */
#include "game/screens/LevelProgressUI.h"

#include <algorithm>

#include "game/core/ApplicationObserver.h"
#include "game/core/GameController.h"
#include "game/core/LevelGenerator.h"
#include "game/walkers/BaseMovementController.h"
#include "game/walkers/ModelEnum.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/Road.h"

HOPLANE_REGISTER_COMPONENT(LevelProgressUI)

void LevelProgressUI::Reflect(FieldList<LevelProgressUI>& f) {
    f.Field("_endPosition", &LevelProgressUI::_endPosition)
        .Field("_playerSmile", &LevelProgressUI::_playerSmile)
        .Field("_ai1Smile", &LevelProgressUI::_ai1Smile)
        .Field("_ai2Smile", &LevelProgressUI::_ai2Smile)
        .Field("_playerDot", &LevelProgressUI::_playerDot)
        .Field("_ai1Dot", &LevelProgressUI::_ai1Dot)
        .Field("_ai2Dot", &LevelProgressUI::_ai2Dot);
}

// The ends of the line come from the layout and are read here, before any update moves the
// player's marker; later its position would no longer give the start.
void LevelProgressUI::Awake() {
    if (const eng::AnchoredRect* end = _endPosition.Get()) _endLinePosition = end->AnchoredPosition;
    if (const eng::AnchoredRect* player = _playerSmile.Get()) {
        _startLinePosition = player->AnchoredPosition;
        _GCoptimaze = player->AnchoredPosition;
    }
    _monoUpdate = ApplicationObserver::MonoUpdate.Listen(this, &LevelProgressUI::MonoUpdate);
    _gameStarted = GameController::GameStarted.Listen(this, &LevelProgressUI::GameStarted);
}

float LevelProgressUI::Ratio(const SneakersParent* walker) {
    return RatioOnRoad(walker).value_or(0.0f);
}

// A missing walker, controller or road, or an empty lane, gives 0, while a platform not found on
// the lane gives nothing, so that Move can keep the old place. Index 12 of 40 platforms gives 0.3;
// the last, 39, gives 0.975, so the result stays below 1.
std::optional<float> LevelProgressUI::RatioOnRoad(const SneakersParent* walker) {
    if (!walker || !walker->baseMovementController) return 0.0f;
    const BaseMovementController& controller = *walker->baseMovementController;
    const Road* road = walker->_myRoad.Get();
    if (!road || road->Platforms.empty()) return 0.0f;
    const int index = road->IndexOf(controller.OldPlatform());
    if (index < 0) return std::nullopt;
    return static_cast<float>(index) / static_cast<float>(road->Platforms.size());
}

// White when there is no walker or road. The body model is one static setting, so every walker
// makes the same choice between its lane's two colours.
Color LevelProgressUI::BodyColor(const SneakersParent* walker) {
    const Road* road = walker ? walker->_myRoad.Get() : nullptr;
    if (!road) return Color{1, 1, 1, 1};
    return SneakersParent::Model == ModelEnum::Boy ? road->_boyColor : road->_gouseColor;
}

SneakersParent* LevelProgressUI::WalkerAt(bool ai, std::size_t i) {
    const auto& list =
        ai ? GameController::AiSneakerParents() : GameController::PlayerSneakerParents();
    return i < list.size() ? list[i].Get() : nullptr;
}

void LevelProgressUI::Move(Mark& mark, SneakersParent* walker, eng::AnchoredRect* marker,
                           eng::Image* dot, bool force, float dt) {
    if (!walker || !walker->baseMovementController) return;
    if (mark.walker.Get() != walker) {
        mark.walker = walker;
        // A new walker must not inherit the previous one's place, which would show if its first
        // reading fell over a gap.
        mark.ratio = 0;
        if (dot) dot->Color = BodyColor(walker).WithAlpha(1);
    }
    // Over a gap (in a boost both sneakers hop at once) the walker stands on nothing for
    // a moment: it keeps its place on the line rather than falling back to the start,
    // which would also bring back the tap hint near the finish.
    if (const std::optional<float> now = RatioOnRoad(walker)) mark.ratio = *now;
    const float ratio = mark.ratio;
    _index = ratio;
    // Raised ahead of the marker check, so listeners get the player's percentage even without a
    // marker.
    if (!walker->IsAI) ProgressChanged.Raise(ratio * 100.0f);
    if (!marker) return;
    const Vector2 current = marker->AnchoredPosition;
    const Vector2 target{_startLinePosition.x + (_endLinePosition.x - _startLinePosition.x) * ratio,
                         current.y};
    if (force) {
        marker->AnchoredPosition = target;
        return;
    }
    // A frame of 0.02 s covers 0.04 of the remaining distance; the cap at 1 keeps a frame longer
    // than 0.5 s from overshooting the target.
    const float t = std::min(1.0f, kFollowSpeed * dt);
    marker->AnchoredPosition = current + (target - current) * t;
}

void LevelProgressUI::GameStarted() {
    Move(_player, WalkerAt(false, 0), _playerSmile.Get(), _playerDot.Get(), true, 0);
    Move(_ai1, WalkerAt(true, 0), _ai1Smile.Get(), _ai1Dot.Get(), true, 0);
    Move(_ai2, WalkerAt(true, 1), _ai2Smile.Get(), _ai2Dot.Get(), true, 0);
    const std::size_t ais = GameController::AiSneakerParents().size();
    // The level copy's own flag: the catalogue's bonus test turns false once the bonus
    // level is spawned, which would show the marks on it.
    const bool bonus = LevelGenerator::IsBonusLevelSpawned;
    // Move leaves a marker untouched when its walker is absent, so unused ones are hidden here:
    // with one computer walker, the second marker goes.
    if (eng::AnchoredRect* ai1 = _ai1Smile.Get())
        ai1->GetGameObject()->SetActive(!bonus && ais >= 1);
    if (eng::AnchoredRect* ai2 = _ai2Smile.Get())
        ai2->GetGameObject()->SetActive(!bonus && ais >= 2);
}

void LevelProgressUI::MonoUpdate(float dt) {
    if (!GameController::IsGameStarted()) {
        if (eng::AnchoredRect* player = _playerSmile.Get())
            player->AnchoredPosition = {_startLinePosition.x, _GCoptimaze.y};
        return;
    }
    Move(_player, WalkerAt(false, 0), _playerSmile.Get(), _playerDot.Get(), false, dt);
    Move(_ai1, WalkerAt(true, 0), _ai1Smile.Get(), _ai1Dot.Get(), false, dt);
    Move(_ai2, WalkerAt(true, 1), _ai2Smile.Get(), _ai2Dot.Get(), false, dt);
}

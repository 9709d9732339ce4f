/*
 * Ties GameController's events to what the player sees: a starting level triggers the colour
 * change, the player's finish shows its effect, and a due screen opens the matching page. The
 * subscriptions live in one list, so the handlers stay attached until Reset or the next Init
 * clears it.
 */
#include "game/flow/RaceFlow.h"

#include "game/camera/Effector.h"
#include "game/screens/FinishBonusLevelPage.h"
#include "game/screens/FinishPage.h"
#include "game/screens/GamePage.h"
#include "game/screens/LoosePage.h"
#include "game/screens/PageManager.h"
#include "game/screens/PlaceholderPages.h"
#include "game/world/ColorChanger.h"

void RaceFlow::Init() {
    // Dropping the old subscriptions first keeps a second Init from running each handler twice.
    _subscriptions.clear();
    // Before the level: a bonus level recolours again once it stands.
    _subscriptions.push_back(
        GameController::LevelStarting.Listen([] { ColorChanger::ChangeColor(false); }));
    _subscriptions.push_back(
        GameController::PlayerFinished.Listen([] { Effector::ShowFinishEffect(); }));
    _subscriptions.push_back(GameController::ScreenDue.Listen(&OpenScreen));
}

void RaceFlow::Reset() {
    _subscriptions.clear();
}

void RaceFlow::OpenScreen(RaceScreen screen) {
    switch (screen) {
        case RaceScreen::Game:
            PageManager::Open<GamePage>();
            return;
        case RaceScreen::Finish:
            PageManager::Open<FinishPage>();
            return;
        case RaceScreen::BonusFinish:
            PageManager::Open<FinishBonusLevelPage>();
            return;
        case RaceScreen::Defeat:
            PageManager::Open<LoosePage>();
            return;
    }
}

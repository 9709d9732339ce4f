#include "game/screens/PlaceholderPages.h"

#include "game/core/GameController.h"
#include "game/core/LevelGenerator.h"
#include "game/screens/ButtonScript.h"
#include "game/screens/GamePage.h"
#include "game/screens/PageManager.h"
#include "game/screens/UITextController.h"
#include "game/walkers/CrystalPickaper.h"
#include "game/walkers/Reviver.h"
#include "game/walkers/SneakersParent.h"

HOPLANE_REGISTER_COMPONENT(FinishBonusLevelPage)
HOPLANE_REGISTER_COMPONENT(LoosePage)
HOPLANE_REGISTER_COMPONENT(RevivePage)

void PlaceholderPage::Awake() {
    if (ButtonScript* b = _mainButton.Get())
        _mainClick = b->onClick.Listen([this] { MainButtonClick(); });
    if (ButtonScript* b = _secondButton.Get())
        _secondClick = b->onClick.Listen([this] { SecondButtonClick(); });
}

ButtonScript* PlaceholderPage::MainButton() const {
    return _mainButton.Get();
}

ButtonScript* PlaceholderPage::SecondButton() const {
    return _secondButton.Get();
}

void FinishBonusLevelPage::Open() {
    UITextController::VictoryPageOpen();
}

void FinishBonusLevelPage::MainButtonClick() {
    if (GetPageState() != PageState::Open) return;
    LevelGenerator::Save();
    CrystalPickaper::PickupGems();
    GameController::NextLevelButtonCLick();
}

void LoosePage::Open() {
    UITextController::DefeatPageOpen();
}

void LoosePage::MainButtonClick() {
    if (GetPageState() != PageState::Open) return;
    if (LevelGenerator::IsBonusLevelSpawned)
        GameController::NextLevelButtonCLick();
    else
        GameController::RestartButtonCLick();
}

void RevivePage::MainButtonClick() {
    if (GetPageState() != PageState::Open) return;
    Reviver::RespawnPlayer(Reviver::RevivePending.Get(), false);
    PageManager::Open<GamePage>();
}

void RevivePage::SecondButtonClick() {
    if (GetPageState() != PageState::Open) return;
    GameController::AIFinished(false);
}

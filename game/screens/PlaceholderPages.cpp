#include "game/screens/PlaceholderPages.h"

#include "game/core/GameController.h"
#include "game/core/LevelGenerator.h"
#include "game/screens/ButtonScript.h"
#include "game/screens/GamePage.h"
#include "game/screens/PageManager.h"
#include "game/screens/UITextController.h"
#include "game/walkers/CrystalPickaper.h"

HOPLANE_REGISTER_COMPONENT(FinishPage)
HOPLANE_REGISTER_COMPONENT(ShopPage)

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

void FinishPage::Open() {
    UITextController::VictoryPageOpen();
}

void FinishPage::MainButtonClick() {
    if (GetPageState() != PageState::Open) return;
    CrystalPickaper::PickupGems();
    GameController::NextLevelButtonCLick();
}

void ShopPage::MainButtonClick() {
    if (GetPageState() != PageState::Open) return;
    PageManager::Open<GamePage>();
}

#include "game/screens/BackKey.h"

#include "game/core/GameController.h"
#include "game/core/RacePause.h"
#include "game/screens/GamePage.h"
#include "game/screens/PageManager.h"
#include "game/screens/SettingsPanel.h"
#include "game/screens/ShopPage.h"

namespace BackKey {

bool Press() {
    if (SettingsPanel::IsShown()) {  // over the waiting screen or the pause menu
        SettingsPanel::Hide();
        return true;
    }
    BasePage* page = PageManager::OpenedPage();
    if (!page) return false;
    if (auto* shop = dynamic_cast<ShopPage*>(page)) {
        shop->CloseButtonClick();  // the close button's way, slide and all
        return true;
    }
    if (dynamic_cast<GamePage*>(page)) {
        if (!GameController::IsGameStarted()) return false;  // the waiting screen
        if (RacePause::IsPaused())
            RacePause::Resume();
        else
            RacePause::Request();
        return true;
    }
    // The screens at the end of a race lead on through their own buttons only.
    return true;
}

}  // namespace BackKey

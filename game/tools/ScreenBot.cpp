#include "game/tools/ScreenBot.h"

#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameController.h"
#include "game/screens/ButtonScript.h"
#include "game/screens/FinishBonusLevelPage.h"
#include "game/screens/GamePage.h"
#include "game/screens/LoosePage.h"
#include "game/screens/PageManager.h"
#include "game/screens/PlaceholderPages.h"
#include "game/screens/RevivePage.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakerMover.h"
#include "game/walkers/SneakersParent.h"

namespace {

// Whether both sneakers of the player's walker stand (no step under way).
bool PlayerStanding() {
    const auto& players = GameController::PlayerSneakerParents();
    const SneakersParent* w = players.empty() ? nullptr : players.front().Get();
    if (!w || w->WaitDead) return false;
    const Sneaker* l = w->_leftSneaker.Get();
    const Sneaker* r = w->_rightSneaker.Get();
    return l && r && l->SneakerMover && r->SneakerMover && l->SneakerMover->IsCanMove() &&
           r->SneakerMover->IsCanMove();
}

bool IsUnder(const eng::GameObject* hit, const eng::GameObject* target) {
    for (const eng::Transform* t = hit ? hit->GetTransform() : nullptr; t; t = t->Parent())
        if (t->GetGameObject() == target) return true;
    return false;
}

}  // namespace

bool ScreenBot::PressOn(const eng::GameObject* target) {
    const eng::RectTransform* rect = target ? target->GetComponent<eng::RectTransform>() : nullptr;
    if (!rect || !target->ActiveInHierarchy()) return false;
    eng::Vector2 corners[4];
    rect->GetScreenCorners(corners);
    const eng::Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    // A finger that is up hovers nothing, so the UI keeps last frame's layout: lay it
    // out anew to see the screen as it is drawn now.
    eng::UiSystem::BuildFrame();
    bool interactable = false;
    // As a person would: only what is drawn there and takes the press.
    if (!IsUnder(eng::UiSystem::Raycast(centre, &interactable), target) || !interactable)
        return false;
    _at = centre;
    eng::Input::InjectMove(centre);
    eng::Input::InjectPointer(true, centre, true);
    _held = true;
    _heldFrames = 0;
    return true;
}

void ScreenBot::Release() {
    if (!_held) return;
    eng::Input::InjectPointer(false, _at, true);
    _held = false;
    _clicking = false;
    _standing = 0;
}

void ScreenBot::BeforeFrame() {
    if (_clicking) {  // the release that clicks the button pressed last frame
        Release();
        ++_buttonClicks;
        return;
    }
    BasePage* page = PageManager::OpenedPage();
    if (auto* game = dynamic_cast<GamePage*>(page)) {
        if (GameController::IsGameStarted()) {
            if (!_walk) {
                Release();
                return;
            }
            if (!_held) {
                if (TapToStartArea* area = game->StartTapArea()) PressOn(area->GetGameObject());
                return;
            }
            ++_heldFrames;
            _standing = PlayerStanding() ? _standing + 1 : 0;
            if (_standing >= kStallFrames) Release();  // a fresh press steps again
            return;
        }
        // Waiting: press the tap area once the page takes taps.
        if (_held) {
            if (++_heldFrames >= kRetryFrames) Release();
            return;
        }
        TapToStartArea* area = game->StartTapArea();
        if (area && !game->StartDelay() && PressOn(area->GetGameObject())) ++_startTaps;
        return;
    }
    ButtonScript* button = ButtonToPress(page);
    if (_held || !button) {
        Release();
        return;
    }
    if (++_looking < kReadFrames) return;
    if (button->IsEnabled() && PressOn(button->GetGameObject())) {
        _clicking = true;
        _looking = 0;
    }
}

ButtonScript* ScreenBot::ButtonToPress(BasePage* page) {
    if (page != _lastPage.Get()) {
        _lastPage = page;
        _looking = 0;
        // Every other revive offer is taken, the rest are declined.
        if (dynamic_cast<RevivePage*>(page)) _takeRevive = (_reviveOffers++ % 2) == 0;
    }
    if (auto* other = dynamic_cast<PlaceholderPage*>(page)) return other->MainButton();
    if (auto* bonus = dynamic_cast<FinishBonusLevelPage*>(page)) {
        // The x5 as soon as it takes presses; the plain claim only if x5 is missing.
        ButtonScript* x5 = bonus->ClaimX5Button();
        return x5 ? x5 : bonus->ClaimButton();
    }
    if (auto* revive = dynamic_cast<RevivePage*>(page))
        return _takeRevive ? revive->ReviveButton() : revive->NoThanksButton();
    if (auto* loose = dynamic_cast<LoosePage*>(page)) return loose->ContinueButton();
    return nullptr;
}

#include "game/tools/ScreenBot.h"

#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameController.h"
#include "game/screens/ButtonScript.h"
#include "game/screens/GamePage.h"
#include "game/screens/PageManager.h"
#include "game/screens/PlaceholderPages.h"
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
            if (_holdOff > 0) {
                --_holdOff;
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
    if (auto* other = dynamic_cast<PlaceholderPage*>(page)) {
        if (_held) {
            Release();
            return;
        }
        if (++_looking < kReadFrames) return;
        ButtonScript* button = other->MainButton();
        if (button && button->IsEnabled() && PressOn(button->GetGameObject())) {
            _clicking = true;
            _looking = 0;
        }
        return;
    }
    Release();
}

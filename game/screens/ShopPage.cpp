/*
 * Runs the shop screen's slides, arrows and page state. A turn of the page view, by swipe or
 * arrow, comes back through OnSelectionChangeStartEvent, which stores the state, raises it for
 * listeners such as the title and bottom panel, and sets the arrows. Open and CloseButtonClick
 * drive the same _slide and _fade, so each kills the running pair first. The close slide's end
 * asks PageManager for the start page.
 */
#include "game/screens/ShopPage.h"

#include <cmath>

#include "engine/tween/Tweens.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/UiTweens.h"
#include "game/screens/BootsAndBoxVisible.h"
#include "game/screens/ButtonScript.h"
#include "game/screens/PageManager.h"

HOPLANE_REGISTER_COMPONENT(ShopPage)

using eng::Ease;

void ShopPage::Reflect(FieldList<ShopPage>& f) {
    ReflectPage(f);
    f.Field("_leftButton", &ShopPage::_leftButton)
        .Field("_rightButton", &ShopPage::_rightButton)
        .Field("_pageView", &ShopPage::_pageView)
        .Field("_screenGroup", &ShopPage::_screenGroup)
        .Field("_panel", &ShopPage::_panel)
        .Field("_sneakerStage", &ShopPage::_sneakerStage)
        .Field("_closeButton", &ShopPage::_closeButton)
        .Field("_duration", &ShopPage::_duration);
}

namespace {

ButtonScript* ButtonOf(const GameObject* go) {
    return go ? go->GetComponent<ButtonScript>() : nullptr;
}

}  // namespace

void ShopPage::Awake() {
    if (!std::isfinite(_duration) || _duration < 0) {
        Log::Error("ShopPage: _duration must be finite and not negative; 1 is used");
        _duration = 1.0f;
    }
    // Read before Open first moves the panel; later the anchored position may be the hidden one or
    // somewhere in mid-slide.
    if (eng::AnchoredRect* panel = _panel.Get()) _showPosition = panel->AnchoredPosition;
    _hidePosition = Vector2{0, -kHideDrop};
    if (eng::PageView* view = _pageView.Get()) {
        _selectionChange =
            view->SelectionChangeStart.Listen(this, &ShopPage::OnSelectionChangeStartEvent);
        Ref<eng::PageView> ref = _pageView;
        if (ButtonScript* left = ButtonOf(_leftButton.Get()))
            _left = left->onClick.Listen([ref] {
                if (eng::PageView* v = ref.Get()) v->PreviousPage();
            });
        if (ButtonScript* right = ButtonOf(_rightButton.Get()))
            _right = right->onClick.Listen([ref] {
                if (eng::PageView* v = ref.Get()) v->NextPage();
            });
    }
    if (ButtonScript* close = _closeButton.Get())
        _close = close->onClick.Listen(this, &ShopPage::CloseButtonClick);
    // Sets the arrows and raises the first state without waiting for a page turn. The 0 is only a
    // filler, as the page is read from the view.
    OnSelectionChangeStartEvent(0);
}

void ShopPage::OnDestroy() {
    KillSlides();
}

void ShopPage::KillSlides() {
    _slide.Kill();
    _fade.Kill();
}

void ShopPage::SetShopPageState(ShopPageState state) {
    // Stored before the event goes out, so a listener that calls GetShopPageState gets the new
    // page. The event is raised even when the state has not changed.
    _shopPageState = state;
    ShopPageStateChanged.Raise(state);
}

void ShopPage::OnSelectionChangeStartEvent(int index) {
    (void)index;
    const eng::PageView* view = _pageView.Get();
    // The cast relies on the view's page order matching the enum: page 1 is EPIC and shows both
    // arrows, page 0 hides the left one and page 2 the right one. Without a view the state is
    // REGULAR.
    SetShopPageState(static_cast<ShopPageState>(view ? view->CurrentPage() : 0));
    if (GameObject* left = _leftButton.Get())
        left->SetActive(_shopPageState != ShopPageState::REGULAR);
    if (GameObject* right = _rightButton.Get())
        right->SetActive(_shopPageState != ShopPageState::LEGENDARY);
}

void ShopPage::Open() {
    BootsAndBoxVisible::ShowBoots(_sneakerStage.Get());
    // A close slide still running would pull against the new one and, at its end, open the start
    // page over the shop.
    KillSlides();
    _closing = false;
    if (eng::AnchoredRect* panel = _panel.Get()) {
        panel->AnchoredPosition = _hidePosition;
        _slide = uitween::AnchorPos(panel, _showPosition, _duration).SetEase(Ease::OutBack);
    }
    _fade = uitween::FadeGroup(_screenGroup.Get(), 1.0f, _duration);
    ApplicationObserver::LockInput = true;
}

void ShopPage::CloseButtonClick() {
    // A second tap while the panel slides away would start the slide over.
    if (GetPageState() != PageState::Open || _closing) return;
    // Stays set after the slide ends, until the next Open clears it, so one opening allows one
    // close.
    _closing = true;
    KillSlides();
    _slide = uitween::AnchorPos(_panel.Get(), _hidePosition, _duration)
                 .SetEase(Ease::InBack)
                 .OnComplete([] { PageManager::OpenStartPage(); });
    _fade = uitween::FadeGroup(_screenGroup.Get(), 0.0f, _duration);
    // Without a slide there is no OnComplete to leave the shop, so the page changes at once.
    if (!_slide.IsValid()) PageManager::OpenStartPage();  // no panel to slide
}

void ShopPage::Close() {
    BootsAndBoxVisible::HideAll();
}

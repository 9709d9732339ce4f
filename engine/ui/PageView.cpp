/*
 * Keeps one scroll offset in canvas units and the index of the page it belongs to. Dragging moves
 * the offset directly; releasing chooses a page and hands over to GoToPage, after which Update
 * eases the offset to that page's place. Layout is the one step that turns the offset into
 * rectangles, so code that changes the offset must run it for the change to show.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/data/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiParts.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void PageView::Reflect(FieldList<PageView>& f) {
    f.Field("content", &PageView::Content)
        .Field("swipeThreshold", &PageView::SwipeThreshold)
        .Field("snapSpeed", &PageView::SnapSpeed);
}

// An explicit Content wins over the first child. The result may be null, so callers check it.
AnchoredRect* PageView::ContentRect() const {
    if (AnchoredRect* c = Content.Get()) return c;
    Transform* t = GetTransform();
    if (t->ChildCount() == 0) return nullptr;
    return FindUiPart<AnchoredRect>(t->GetChild(0)->GetGameObject(), UiKind::AnchoredRect);
}

int PageView::PageCount() const {
    AnchoredRect* c = ContentRect();
    return c ? c->GetTransform()->ChildCount() : 0;
}

float PageView::PageWidth() const {
    UiNodeState s;
    if (!UiSystem::StateOf(GetGameObject(), s)) return 0;
    return s.element.rect.width;
}

void PageView::Layout() {
    AnchoredRect* c = ContentRect();
    if (!c) return;
    const float w = PageWidth();
    const int n = PageCount();
    c->AnchorMin = {0, 0};
    c->AnchorMax = {0, 1};
    c->Pivot = {0, 0.5f};
    c->SizeDelta = {w * static_cast<float>(n), 0};
    c->AnchoredPosition = {-_scroll, 0};
    for (int i = 0; i < n; ++i) {
        auto* page = FindUiPart<AnchoredRect>(c->GetTransform()->GetChild(i)->GetGameObject(),
                                              UiKind::AnchoredRect);
        // A child skipped here still counts as a page and leaves its slot empty, because places
        // come from the child index. At width 300, child 2 sits at x = 600 whatever child 1 is.
        if (!page) continue;
        page->AnchorMin = {0, 0};
        page->AnchorMax = {0, 1};
        page->Pivot = {0, 0.5f};
        page->SizeDelta = {w, 0};
        page->AnchoredPosition = {w * static_cast<float>(i), 0};
    }
}

void PageView::Start() {
    _scroll = PageWidth() * static_cast<float>(_current);
    Layout();
}

void PageView::GoToPage(int page, bool animated) {
    const int n = PageCount();
    // Without pages the clamp below would get an upper bound of -1, under its lower bound, which
    // std::clamp doesn't allow.
    if (n == 0) return;
    page = std::clamp(page, 0, n - 1);
    if (page != _current) {
        _current = page;
        SelectionChangeStart.Raise(page);
    }
    // Set even when the page is unchanged: this is what makes a short swipe glide back, and
    // SelectionChangeEnd is then raised without a matching start event.
    _moving = true;
    if (!animated) {
        _scroll = PageWidth() * static_cast<float>(page);
        _moving = false;
        Layout();
        SelectionChangeEnd.Raise(page);
    }
}

void PageView::Update() {
    // The rectangles are rewritten at rest too, so pages added later get their place.
    if (_dragging || !_moving) {
        Layout();
        return;
    }
    const float target = PageWidth() * static_cast<float>(_current);
    // With SnapSpeed 12 and a 1/60 s frame, k is 0.2: a fifth of the remaining distance. The cap
    // at 1 keeps a long frame from overshooting, and unscaled time keeps pages turning when game
    // time is slowed.
    const float k = std::min(1.0f, SnapSpeed * Time::UnscaledDeltaTime());
    _scroll += (target - _scroll) * k;
    // Easing alone would only creep closer, so the last half unit is jumped. _moving is cleared
    // before the event, so a handler sees a settled view and may start another turn.
    if (std::fabs(target - _scroll) < 0.5f) {
        _scroll = target;
        _moving = false;
        Layout();
        SelectionChangeEnd.Raise(_current);
        return;
    }
    Layout();
}

void PageView::OnBeginDrag(const PointerEventData&) {
    _dragging = true;
    // Stops the easing from fighting the finger. _current stays at the page being turned to, and
    // the swipe is measured from there.
    _moving = false;
}

void PageView::OnDrag(const PointerEventData& e) {
    UiNodeState s;
    if (!UiSystem::StateOf(GetGameObject(), s)) return;
    // Pixels to canvas units along the view's x axis.
    const float scale = std::sqrt(s.element.toScreen.a * s.element.toScreen.a +
                                  s.element.toScreen.b * s.element.toScreen.b);
    if (scale <= 0) return;
    const float w = s.element.rect.width;
    const float maxScroll = w * static_cast<float>(std::max(PageCount() - 1, 0));
    // Moving right lowers the offset: 30 pixels at scale 2 take off 15 units. Half a page of
    // overshoot is allowed at both ends, so three pages of 300 give a range of -150 to 750.
    _scroll = std::clamp(_scroll - e.delta.x / scale, -w * 0.5f, maxScroll + w * 0.5f);
    Layout();
}

void PageView::OnEndDrag(const PointerEventData&) {
    _dragging = false;
    const float w = PageWidth();
    int page = _current;
    if (w > 0) {
        // Example: width 300, page 1, offset 360 gives (360 - 300) / 300 = 0.2, beyond the default
        // 0.15, so page 2 follows. However long the swipe, it turns one page at most; GoToPage
        // clamps at the ends.
        const float offset = (_scroll - w * static_cast<float>(_current)) / w;
        if (offset > SwipeThreshold)
            page = _current + 1;
        else if (offset < -SwipeThreshold)
            page = _current - 1;
    }
    GoToPage(page, true);
}

}  // namespace eng

using eng::PageView;
HOPLANE_REGISTER_COMPONENT(PageView)

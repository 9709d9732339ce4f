#pragma once
// PageView: a horizontal row of pages, one page wide, that snaps to a page. The
// pages are the children of Content (by default the first child), laid side by side
// at the view's width. A swipe further than SwipeThreshold of a page turns to the
// next or previous page, a shorter one snaps back; NextPage and PreviousPage serve
// arrow buttons. SelectionChangeStart is raised with the new page as soon as a change
// of page begins, SelectionChangeEnd when the row has settled on it.
#include "engine/core/Event.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class PageView final : public Component,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
public:
    const char* TypeName() const override { return "PageView"; }
    static void Reflect(FieldList<PageView>& f);

    Ref<AnchoredRect> Content;     // parent of the pages (default: the first child)
    float SwipeThreshold = 0.15f;  // fraction of a page width
    float SnapSpeed = 12.0f;       // 1/seconds: how fast the row settles

    Event<int> SelectionChangeStart;  // the page being turned to
    Event<int> SelectionChangeEnd;    // the page settled on

    int CurrentPage() const { return _current; }
    int PageCount() const;
    /// Turns to a page (clamped); animated, or at once.
    void GoToPage(int page, bool animated = true);
    void NextPage() { GoToPage(_current + 1); }
    void PreviousPage() { GoToPage(_current - 1); }
    /// Scroll offset of the row, canvas units (0 at the first page).
    float Scroll() const { return _scroll; }
    bool IsSettled() const { return !_dragging && !_moving; }

    void Start() override;
    void Update() override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    AnchoredRect* ContentRect() const;
    float PageWidth() const;
    void Layout();

    int _current = 0;
    float _scroll = 0;
    bool _dragging = false;
    bool _moving = false;
};

}  // namespace eng

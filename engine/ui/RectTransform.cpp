/*
 * Answers where a UI element is from the state UiSystem holds for its object, rather than working
 * out the layout itself. The rect there is relative to the pivot, and toScreen carries it to
 * screen pixels.
 */
#include "engine/ui/RectTransform.h"

#include "engine/data/Template.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void RectTransform::Reflect(FieldList<RectTransform>& f) {
    f.Field("anchorMin", &RectTransform::AnchorMin)
        .Field("anchorMax", &RectTransform::AnchorMax)
        .Field("pivot", &RectTransform::Pivot)
        .Field("anchoredPosition", &RectTransform::AnchoredPosition)
        .Field("sizeDelta", &RectTransform::SizeDelta);
}

UiRect RectTransform::Rect() const {
    UiNodeState s;
    // With no layout state the anchors are ignored and SizeDelta alone gives the size: the
    // defaults yield {-50, -50, 100, 100}.
    if (!UiSystem::StateOf(GetGameObject(), s))
        return {-Pivot.x * SizeDelta.x, -Pivot.y * SizeDelta.y, SizeDelta.x, SizeDelta.y};
    return s.element.rect;
}

void RectTransform::GetScreenCorners(Vector2 out[4]) const {
    UiNodeState s;
    UiSystem::StateOf(GetGameObject(), s);
    const UiRect r = s.element.rect;
    out[0] = s.element.toScreen.Apply({r.x, r.y});
    out[1] = s.element.toScreen.Apply({r.x, r.y + r.height});
    out[2] = s.element.toScreen.Apply({r.x + r.width, r.y + r.height});
    out[3] = s.element.toScreen.Apply({r.x + r.width, r.y});
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    UiNodeState s;
    if (!UiSystem::StateOf(GetGameObject(), s)) return false;
    // Taking the point back into the element's own space keeps the test right for rotated and
    // scaled elements.
    return s.element.rect.Contains(s.element.toScreen.Inverse().Apply(screen));
}

}  // namespace eng

using eng::RectTransform;
HOPLANE_REGISTER_COMPONENT(RectTransform)

/*
 * Reads an element's laid-out rectangle and screen transform from UiSystem on each call and keeps
 * no copy of either here.
 */
#include "engine/ui/AnchoredRect.h"

#include "engine/data/Template.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void AnchoredRect::Reflect(FieldList<AnchoredRect>& f) {
    f.Field("anchorMin", &AnchoredRect::AnchorMin)
        .Field("anchorMax", &AnchoredRect::AnchorMax)
        .Field("pivot", &AnchoredRect::Pivot)
        .Field("anchoredPosition", &AnchoredRect::AnchoredPosition)
        .Field("sizeDelta", &AnchoredRect::SizeDelta);
}

UiRect AnchoredRect::Rect() const {
    UiNodeState s;
    // With no layout state there is no parent size for the anchors to act on, so SizeDelta alone
    // gives the size: 100 x 100 with a pivot of 0.5 yields (-50, -50, 100, 100).
    if (!UiSystem::StateOf(GetGameObject(), s))
        return {-Pivot.x * SizeDelta.x, -Pivot.y * SizeDelta.y, SizeDelta.x, SizeDelta.y};
    return s.element.rect;
}

void AnchoredRect::GetScreenCorners(Vector2 out[4]) const {
    UiNodeState s;
    UiSystem::StateOf(GetGameObject(), s);
    const UiRect r = s.element.rect;
    out[0] = s.element.toScreen.Apply({r.x, r.y});
    out[1] = s.element.toScreen.Apply({r.x, r.y + r.height});
    out[2] = s.element.toScreen.Apply({r.x + r.width, r.y + r.height});
    out[3] = s.element.toScreen.Apply({r.x + r.width, r.y});
}

bool AnchoredRect::ContainsScreenPoint(Vector2 screen) const {
    UiNodeState s;
    if (!UiSystem::StateOf(GetGameObject(), s)) return false;
    // Taking the point back into the element's own space keeps the test exact for rotated
    // elements.
    return s.element.rect.Contains(s.element.toScreen.Inverse().Apply(screen));
}

}  // namespace eng

using eng::AnchoredRect;
HOPLANE_REGISTER_COMPONENT(AnchoredRect)

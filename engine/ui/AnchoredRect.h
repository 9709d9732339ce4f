#pragma once
// AnchoredRect: the place of a UI element inside its parent's rectangle, in canvas
// units (the design size, 1080 x 1920 for the game's screens).
//
//   anchor points  = parent rect min + parent size * AnchorMin (and AnchorMax)
//   size           = (AnchorMax - AnchorMin) * parent size + SizeDelta
//   pivot position = lerp(anchor min point, anchor max point, Pivot) + AnchoredPosition
//                    (+ the Transform's local x, y, which is 0 unless code moves it)
// The element's local scale and z rotation (from its Transform) apply about the pivot.
// An object under a canvas without a AnchoredRect fills its parent.
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiGeometry.h"

namespace eng {

class AnchoredRect final : public Component {
public:
    AnchoredRect() { _uiKind = UiKind::AnchoredRect; }
    const char* TypeName() const override { return "AnchoredRect"; }
    static void Reflect(FieldList<AnchoredRect>& f);

    Vector2 AnchorMin{0.5f, 0.5f};   // normalised in the parent rect
    Vector2 AnchorMax{0.5f, 0.5f};   // normalised in the parent rect
    Vector2 Pivot{0.5f, 0.5f};       // normalised in the own rect
    Vector2 AnchoredPosition{0, 0};  // canvas units
    Vector2 SizeDelta{100, 100};     // canvas units

    /// Sets both anchors to one point.
    void SetAnchors(Vector2 point) { AnchorMin = AnchorMax = point; }
    /// Anchors (0,0)-(1,1) with no size change: fills the parent.
    void Stretch() {
        AnchorMin = {0, 0};
        AnchorMax = {1, 1};
        SizeDelta = {0, 0};
    }
    /// Size for the parent's size, canvas units.
    Vector2 SizeIn(Vector2 parentSize) const {
        return {(AnchorMax.x - AnchorMin.x) * parentSize.x + SizeDelta.x,
                (AnchorMax.y - AnchorMin.y) * parentSize.y + SizeDelta.y};
    }
    /// The element's rectangle relative to its pivot, canvas units (needs the layout).
    UiRect Rect() const;
    /// Where the four corners are on the screen, pixels from the bottom-left
    /// (lower-left, upper-left, upper-right, lower-right), from the current layout.
    void GetScreenCorners(Vector2 out[4]) const;
    /// The screen point is inside the rectangle.
    bool ContainsScreenPoint(Vector2 screen) const;
};

}  // namespace eng

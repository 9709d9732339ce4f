/*
 * Holds the list of enabled canvases and works out scale, size and draw order by walking up the
 * Transform parents. Scale and size come from the root canvas's fields, order from the nearest
 * canvas that overrides sorting, or else the root. These are computed anew on each call, so a
 * changed field or parent counts at once.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/data/Template.h"
#include "engine/render/Registry.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiParts.h"

namespace eng {

namespace {
Registry<Canvas>& Canvases() {
    static Registry<Canvas> r;
    return r;
}
}  // namespace

void Canvas::Reflect(FieldList<Canvas>& f) {
    f.Field("sortingOrder", &Canvas::SortingOrder)
        .Field("overrideSorting", &Canvas::OverrideSorting)
        .Field("designSize", &Canvas::DesignSize)
        .Field("fitHeight", &Canvas::FitHeight);
}

void UiGroup::Reflect(FieldList<UiGroup>& f) {
    f.Field("alpha", &UiGroup::Alpha)
        .Field("interactable", &UiGroup::Interactable)
        .Field("blocksRaycasts", &UiGroup::BlocksRaycasts)
        .Field("ignoreParentGroups", &UiGroup::IgnoreParentGroups);
}

float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    const Vector2 ref = root->DesignSize;
    // A design side of zero or less has no usable ratio or logarithm, so one unit becomes one
    // pixel.
    if (ref.x <= 0 || ref.y <= 0) return 1.0f;
    // Blend width and height matching in log space, so a window twice as wide and
    // half as tall scales by 1 at a match of 0.5.
    const float lw = std::log2(Screen::Width() / ref.x), lh = std::log2(Screen::Height() / ref.y);
    const float m = root->FitHeight < 0 ? 0 : (root->FitHeight > 1 ? 1 : root->FitHeight);
    // A 2160 x 1920 window on a 1080 x 1920 design has lw = 1 and lh = 0: match 0 scales by 2,
    // match 1 by 1, match 0.5 by about 1.41.
    return std::exp2(lw + (lh - lw) * m);
}

Vector2 Canvas::Size() const {
    const float s = ScaleFactor();
    return {Screen::Width() / s, Screen::Height() / s};
}

Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // The walk doesn't stop at the first canvas found, so the outermost one wins.
    for (Transform* t = GetTransform()->Parent(); t; t = t->Parent())
        if (Canvas* c = FindUiPart<Canvas>(t->GetGameObject(), UiKind::Canvas)) root = c;
    return root;
}

int Canvas::EffectiveOrder() const {
    for (const Canvas* c = this; c;) {
        if (c->OverrideSorting || c->RootCanvas() == c) return c->SortingOrder;
        Transform* t = c->GetTransform()->Parent();
        c = nullptr;
        // Stops at the nearest canvas above, which then faces the same override-or-root test.
        for (; t && !c; t = t->Parent()) c = FindUiPart<Canvas>(t->GetGameObject(), UiKind::Canvas);
    }
    return SortingOrder;
}

const std::vector<Canvas*>& Canvas::All() {
    return Canvases().Items();
}

void Canvas::OnEnable() {
    Canvases().Add(this);
}
void Canvas::OnDisable() {
    Canvases().Remove(this);
}

}  // namespace eng

using eng::Canvas;
using eng::UiGroup;
HOPLANE_REGISTER_COMPONENT(Canvas)
HOPLANE_REGISTER_COMPONENT(UiGroup)

#pragma once
// Canvas: the root of a tree of UI elements, drawn over the 3D frame. Its rectangle
// is the window in canvas units: the design size (1080 x 1920) scaled to the
// window, matching its width, its height or between (FitHeight 0..1).
// Canvases draw in increasing SortingOrder; a nested canvas draws with its parent
// unless OverrideSorting gives it its own order. Disabling the component stops
// drawing and pointer events only; the scripts below keep running.
//
// UiGroup: an alpha that multiplies through every element below it, and the
// interactable and blocks-raycasts flags that combine by AND; IgnoreParentGroups
// starts a fresh product. A group at alpha 0 hides everything below it.
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace eng {

class Canvas final : public Component {
public:
    Canvas() { _uiKind = UiKind::Canvas; }
    const char* TypeName() const override { return "Canvas"; }
    static void Reflect(FieldList<Canvas>& f);

    int SortingOrder = 0;            // higher draws on top
    bool OverrideSorting = false;    // a nested canvas uses its own order
    Vector2 DesignSize{1080, 1920};  // canvas units
    float FitHeight = 0.0f;          // 0: match width, 1: match height

    /// Pixels per canvas unit for the current frame size (root canvases).
    float ScaleFactor() const;
    /// The canvas's size in canvas units for the current frame size.
    Vector2 Size() const;
    /// The root canvas this one is nested in (itself when it is a root).
    Canvas* RootCanvas() const;
    /// Whether this canvas starts its own draw batch (a root, or overriding).
    bool IsSortingRoot() const { return OverrideSorting || RootCanvas() == this; }
    /// The order it draws with (its own, or its sorting parent's).
    int EffectiveOrder() const;

    /// Every enabled canvas on an active object, in enabling order.
    static const std::vector<Canvas*>& All();

    void OnEnable() override;
    void OnDisable() override;
};

class UiGroup final : public Component {
public:
    UiGroup() { _uiKind = UiKind::UiGroup; }
    const char* TypeName() const override { return "UiGroup"; }
    static void Reflect(FieldList<UiGroup>& f);

    float Alpha = 1.0f;               // 0..1, multiplies through the children
    bool Interactable = true;         // false: nothing below gets pointer events
    bool BlocksRaycasts = true;       // false: pointer hits pass through everything below
    bool IgnoreParentGroups = false;  // start a fresh alpha and flag product here

    /// Alpha clamped to [0, 1].
    float ClampedAlpha() const { return Alpha < 0 ? 0 : (Alpha > 1 ? 1 : Alpha); }
};

}  // namespace eng

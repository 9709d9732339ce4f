#pragma once
// The UI system: lays out every enabled canvas (canvas units to pixels), draws its
// graphics in order after the 3D frame, and turns the primary pointer into pointer
// events (see PointerEvents.h), right after input is sampled each frame.
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Canvas;

/// One graphic placed for this frame, in draw order.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    UiElement element;
    bool interactable = true;
    bool blocksRaycasts = true;
    int order = 0;
    bool clipped = false;  // under a RectMask
    ClipRect clip;         // pixels from the bottom-left
};

/// Layout and group state of one UI object.
struct UiNodeState {
    UiElement element;  // placement and product of group alphas
    bool interactable = true;
    bool blocksRaycasts = true;
    bool hidden = false;       // under a group at alpha 0, or a disabled canvas
    Canvas* canvas = nullptr;  // the root canvas
    bool clipped = false;      // under a RectMask: drawn and hit only inside clip
    ClipRect clip;
};

class UiSystem {
public:
    /// Forgets the pointer state (tests).
    static void Reset();

    /// Lays out every canvas into the draw list.
    static void BuildFrame();
    static const std::vector<UiDrawItem>& Items();
    /// The topmost graphic's object under a screen point (pixels from the bottom-left)
    /// that takes hits, or null. interactable tells whether its groups allow events.
    static GameObject* Raycast(Vector2 screen, bool* interactable = nullptr);
    /// Turns this frame's pointer state into events (the frame loop calls it right
    /// after Input::Sample).
    static void ProcessPointer();
    /// Draws the UI through a backend.
    static void Draw(RenderBackend& backend);
    /// Draws the canvases of a range of sorting orders (the renderer's screen passes:
    /// the first lays the frame out, Mesh() then holds every pass of the frame).
    static void Draw(RenderBackend& backend, const CanvasRange& range);

    /// Layout and group state of an object under a canvas; false when it is under none.
    static bool StateOf(const GameObject* go, UiNodeState& out);
    /// Movement, pixels, after which a press on a drag handler becomes a drag.
    static inline float DragThreshold = 10.0f;
    /// Triangles and batches of the last drawn frame (statistics, tests).
    static const UiMeshBuilder& Mesh();
};

}  // namespace eng

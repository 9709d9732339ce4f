#pragma once
// Building blocks for UI tests: a canvas, elements at given anchors, and pointer moves
// run through a frame.
#include "engine/platform/Input.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/render/RenderTestWorld.h"

namespace uitest {

inline eng::Canvas* MakeCanvas(const char* name = "Canvas", int order = 0) {
    eng::GameObject* go = eng::GameObject::Create(name);
    auto* c = go->AddComponent<eng::Canvas>();
    c->SortingOrder = order;
    return c;
}

inline eng::AnchoredRect* MakeRect(const char* name, eng::Transform* parent, eng::Vector2 anchorMin,
                                   eng::Vector2 anchorMax, eng::Vector2 pivot, eng::Vector2 pos,
                                   eng::Vector2 size) {
    eng::GameObject* go = eng::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<eng::AnchoredRect>();
    rt->AnchorMin = anchorMin;
    rt->AnchorMax = anchorMax;
    rt->Pivot = pivot;
    rt->AnchoredPosition = pos;
    rt->SizeDelta = size;
    return rt;
}

/// An image-backed box centred at pos (canvas units from the canvas centre).
inline eng::Image* MakeBox(const char* name, eng::Transform* parent, eng::Vector2 pos,
                           eng::Vector2 size) {
    auto* rt = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    return rt->GetGameObject()->AddComponent<eng::Image>();
}

/// Screen pixels of a point given in canvas units from the canvas centre.
inline eng::Vector2 ScreenOf(const eng::Canvas* c, eng::Vector2 canvasPoint) {
    const float s = c->ScaleFactor();
    return {eng::Screen::Width() * 0.5f + canvasPoint.x * s,
            eng::Screen::Height() * 0.5f + canvasPoint.y * s};
}

/// Sets the pointer and runs one frame.
inline void PointerFrame(bool held, eng::Vector2 screen, bool touch = false) {
    if (held == eng::Input::IsPointerHeld()) eng::Input::InjectMove(screen);
    eng::Input::InjectPointer(held, screen, touch);
    eng::FrameLoop::RunFrame(1.0f / 60.0f);
}

}  // namespace uitest

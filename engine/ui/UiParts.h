#pragma once
// The UI parts of an object, found by each component's kind byte instead of a cast:
// the layout walks every UI object each frame, and a cast per component was most of it.
#include "engine/scene/GameObject.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"

namespace eng {

/// The first live component of a kind on go (as GetComponent finds it), or null.
template <class T>
T* FindUiPart(const GameObject* go, Component::UiKind kind) {
    for (const auto& c : go->Components())
        if (c->GetUiKind() == kind && !c->IsPendingDestroy()) return static_cast<T*>(c.get());
    return nullptr;
}

/// Everything the layout reads from one object, in one pass over its components.
struct UiParts {
    AnchoredRect* rect = nullptr;
    Canvas* canvas = nullptr;
    UiGroup* group = nullptr;
    RectMask* mask = nullptr;
    bool graphics = false;  // carries at least one graphic

    explicit UiParts(const GameObject* go) {
        using K = Component::UiKind;
        for (const auto& c : go->Components()) {
            const K kind = c->GetUiKind();
            if (kind == K::None || c->IsPendingDestroy()) continue;
            Component* p = c.get();
            switch (kind) {
                case K::AnchoredRect:
                    if (!rect) rect = static_cast<AnchoredRect*>(p);
                    break;
                case K::Canvas:
                    if (!canvas) canvas = static_cast<Canvas*>(p);
                    break;
                case K::UiGroup:
                    if (!group) group = static_cast<UiGroup*>(p);
                    break;
                case K::RectMask:
                    if (!mask) mask = static_cast<RectMask*>(p);
                    break;
                case K::Graphic:
                    graphics = true;
                    break;
                default:
                    break;
            }
        }
    }
};

}  // namespace eng

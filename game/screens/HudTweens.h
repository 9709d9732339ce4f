#pragma once
// Tweens of the UI values that are plain fields in the engine (a group's alpha, a
// rectangle's anchored position), bound to their component so they end with it.
#include "engine/tween/Tweens.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Canvas.h"
#include "game/core/EngineTypes.h"

namespace hud {

/// The group's alpha to alpha in duration seconds (default ease).
inline eng::Tween FadeGroup(eng::UiGroup* group, float alpha, float duration) {
    if (!group) return {};
    Ref<eng::UiGroup> ref(group);
    return eng::Tweens::To(
               [ref] {
                   const eng::UiGroup* g = ref.Get();
                   return g ? g->Alpha : 0.0f;
               },
               [ref](float a) {
                   if (eng::UiGroup* g = ref.Get()) g->Alpha = a;
               },
               alpha, duration)
        .SetTarget(group);
}

/// The rectangle's anchored X to x in duration seconds (canvas units).
inline eng::Tween AnchorPosX(eng::AnchoredRect* rect, float x, float duration) {
    if (!rect) return {};
    Ref<eng::AnchoredRect> ref(rect);
    return eng::Tweens::To(
               [ref] {
                   const eng::AnchoredRect* r = ref.Get();
                   return r ? r->AnchoredPosition.x : 0.0f;
               },
               [ref](float v) {
                   if (eng::AnchoredRect* r = ref.Get()) r->AnchoredPosition.x = v;
               },
               x, duration)
        .SetTarget(rect);
}

/// The rectangle's anchored position to p in duration seconds (canvas units).
inline eng::Tween AnchorPos(eng::AnchoredRect* rect, Vector2 p, float duration) {
    if (!rect) return {};
    Ref<eng::AnchoredRect> ref(rect);
    return eng::Tweens::To(
               [ref] {
                   const eng::AnchoredRect* r = ref.Get();
                   return r ? r->AnchoredPosition : Vector2{};
               },
               [ref](Vector2 v) {
                   if (eng::AnchoredRect* r = ref.Get()) r->AnchoredPosition = v;
               },
               p, duration)
        .SetTarget(rect);
}

/// Shows or hides an object (no object: nothing).
inline void SetActive(GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace hud

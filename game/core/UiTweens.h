#pragma once
// Tweens and setters of the UI values the pages animate (a group's alpha and scale, a
// rectangle's anchored position, an image's tint), bound to their component so they end
// with it. A missing component gives no tween; OrWait turns that into a wait of the same
// length where a sequence must keep its timeline.
#include "engine/tween/Tweens.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/config/EngineTypes.h"

namespace uitween {

/// The group's alpha to alpha in duration seconds (default ease).
inline eng::Tween FadeGroup(eng::UiGroup* group, float alpha, float duration) {
    return eng::Tweens::Field(group, &eng::UiGroup::Alpha, alpha, duration);
}

/// The group's scale to scale on every axis in duration seconds.
inline eng::Tween ScaleGroup(eng::UiGroup* group, float scale, float duration) {
    if (!group) return {};
    return eng::Tweens::Scale(group->GetTransform(), scale, duration);
}

/// The rectangle's anchored position to p in duration seconds (canvas units).
inline eng::Tween AnchorPos(eng::AnchoredRect* rect, Vector2 p, float duration) {
    return eng::Tweens::Field(rect, &eng::AnchoredRect::AnchoredPosition, p, duration);
}

/// The rectangle's anchored X to x in duration seconds (canvas units).
inline eng::Tween AnchorPosX(eng::AnchoredRect* rect, float x, float duration) {
    return eng::Tweens::Field(
        rect, [](eng::AnchoredRect& r) -> float& { return r.AnchoredPosition.x; }, x, duration);
}

/// The image's tint to color in duration seconds (default ease).
inline eng::Tween ImageColor(eng::Image* image, Color color, float duration) {
    return eng::Tweens::Field(image, &eng::Image::Color, color, duration);
}

/// The image's alpha to alpha in duration seconds.
inline eng::Tween ImageAlpha(eng::Image* image, float alpha, float duration) {
    return eng::Tweens::Field(
        image, [](eng::Image& i) -> float& { return i.Color.a; }, alpha, duration);
}

/// The tween, or when there is none (its component is missing) a wait of duration
/// seconds, so a sequence keeps its timeline.
inline eng::Tween OrWait(eng::Tween tween, float duration) {
    if (tween.IsValid()) return tween;
    return eng::Tweens::Float(0, 0, duration, [](float) {});
}

/// FadeGroup, ScaleGroup and ImageColor that wait their time when the component is
/// missing (for sequences).
inline eng::Tween FadeGroupOrWait(eng::UiGroup* group, float alpha, float duration) {
    return OrWait(FadeGroup(group, alpha, duration), duration);
}
inline eng::Tween ScaleGroupOrWait(eng::UiGroup* group, float scale, float duration) {
    return OrWait(ScaleGroup(group, scale, duration), duration);
}
inline eng::Tween ImageColorOrWait(eng::Image* image, Color color, float duration) {
    return OrWait(ImageColor(image, color, duration), duration);
}

/// Shows or hides an object (no object: nothing).
inline void SetActive(GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

/// Shows or hides a group's object (no group: nothing).
inline void SetActive(eng::UiGroup* group, bool active) {
    if (group) group->GetGameObject()->SetActive(active);
}

/// Sets a group's alpha at once (no group: nothing).
inline void SetAlpha(eng::UiGroup* group, float alpha) {
    if (group) group->Alpha = alpha;
}

/// Sets a group's scale on every axis at once (no group: nothing).
inline void SetScale(eng::UiGroup* group, float scale) {
    if (group) group->GetTransform()->SetLocalScale(Vector3::One() * scale);
}

}  // namespace uitween

#pragma once
// Tweens and setters the end screens share: a backdrop image's colour, a UI group's
// alpha and scale. A missing object gives a tween that does nothing for the same time,
// so a sequence keeps its timeline.
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/EngineTypes.h"
#include "game/screens/HudTweens.h"

namespace endpage {

inline eng::Tween BackColor(eng::Image* image, Color to, float duration) {
    if (!image) return eng::Tweens::Float(0, 0, duration, [](float) {});
    Ref<eng::Image> ref(image);
    return eng::Tweens::To(
               [ref] {
                   const eng::Image* i = ref.Get();
                   return i ? i->Color : Color{};
               },
               [ref](Color c) {
                   if (eng::Image* i = ref.Get()) i->Color = c;
               },
               to, duration)
        .SetTarget(image);
}

inline eng::Tween Fade(eng::UiGroup* group, float alpha, float duration) {
    if (!group) return eng::Tweens::Float(0, 0, duration, [](float) {});
    return hud::FadeGroup(group, alpha, duration);
}

inline eng::Tween ScaleOf(eng::UiGroup* group, float scale, float duration) {
    if (!group) return eng::Tweens::Float(0, 0, duration, [](float) {});
    return eng::Tweens::Scale(group->GetTransform(), scale, duration);
}

inline void SetScale(eng::UiGroup* group, float scale) {
    if (group) group->GetTransform()->SetLocalScale(Vector3::One() * scale);
}

inline void SetAlpha(eng::UiGroup* group, float alpha) {
    if (group) group->Alpha = alpha;
}

inline void SetActive(eng::UiGroup* group, bool active) {
    if (group) group->GetGameObject()->SetActive(active);
}

}  // namespace endpage

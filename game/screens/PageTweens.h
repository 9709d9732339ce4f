#pragma once
// Tweens of an image's tint, bound to the image so they end with it.
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/core/EngineTypes.h"

namespace pagetween {

/// The image's tint to color in duration seconds (default ease).
inline eng::Tween ImageColor(eng::Image* image, Color color, float duration) {
    if (!image) return {};
    Ref<eng::Image> ref(image);
    return eng::Tweens::To(
               [ref] {
                   const eng::Image* i = ref.Get();
                   return i ? i->Color : Color{};
               },
               [ref](Color c) {
                   if (eng::Image* i = ref.Get()) i->Color = c;
               },
               color, duration)
        .SetTarget(image);
}

/// The image's alpha to alpha in duration seconds.
inline eng::Tween ImageAlpha(eng::Image* image, float alpha, float duration) {
    if (!image) return {};
    Ref<eng::Image> ref(image);
    return eng::Tweens::To(
               [ref] {
                   const eng::Image* i = ref.Get();
                   return i ? i->Color.a : 0.0f;
               },
               [ref](float a) {
                   if (eng::Image* i = ref.Get()) i->Color.a = a;
               },
               alpha, duration)
        .SetTarget(image);
}

}  // namespace pagetween

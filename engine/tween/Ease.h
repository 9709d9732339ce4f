#pragma once
// Easing: the Penner set plus flash eases, in normalised form e(u), u in [0, 1];
// value = start + (end - start) * e(u). Every named ease gives e(0) = 0 and e(1) = 1.
#include <cstdint>

#include "engine/data/Reflect.h"

namespace eng {

// clang-format off
enum class Ease : std::uint8_t {
    Unset,  // "use the default": out-quad for tweens, linear for sequences
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};

template <>
struct EnumNames<Ease> {
    static constexpr const char* names[] = {
        "Unset", "Linear",
        "InSine", "OutSine", "InOutSine",
        "InQuad", "OutQuad", "InOutQuad",
        "InCubic", "OutCubic", "InOutCubic",
        "InQuart", "OutQuart", "InOutQuart",
        "InQuint", "OutQuint", "InOutQuint",
        "InExpo", "OutExpo", "InOutExpo",
        "InCirc", "OutCirc", "InOutCirc",
        "InElastic", "OutElastic", "InOutElastic",
        "InBack", "OutBack", "InOutBack",
        "InBounce", "OutBounce", "InOutBounce",
        "Flash", "InFlash", "OutFlash", "InOutFlash",
    };
};
// clang-format on

namespace Eases {

/// Overshoot of back eases and amplitude of elastic eases when none is given.
inline constexpr float DefaultOvershoot = 1.70158f;

/// e(u) for a named ease. overshoot: back overshoot, elastic amplitude, or number of
/// flashes; period: elastic period (0 = the classic 0.3 / 0.45), or flash decay in [-1, 1].
/// u is clamped to [0, 1]. Unset evaluates as out-quad.
float Evaluate(Ease ease, float u, float overshoot = DefaultOvershoot, float period = 0.0f);

}  // namespace Eases
}  // namespace eng

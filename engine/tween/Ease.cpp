/*
 * Maps tween progress to an eased fraction. Evaluate settles both ends first, then applies a
 * closed formula or passes u to a helper for the bounce, elastic and flash shapes. Several eases
 * share one helper, so a change to OutBounce or FlashCurve moves all of its variants at once.
 * Nothing is stored between calls: the result depends on the arguments alone.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Scalar.h"

namespace eng::Eases {
namespace {

constexpr float kPi = Scalar::PI;

// Four parabolas that touch 1 where they meet. n equals d squared, so the first arc reaches
// exactly 1 at u = 1/d, and the added constants are the low points of the later arcs: at u = 1.5/d
// the value is 0.75, and 0.5/d to either side it is 0.75 + 0.25 = 1. Changing n or d alone opens
// gaps at the joins.
float OutBounce(float u) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (u < 1.0f / d) return n * u * u;
    if (u < 2.0f / d) {
        u -= 1.5f / d;
        return n * u * u + 0.75f;
    }
    if (u < 2.5f / d) {
        u -= 2.25f / d;
        return n * u * u + 0.9375f;
    }
    u -= 2.625f / d;
    return n * u * u + 0.984375f;
}

// Amplitude a and phase shift s of the classic parameterised elastic.
void ElasticShape(float& a, float& p, float& s, float defaultPeriod) {
    // Written through the reference, because the callers divide by p afterwards; a zero left here
    // would make their sine argument infinite or NaN.
    if (p == 0.0f) p = defaultPeriod;
    // asin(1/a) exists only for a of at least 1, so smaller amplitudes are raised to 1, where the
    // shift is a quarter period.
    if (a < 1.0f) {
        a = 1.0f;
        s = p / 4.0f;
    } else {
        // Picks s so that a * sin(2 * pi * s / p) is 1, which makes the curve meet its end value
        // whatever the amplitude. With a = 2 and p = 0.3, asin(0.5) is pi/6 and s is 0.025.
        s = p / (2.0f * kPi) * std::asin(1.0f / a);
    }
}

float InElastic(float u, float a, float p) {
    float s;
    ElasticShape(a, p, s, 0.3f);
    const float t = u - 1.0f;
    return -(a * std::exp2(10.0f * t) * std::sin((t - s) * 2.0f * kPi / p));
}

float OutElastic(float u, float a, float p) {
    float s;
    ElasticShape(a, p, s, 0.3f);
    return a * std::exp2(-10.0f * u) * std::sin((u - s) * 2.0f * kPi / p) + 1.0f;
}

float InOutElastic(float u, float a, float p) {
    float s;
    ElasticShape(a, p, s, 0.45f);
    // t runs from -1 to 1, and both branches give 0.5 at t = 0, so the halves join without a step.
    const float t = u * 2.0f - 1.0f;
    if (t < 0.0f) return -0.5f * (a * std::exp2(10.0f * t) * std::sin((t - s) * 2.0f * kPi / p));
    return a * std::exp2(-10.0f * t) * std::sin((t - s) * 2.0f * kPi / p) * 0.5f + 1.0f;
}

// Flashes: the value goes to the end and back `count` times, always finishing at the
// end. decay > 0 makes the dips back toward the start shallower as it goes, decay < 0
// deeper; 0 keeps every dip full.
float FlashCurve(float u, float count, float decay) {
    // Rounds to whole flashes, at least one: 2.5 becomes 3, and 0 or a negative count becomes 1, a
    // plain rise.
    const int n = count < 1.0f ? 1 : static_cast<int>(std::lround(count));
    // An odd number of halves makes the last one a rise, so the curve finishes at 1. Three flashes
    // give five halves: up, down, up, down, up.
    const int halves = 2 * n - 1;
    const float phase = u * static_cast<float>(halves);
    int k = static_cast<int>(std::floor(phase));
    if (k >= halves) return 1.0f;
    const float f = phase - static_cast<float>(k);
    const int dip = (k + 1) / 2;  // which dip this half belongs to (0 = the first rise)
    float depth = 1.0f;
    if (dip > 0 && decay != 0.0f) {
        // With n = 3 and decay = 1, dips 1 and 2 get depths 2/3 and 1/3, so their floors are 1/3
        // and 2/3. With decay = -1 the depths are 1/3 and 2/3 instead.
        const float j = static_cast<float>(dip) / static_cast<float>(n);
        depth = decay > 0 ? 1.0f - Scalar::Clamp01(decay) * j
                          : 1.0f - Scalar::Clamp01(-decay) * (1.0f - j);
    }
    const float low = 1.0f - depth;
    if (k % 2 == 0) {
        // rising: from the previous dip's floor (0 for the first) to 1
        const float from = k == 0 ? 0.0f : low;
        return from + (1.0f - from) * f;
    }
    return 1.0f - (1.0f - low) * f;  // falling into this dip
}

}  // namespace

float Evaluate(Ease ease, float u, float overshoot, float period) {
    // Exact ends matter because some formulas miss them: InExpo would give 2^-10, about 0.001, at
    // u = 0. Past these tests, the square roots of the circ eases get no negative argument.
    if (u <= 0.0f) return 0.0f;
    if (u >= 1.0f) return 1.0f;
    const float s = overshoot;
    switch (ease) {
        case Ease::Linear:
            return u;
        case Ease::InSine:
            return 1.0f - std::cos(u * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(u * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * u) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return u * u;
        case Ease::Unset:
        case Ease::OutQuad:
            return u * (2.0f - u);
        case Ease::InOutQuad: {
            if (u < 0.5f) return 2.0f * u * u;
            const float t = -2.0f * u + 2.0f;
            return 1.0f - t * t / 2.0f;
        }
        case Ease::InCubic:
            return u * u * u;
        case Ease::OutCubic: {
            const float t = 1.0f - u;
            return 1.0f - t * t * t;
        }
        // In the in-out power eases the first half is (2u)^n / 2, hence the factor 4 here and 8
        // and 16 below. The second half mirrors it with t falling from 1 to 0, and both give 0.5
        // in the middle.
        case Ease::InOutCubic: {
            if (u < 0.5f) return 4.0f * u * u * u;
            const float t = -2.0f * u + 2.0f;
            return 1.0f - t * t * t / 2.0f;
        }
        case Ease::InQuart:
            return u * u * u * u;
        case Ease::OutQuart: {
            const float t = 1.0f - u;
            return 1.0f - t * t * t * t;
        }
        case Ease::InOutQuart: {
            if (u < 0.5f) return 8.0f * u * u * u * u;
            const float t = -2.0f * u + 2.0f;
            return 1.0f - t * t * t * t / 2.0f;
        }
        case Ease::InQuint:
            return u * u * u * u * u;
        case Ease::OutQuint: {
            const float t = 1.0f - u;
            return 1.0f - t * t * t * t * t;
        }
        case Ease::InOutQuint: {
            if (u < 0.5f) return 16.0f * u * u * u * u * u;
            const float t = -2.0f * u + 2.0f;
            return 1.0f - t * t * t * t * t / 2.0f;
        }
        case Ease::InExpo:
            return std::exp2(10.0f * u - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * u);
        case Ease::InOutExpo:
            return u < 0.5f ? std::exp2(20.0f * u - 10.0f) / 2.0f
                            : (2.0f - std::exp2(-20.0f * u + 10.0f)) / 2.0f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - u * u);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (u - 1.0f) * (u - 1.0f));
        case Ease::InOutCirc: {
            if (u < 0.5f) return (1.0f - std::sqrt(1.0f - 4.0f * u * u)) / 2.0f;
            const float t = -2.0f * u + 2.0f;
            return (std::sqrt(1.0f - t * t) + 1.0f) / 2.0f;
        }
        case Ease::InElastic:
            return InElastic(u, overshoot, period);
        case Ease::OutElastic:
            return OutElastic(u, overshoot, period);
        case Ease::InOutElastic:
            return InOutElastic(u, overshoot, period);
        case Ease::InBack:
            return u * u * ((s + 1.0f) * u - s);
        case Ease::OutBack: {
            const float t = u - 1.0f;
            return 1.0f + (s + 1.0f) * t * t * t + s * t * t;
        }
        case Ease::InOutBack: {
            // Each half is scaled by 1/2, which would also halve the overshoot. With the default s
            // the larger s2 dips to about -0.2 before halving, so the result stays near the -0.1
            // of InBack.
            const float s2 = s * 1.525f;
            if (u < 0.5f) {
                const float t = 2.0f * u;
                return t * t * ((s2 + 1.0f) * t - s2) / 2.0f;
            }
            const float t = 2.0f * u - 2.0f;
            return (t * t * ((s2 + 1.0f) * t + s2) + 2.0f) / 2.0f;
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - u);
        case Ease::OutBounce:
            return OutBounce(u);
        case Ease::InOutBounce:
            return u < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * u)) / 2.0f
                            : (1.0f + OutBounce(2.0f * u - 1.0f)) / 2.0f;
        case Ease::Flash:
            return FlashCurve(u, overshoot, period);
        case Ease::InFlash:
            // Bends the progress, not the result: the flashes start slow and speed up, while their
            // heights stay those of FlashCurve.
            return FlashCurve(u * u, overshoot, period);
        case Ease::OutFlash:
            return FlashCurve(u * (2.0f - u), overshoot, period);
        case Ease::InOutFlash:
            return FlashCurve(Evaluate(Ease::InOutQuad, u), overshoot, period);
    }
    // Reached only when ease holds a number outside the named values; it then acts as linear.
    return u;
}

}  // namespace eng::Eases

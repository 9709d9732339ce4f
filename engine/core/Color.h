/*
 * A small value type whose arithmetic works on each component, alpha included, and returns a new
 * colour. The two Lerp functions are built on these operators, so they blend alpha like the other
 * components.
 */
#pragma once
// Linear RGBA colour, components in [0, 1] by convention (not clamped).
#include "engine/core/Scalar.h"

namespace eng {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Equal within about 0.00001 in each component, so rounding does not matter: 0.5 and 0.500001
    // match, 0.5 and 0.501 do not. A NaN component equals nothing, itself included.
    bool operator==(const Color& o) const {
        auto near = [](float p, float q) { return (p - q) * (p - q) < 1e-10f; };
        return near(r, o.r) && near(g, o.g) && near(b, o.b) && near(a, o.a);
    }
    /// t clamped to [0, 1].
    static Color Lerp(Color x, Color y, float t) { return x + (y - x) * Scalar::Clamp01(t); }
    // A t outside [0, 1] goes past the ends: from 0 to 1 with t 1.5 gives 1.5.
    static constexpr Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
    /// The same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
};

}  // namespace eng

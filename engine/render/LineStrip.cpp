/*
 * Builds a flat ribbon through a row of points in two passes: the first adds up the length, the
 * second gives each point a left and right edge and joins it to the pair before with two
 * triangles. Results are appended, so several lines can share one buffer.
 */
#include "engine/render/LineStrip.h"

namespace eng {

void AppendStrip(std::vector<ColorVertex>& out, const Vector3* p, int count, Vector3 eye,
                 float startWidth, float endWidth, Color startColor, Color endColor, bool loop) {
    if (count < 2) return;
    // A loop visits the first point again at the end: 4 points give n = 5, and at(4) wraps to
    // point 0.
    const int n = loop ? count + 1 : count;
    auto at = [&](int i) { return p[i % count]; };
    float total = 0;
    for (int i = 1; i < n; ++i) total += (at(i) - at(i - 1)).Magnitude();
    // Guards the division by total below when the points coincide.
    if (total <= 1e-6f) return;
    float run = 0;
    Vector3 prevL, prevR;
    std::uint32_t prevC = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0) run += (at(i) - at(i - 1)).Magnitude();
        const float t = run / total;
        // Tangent from the neighbours; the side is across it, facing the eye.
        Vector3 a = i > 0 ? at(i - 1) : at(i), b = i + 1 < n ? at(i + 1) : at(i);
        if (loop && i == 0) a = at(count - 1);
        Vector3 tangent = (b - a).Normalized();
        Vector3 side = Vector3::Cross(tangent, (eye - at(i)).Normalized()).Normalized();
        // A good side has length 1, so under 0.5 the cross product has vanished: the eye looks
        // along the line.
        if (side.SqrMagnitude() < 0.5f) side = Vector3::Cross(tangent, Vector3::Up()).Normalized();
        // Half the width goes to each side: from 0.2 to 0.4, t = 0.5 gives 0.15.
        const float w = (startWidth + (endWidth - startWidth) * t) * 0.5f;
        const Vector3 l = at(i) - side * w, r = at(i) + side * w;
        const std::uint32_t c = ColorVertex::Pack(Color::LerpUnclamped(startColor, endColor, t));
        if (i > 0) {
            out.push_back({prevL, {0, 0}, prevC});
            out.push_back({prevR, {1, 0}, prevC});
            out.push_back({r, {1, 1}, c});
            out.push_back({prevL, {0, 0}, prevC});
            out.push_back({r, {1, 1}, c});
            out.push_back({l, {0, 1}, c});
        }
        prevL = l;
        prevR = r;
        prevC = c;
    }
}

}  // namespace eng

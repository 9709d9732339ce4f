/*
 * Turns a tween node's settings into values at a given progress, with the arithmetic chosen by the
 * node's motion. CaptureStart or ApplyFrom first fills start, end and change, and ApplyValue then
 * reads them to compute a value and hand it to the setter. Values pass through four-float buffers
 * holding scalars, vectors or quaternions in x, y, z, w order. Start and end mean different things
 * per motion: for the axis-add rotations, start is a quaternion while end stays Euler angles.
 * AddLoopIncrement shifts already captured values, so it has to run after capture.
 */
#include "engine/tween/detail/TweenMotion.h"

#include <algorithm>
#include <cmath>

namespace eng::tween_detail {
namespace {

Vector3 V3(const float* v) {
    return {v[0], v[1], v[2]};
}
void Put(Vector3 p, float* o) {
    o[0] = p.x, o[1] = p.y, o[2] = p.z;
}
Quaternion Q(const float* v) {
    return {v[0], v[1], v[2], v[3]};
}
void Put(Quaternion q, float* o) {
    o[0] = q.x, o[1] = q.y, o[2] = q.z, o[3] = q.w;
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
float Snap(float v) {
    return std::round(v);
}

Vector3 Snap(Vector3 v) {
    return {Snap(v.x), Snap(v.y), Snap(v.z)};
}

// Offset along a chain of waypoints (points[0] .. points[K], equal time each) at e.
Vector3 AlongWaypoints(const std::vector<Vector3>& pts, float e, bool outQuadSegments) {
    const int segments = static_cast<int>(pts.size()) - 1;
    // With fewer than two points there is no segment to interpolate, so the single point, or zero
    // for an empty list, holds at every e.
    if (segments < 1) return pts.empty() ? Vector3{} : pts.front();
    e = std::clamp(e, 0.0f, 1.0f);
    const float x = e * static_cast<float>(segments);
    // The cap matters at e = 1, where x equals segments and would index past the last pair;
    // instead k stays on the last segment with f = 1. With 5 points and e = 0.6, x = 2.4, so k = 2
    // and f = 0.4.
    const int k = std::min(static_cast<int>(x), segments - 1);
    float f = x - static_cast<float>(k);
    // Eases out within each segment, fast at first and slowing into each waypoint: f = 0.4 becomes
    // 0.64, while 0 and 1 stay put.
    if (outQuadSegments) f = f * (2.0f - f);
    return Vector3::LerpUnclamped(pts[static_cast<std::size_t>(k)],
                                  pts[static_cast<std::size_t>(k) + 1], f);
}

// Yields p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the tangents, so consecutive segments
// meet at their shared point.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

Vector3 Bezier(Vector3 a, Vector3 c1, Vector3 c2, Vector3 b, float t) {
    const float u = 1.0f - t;
    return a * (u * u * u) + c1 * (3.0f * u * u * t) + c2 * (3.0f * u * t * t) + b * (t * t * t);
}

// Builds the polyline and its cumulative lengths from the start point and waypoints.
void BuildPath(Node& n, Vector3 startPoint) {
    std::vector<Vector3>& poly = n.poly;
    std::vector<float>& len = n.lengths;
    poly.clear();
    len.clear();
    const std::vector<Vector3>& w = n.points;
    // At least one step per segment, which also keeps the divisions by sub below from dividing by
    // zero.
    const int sub = std::max(1, n.subdivisions);
    poly.push_back(startPoint);
    if (n.pathType == PathType::CubicBezier) {
        Vector3 prev = startPoint;
        // Waypoints come in triples: the segment's end point first, then its two control points.
        // One or two left over at the end are ignored.
        for (std::size_t i = 0; i + 2 < w.size(); i += 3) {
            for (int k = 1; k <= sub; ++k)
                poly.push_back(Bezier(prev, w[i + 1], w[i + 2], w[i],
                                      static_cast<float>(k) / static_cast<float>(sub)));
            prev = w[i];
        }
        // A closed Bezier path returns to the start along a straight line, not a curve.
        if (n.closed) poly.push_back(startPoint);
    } else {
        // Control points: the start plus the waypoints (plus the start again when closed).
        const std::size_t count = w.size() + 1;
        auto P = [&](long i) -> Vector3 {
            if (n.closed) {
                const long c = static_cast<long>(count);
                // The remainder of a negative index is negative in C++, so c is added before the
                // second modulo. With 4 control points, i = -1 wraps to 3, the last waypoint.
                i = ((i % c) + c) % c;
            } else {
                // On an open path the neighbours beyond either end repeat the end point, which
                // gives CatmullRom its four inputs on the first and last segments.
                i = std::clamp(i, 0L, static_cast<long>(count) - 1);
            }
            return i == 0 ? startPoint : w[static_cast<std::size_t>(i - 1)];
        };
        // Three waypoints make four control points: three segments when open, four when closed,
        // the last leading back to the start.
        const long segments = static_cast<long>(n.closed ? count : count - 1);
        for (long s = 0; s < segments; ++s) {
            if (n.pathType == PathType::Linear) {
                poly.push_back(P(s + 1));
                continue;
            }
            for (int k = 1; k <= sub; ++k)
                poly.push_back(CatmullRom(P(s - 1), P(s), P(s + 1), P(s + 2),
                                          static_cast<float>(k) / static_cast<float>(sub)));
        }
    }
    // Lengths run parallel to poly: len[i] is the distance travelled on reaching poly[i]. They
    // never decrease, which the binary search in PathPoint depends on.
    len.push_back(0.0f);
    for (std::size_t i = 1; i < poly.size(); ++i)
        len.push_back(len.back() + Vector3::Distance(poly[i - 1], poly[i]));
}

// Point at distance d along the polyline.
Vector3 PathPoint(const Node& n, float e) {
    const std::vector<Vector3>& poly = n.poly;
    const std::vector<float>& len = n.lengths;
    if (poly.size() < 2 || len.back() <= 0) return poly.empty() ? Vector3{} : poly.back();
    // Progress is a share of total length, so speed is even along the path however unevenly the
    // points are spaced. With lengths 0, 3, 7 and e = 0.5, d = 3.5 falls in the second segment at
    // f = 0.125.
    const float d = std::clamp(e, 0.0f, 1.0f) * len.back();
    // Finds the first length strictly above d. Since len[0] is 0, the result is never the first
    // entry and i - 1 is valid; at e = 1 nothing is greater and the last point is returned.
    auto it = std::upper_bound(len.begin(), len.end(), d);
    if (it == len.end()) return poly.back();
    const std::size_t i = static_cast<std::size_t>(it - len.begin());  // len[i-1] <= d < len[i]
    const float seg = len[i] - len[i - 1];
    const float f = seg > 0 ? (d - len[i - 1]) / seg : 0.0f;
    return Vector3::LerpUnclamped(poly[i - 1], poly[i], f);
}

}  // namespace

// Meant to run once per node: a relative end is folded into an absolute one in place, so a second
// run would add the current value again. Without a getter, the current value counts as all zeros.
void CaptureStart(Node& n) {
    float cur[4] = {0, 0, 0, 0};
    if (n.getter) n.getter(cur);
    switch (n.motion) {
        case Motion::Lerp:
            for (int c = 0; c < n.comps; ++c) {
                n.start[c] = cur[c];
                if (n.relative) n.end[c] += cur[c];
                n.change[c] = n.end[c] - n.start[c];
            }
            break;
        case Motion::Slerp: {
            const Quaternion q0 = Q(cur);
            Quaternion q1;
            if (n.endIsEuler) {
                Vector3 e = V3(n.end);
                // A relative Euler end is added angle by angle to the current angles, whereas a
                // relative quaternion end is multiplied on the right of the current rotation.
                if (n.relative) e += q0.EulerAngles();
                q1 = Quaternion::Euler(e);
            } else {
                q1 = n.relative ? q0 * Q(n.end) : Q(n.end);
            }
            Put(q0, n.start);
            Put(q1, n.end);
            break;
        }
        case Motion::EulerLerp: {
            const Vector3 e0 = Q(cur).EulerAngles();
            Vector3 e1 = V3(n.end);
            if (n.relative) e1 += e0;
            Put(e0, n.start);
            Put(e1, n.end);
            // The difference is not wrapped to the shorter way round, so going from 0 to 360
            // degrees makes a full turn, which Slerp could not express.
            Put(e1 - e0, n.change);
            break;
        }
        case Motion::WorldAxisAdd:
        case Motion::LocalAxisAdd:
        case Motion::ShakeRotation:
        case Motion::PunchRotation:
            // Only the starting rotation is stored; the axis-add motions keep end as the Euler
            // offset that ApplyValue scales.
            for (int c = 0; c < 4; ++c) n.start[c] = cur[c];
            break;
        case Motion::Jump:
            for (int c = 0; c < 3; ++c) {
                n.start[c] = cur[c];
                if (n.relative) n.end[c] += cur[c];
                n.change[c] = n.end[c] - n.start[c];
            }
            break;
        case Motion::Shake:
        case Motion::Punch:
            for (int c = 0; c < 3; ++c) n.start[c] = cur[c];
            break;
        case Motion::Path:
            for (int c = 0; c < 3; ++c) n.start[c] = cur[c];
            // Waypoints are taken as absolute positions, because ApplyValue writes the path point
            // without adding start to it.
            BuildPath(n, V3(cur));
            break;
    }
    n.startCaptured = true;
}

void ApplyValue(Node& n, float e) {
    if (!n.setter) return;
    float out[4] = {0, 0, 0, 0};
    switch (n.motion) {
        case Motion::Lerp: {
            const bool round = n.snapping;
            const bool integer = n.valueKind == ValueKind::Int;
            for (int c = 0; c < n.comps; ++c) {
                float v = n.start[c] + n.change[c] * e;
                if (integer)
                    v = static_cast<float>(std::lround(v));  // half away from zero
                else if (round)
                    v = Snap(v);
                out[c] = v;
            }
            break;
        }
        case Motion::Slerp:
            Put(Quaternion::SlerpUnclamped(Q(n.start), Q(n.end), e), out);
            break;
        case Motion::EulerLerp:
            Put(Quaternion::Euler(V3(n.start) + V3(n.change) * e), out);
            break;
        case Motion::WorldAxisAdd:
            // Multiplying on the left turns about the outer axes, and on the right, as in the next
            // case, about the object's own. Angles are scaled before conversion, so 720 degrees at
            // e = 0.5 is one whole turn.
            Put((Quaternion::Euler(V3(n.end) * e) * Q(n.start)).Normalized(), out);
            break;
        case Motion::LocalAxisAdd:
            Put((Q(n.start) * Quaternion::Euler(V3(n.end) * e)).Normalized(), out);
            break;
        case Motion::Jump: {
            // Unlike the interpolating cases, a jump ignores overshoot from the ease and stays
            // between start and end.
            const float s = std::clamp(e, 0.0f, 1.0f);
            const int jumps = std::max(1, n.jumps);
            // Picks the current hop, and tau is the progress within it. With 2 jumps and s = 0.75,
            // k = 1 and tau = 0.5, the top of the second hop, where the height added is exactly
            // power. The cap makes s = 1 land with tau = 1 and no height.
            const int k = std::min(static_cast<int>(s * static_cast<float>(jumps)), jumps - 1);
            const float tau = s * static_cast<float>(jumps) - static_cast<float>(k);
            // Out-quad rise over the first half of a hop and its mirror over the second
            // half: together the parabola 4 tau (1 - tau).
            const float hop = n.power * 4.0f * tau * (1.0f - tau);
            Vector3 p{n.start[0] + n.change[0] * s,
                      n.start[1] + n.change[1] * Eases::Evaluate(Ease::OutQuad, s) + hop,
                      n.start[2] + n.change[2] * s};
            // Writes the stored end itself, so rounding in the sums above cannot leave the landing
            // slightly off.
            if (s >= 1.0f) p = V3(n.end);
            Put(n.snapping ? Snap(p) : p, out);
            break;
        }
        case Motion::Shake:
        case Motion::Punch: {
            const Vector3 p = V3(n.start) + AlongWaypoints(n.points, e, n.motion == Motion::Punch);
            Put(n.snapping ? Snap(p) : p, out);
            break;
        }
        case Motion::ShakeRotation:
        case Motion::PunchRotation: {
            const Vector3 offset = AlongWaypoints(n.points, e, n.motion == Motion::PunchRotation);
            Put((Q(n.start) * Quaternion::Euler(offset)).Normalized(), out);
            if (offset == Vector3::Zero()) Put(Q(n.start), out);  // ends exactly where it began
            break;
        }
        case Motion::Path: {
            const Vector3 p = PathPoint(n, e);
            Put(n.snapping ? Snap(p) : p, out);
            break;
        }
    }
    n.setter(out);
}

void AddLoopIncrement(Node& n, int loops) {
    if (loops == 0) return;
    const float k = static_cast<float>(loops);
    switch (n.motion) {
        case Motion::Lerp:
        case Motion::Jump:
        case Motion::EulerLerp: {
            const int comps = n.motion == Motion::Lerp ? n.comps : 3;
            for (int c = 0; c < comps; ++c) {
                // Change stays the same because both ends move together: 0 to 10 advanced by 2
                // loops becomes 20 to 30. A negative count moves back.
                n.start[c] += n.change[c] * k;
                n.end[c] += n.change[c] * k;
            }
            break;
        }
        case Motion::Slerp: {
            // The rotation that takes start to end when multiplied on the right, so each step
            // below continues from where the previous loop finished.
            const Quaternion delta = Quaternion::Inverse(Q(n.start)) * Q(n.end);
            Quaternion q0 = Q(n.start);
            for (int i = 0; i < std::abs(loops); ++i)
                q0 = (loops > 0 ? q0 * delta : q0 * Quaternion::Inverse(delta)).Normalized();
            Put(q0, n.start);
            Put((q0 * delta).Normalized(), n.end);
            break;
        }
        case Motion::WorldAxisAdd:
        case Motion::LocalAxisAdd: {
            // End is left alone here, since it is the per-loop offset rather than a target; only
            // start advances.
            Quaternion step = Quaternion::Euler(V3(n.end));
            if (loops < 0) step = Quaternion::Inverse(step);
            Quaternion q0 = Q(n.start);
            for (int i = 0; i < std::abs(loops); ++i)
                q0 = (n.motion == Motion::LocalAxisAdd ? q0 * step : step * q0).Normalized();
            Put(q0, n.start);
            break;
        }
        default:
            break;  // shakes, punches and paths replay the same motion
    }
}

void ApplyFrom(Node& n, bool relative) {
    // Has an effect only before the tween has started or captured its values, and needs a getter
    // to know where to end.
    if (n.started || n.startCaptured || !n.getter) return;
    float cur[4] = {0, 0, 0, 0};
    n.getter(cur);
    switch (n.motion) {
        case Motion::Lerp:
        case Motion::Jump: {
            const int comps = n.motion == Motion::Lerp ? n.comps : 3;
            for (int c = 0; c < comps; ++c) {
                // Start must be computed before end is overwritten on the next line. With current
                // 5 and given end 2, the tween runs from 2 to 5, or from 7 to 5 when relative.
                n.start[c] = relative ? cur[c] + n.end[c] : n.end[c];
                n.end[c] = cur[c];
                n.change[c] = n.end[c] - n.start[c];
            }
            break;
        }
        case Motion::Slerp: {
            const Quaternion now = Q(cur);
            Quaternion from;
            if (n.endIsEuler)
                from = Quaternion::Euler(relative ? now.EulerAngles() + V3(n.end) : V3(n.end));
            else
                from = relative ? now * Q(n.end) : Q(n.end);
            Put(from, n.start);
            Put(now, n.end);
            break;
        }
        case Motion::EulerLerp: {
            const Vector3 now = Q(cur).EulerAngles();
            const Vector3 from = relative ? now + V3(n.end) : V3(n.end);
            Put(from, n.start);
            Put(now, n.end);
            Put(now - from, n.change);
            break;
        }
        default:
            return;  // shakes, punches, paths and axis-add rotations have no "from"
    }
    // The offset is already folded in, and marking the start as captured records that the values
    // are ready. Capturing again would read back the "from" value shown below and lose the setup.
    n.relative = false;
    n.startCaptured = true;
    ApplyValue(n, 0.0f);
}

}  // namespace eng::tween_detail

// The builders behind the Tweens facade: each makes one pooled tween node.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/detail/TweenMotion.h"
#include "engine/tween/detail/TweenNode.h"

namespace eng::tween_detail {
namespace {

// Turns a getter, a setter and plain parameters into a configured tweener node and returns a
// handle to it. Each builder calls NewTweener, which takes a node from Manager::Create, then fills
// in the fields its motion uses and finishes with HandleOf. The getter is only stored here, never
// called, so the start value is captured later, when the manager starts the tween. Shake and punch
// work out their offsets at build time, so random directions are drawn once per tween and stay the
// same on every loop.
int CompsOf(ValueKind kind) {
    switch (kind) {
        case ValueKind::Float:
        case ValueKind::Int:
            return 1;
        case ValueKind::Vector2:
            return 2;
        case ValueKind::Vector3:
            return 3;
        case ValueKind::Quaternion:
        case ValueKind::Color:
            return 4;
    }
    return 1;
}

// NaN, infinite and negative lengths become 0, which the manager treats as a tween that is at its
// end on its first advance.
float SafeDuration(float d) {
    return std::isfinite(d) && d > 0 ? d : 0.0f;
}

Node& NewTweener(Getter& get, Setter& set, float duration, Object* target, Motion motion,
                 ValueKind kind) {
    // Create grows the pool when it is empty, and nodes live in chunks that do not move, so the
    // reference stays valid. The node is already in the active list at this point.
    Node& n = *Manager::Create(NodeKind::Tweener);
    // Moves from the caller's own arguments, so builders must not use get or set after this call.
    n.getter = std::move(get);
    n.setter = std::move(set);
    n.duration = SafeDuration(duration);
    n.motion = motion;
    n.valueKind = kind;
    n.comps = static_cast<std::uint8_t>(CompsOf(kind));
    // hasTarget tells a tween that never had a target from one whose target is gone; the manager
    // kills only the latter.
    if (target) {
        n.target = Ref<Object>(target);
        n.hasTarget = true;
    }
    return n;
}

// The generation changes when the node is killed, so an old handle no longer finds a node that has
// been reused.
Tween HandleOf(const Node& n) {
    return Access::Make<Tween>(n.index, n.generation);
}

Vector3 RandomUnit() {
    for (int i = 0; i < 16; ++i) {
        const Vector3 v{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f),
                        Random::Range(-1.0f, 1.0f)};
        const float m = v.Magnitude();
        // Keeping only points inside the unit ball avoids favouring the cube's corners, and the
        // lower bound avoids dividing by a tiny length. About half the draws pass, so 16 misses in
        // a row are very rare.
        if (m > 0.05f && m <= 1.0f) return v / m;
    }
    return Vector3::Up();
}

// A unit axis at right angles to d.
Vector3 Perpendicular(Vector3 d) {
    Vector3 a = Vector3::Cross(d, RandomUnit());
    // The random vector was almost parallel to d. For a unit d, Up is far enough from it unless d
    // is nearly vertical, when Right is used.
    if (a.SqrMagnitude() < 1e-6f)
        a = Vector3::Cross(d, std::fabs(d.y) < 0.9f ? Vector3::Up() : Vector3::Right());
    return a.Normalized();
}

int WaypointCount(int vibrato, float duration) {
    // Vibrato counts waypoints per second: 10 over 0.5 s gives 5. The minimum of 2 also covers a
    // zero duration and keeps k safe to divide by.
    const long k = std::lround(static_cast<double>(std::max(0, vibrato)) * duration);
    return static_cast<int>(std::clamp<long>(k, 2, 1000));
}

}  // namespace

Tween MakeValue(ValueKind kind, Getter get, Setter set, const float* end, float duration,
                Object* target) {
    const Motion motion = kind == ValueKind::Quaternion ? Motion::Slerp : Motion::Lerp;
    Node& n = NewTweener(get, set, duration, target, motion, kind);
    // Copies four floats whatever the kind, so end must point at four readable values even for a
    // single float.
    for (int c = 0; c < 4; ++c) n.end[c] = end[c];
    return HandleOf(n);
}

Tween MakeRotate(Getter get, Setter set, Vector3 endEuler, float duration, RotateMode mode,
                 Object* target) {
    Motion motion = Motion::Slerp;
    switch (mode) {
        case RotateMode::Fast:
            motion = Motion::Slerp;
            break;
        case RotateMode::FastBeyond360:
            motion = Motion::EulerLerp;
            break;
        case RotateMode::WorldAxisAdd:
            motion = Motion::WorldAxisAdd;
            break;
        case RotateMode::LocalAxisAdd:
            motion = Motion::LocalAxisAdd;
            break;
    }
    Node& n = NewTweener(get, set, duration, target, motion, ValueKind::Quaternion);
    n.end[0] = endEuler.x, n.end[1] = endEuler.y, n.end[2] = endEuler.z, n.end[3] = 0;
    // Here end holds Euler angles although the value kind is Quaternion; the flag marks the
    // difference from MakeValue.
    n.endIsEuler = true;
    return HandleOf(n);
}

Tween MakeJump(Getter get, Setter set, Vector3 end, float power, int numJumps, float duration,
               bool snapping, Object* target) {
    Node& n = NewTweener(get, set, duration, target, Motion::Jump, ValueKind::Vector3);
    n.end[0] = end.x, n.end[1] = end.y, n.end[2] = end.z;
    n.power = std::isfinite(power) ? power : 0.0f;
    n.jumps = std::max(1, numJumps);
    n.snapping = snapping;
    n.ease = Ease::Linear;  // a jump plays its timeline linearly unless told otherwise
    return HandleOf(n);
}

// Nodes are made with room for 16 waypoints and keep their storage when recycled; a
// longer shake or punch grows it once, to its full size.
static void ReserveWaypoints(std::vector<Vector3>& pts, int k) {
    // The two extra places are for the zero offsets before and after the k waypoints.
    pts.reserve(static_cast<std::size_t>(k) + 2);
}

Tween MakeShake(ShakeKind kind, Getter get, Setter set, float duration, Vector3 strength,
                int vibrato, float randomness, bool snapping, bool fadeOut, Object* target) {
    Node& n = NewTweener(get, set, duration, target,
                         kind == ShakeKind::Rotation ? Motion::ShakeRotation : Motion::Shake,
                         kind == ShakeKind::Rotation ? ValueKind::Quaternion : ValueKind::Vector3);
    n.snapping = snapping;
    n.ease = Ease::Linear;
    // The finite check must come first, because clamp would pass NaN through. Infinity becomes 0,
    // not 180.
    randomness = std::clamp(std::isfinite(randomness) ? randomness : 0.0f, 0.0f, 180.0f);
    const int k = WaypointCount(vibrato, n.duration);
    // Offsets: the start, k waypoints that keep turning back on themselves by up to
    // `randomness` degrees, then the start again, so it always ends where it began.
    // Directions stay on the axes that have a strength, so a shake of (0, 0.25, 0)
    // moves up and down by its full strength rather than by a random share of it.
    const Vector3 mask{strength.x != 0 ? 1.0f : 0.0f, strength.y != 0 ? 1.0f : 0.0f,
                       strength.z != 0 ? 1.0f : 0.0f};
    auto onAxes = [&mask](Vector3 v, Vector3 fallback) {
        const Vector3 m = Vector3::Scale(v, mask);
        return m.SqrMagnitude() > 1e-8f ? m.Normalized() : fallback;
    };
    std::vector<Vector3>& pts = n.points;
    ReserveWaypoints(pts, k);
    pts.push_back(Vector3::Zero());
    // With no strength at all the direction falls back to Up, and scaling by the zero strength
    // then leaves every offset at zero.
    Vector3 dir = onAxes(RandomUnit(), mask.SqrMagnitude() > 0 ? mask.Normalized() : Vector3::Up());
    for (int i = 0; i < k; ++i) {
        if (i > 0) {
            const float angle = randomness > 0 ? Random::Range(-randomness, randomness) : 0.0f;
            // Reverses the direction, then tilts it. On a single axis the projection leaves only a
            // sign: from up, a tilt of 30 degrees gives down, but 120 gives up again.
            dir = onAxes(Quaternion::AngleAxis(angle, Perpendicular(dir)) * -dir, -dir);
        }
        // With k = 5 the fade runs 1, 0.8, 0.6, 0.4, 0.2; the closing zero offset brings it to
        // rest.
        const float magnitude =
            fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(k) : 1.0f;
        pts.push_back(Vector3::Scale(dir, strength) * magnitude);
    }
    pts.push_back(Vector3::Zero());
    return HandleOf(n);
}

Tween MakePunch(ShakeKind kind, Getter get, Setter set, Vector3 punch, float duration, int vibrato,
                float elasticity, bool snapping, Object* target) {
    Node& n = NewTweener(get, set, duration, target,
                         kind == ShakeKind::Rotation ? Motion::PunchRotation : Motion::Punch,
                         kind == ShakeKind::Rotation ? ValueKind::Quaternion : ValueKind::Vector3);
    n.snapping = snapping;
    n.ease = Ease::Linear;
    elasticity = std::clamp(std::isfinite(elasticity) ? elasticity : 1.0f, 0.0f, 1.0f);
    const int k = WaypointCount(vibrato, n.duration);
    // Swings toward the punch and back past the start, each smaller, then the start.
    std::vector<Vector3>& pts = n.points;
    ReserveWaypoints(pts, k);
    pts.push_back(Vector3::Zero());
    for (int i = 0; i < k; ++i) {
        const float a = 1.0f - static_cast<float>(i) / static_cast<float>(k);
        // With k = 4 and elasticity 0.5 the factors are 1, -0.375, 0.5, -0.125. Elasticity 0 makes
        // the odd waypoints return just to the start.
        pts.push_back(punch * ((i % 2 == 0) ? a : -elasticity * a));
    }
    pts.push_back(Vector3::Zero());
    return HandleOf(n);
}

Tween MakePath(Getter get, Setter set, const TweenPath& path, float duration, Object* target) {
    Node& n = NewTweener(get, set, duration, target, Motion::Path, ValueKind::Vector3);
    n.pathType = path.Type;
    n.closed = path.Closed;
    n.subdivisions = std::max(1, path.Subdivisions);
    // Copies the waypoints, so the caller's path may change or go away afterwards. The ease stays
    // at the OutQuad set by Create, unlike in the jump, shake and punch builders.
    n.points.assign(path.Waypoints.begin(), path.Waypoints.end());
    if (path.Type == PathType::CubicBezier && n.points.size() % 3 != 0) {
        Log::Error(
            "Tweens: a cubic Bezier path needs waypoints in threes (point, control, control); "
            "got " +
            std::to_string(n.points.size()) + ", the last " + std::to_string(n.points.size() % 3) +
            " ignored");
        // Seven waypoints become six, and two become none. The message above reads the size, so it
        // has to be built before this cut.
        n.points.resize(n.points.size() - n.points.size() % 3);
    }
    return HandleOf(n);
}

}  // namespace eng::tween_detail

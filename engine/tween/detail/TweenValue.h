#pragma once
// How the tween engine sees a value: up to four floats. Getters and setters of any
// supported type are wrapped into float[4] accessors once, at creation, so the engine
// core is not a template and a pooled tween stores its accessors inline.
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/core/SmallFunction.h"
#include "engine/tween/Tween.h"

namespace eng::tween_detail {

enum class ValueKind : std::uint8_t { Float, Int, Vector2, Vector3, Quaternion, Color };

/// Writes the current value into out[0..3].
using Getter = SmallFunction<void(float* out), 48>;
/// Applies the value in in[0..3].
using Setter = SmallFunction<void(const float* in), 48>;

template <class T>
struct ValueTraits;  // supported: float, int, Vector2, Vector3, Quaternion, Color

template <>
struct ValueTraits<float> {
    static constexpr ValueKind Kind = ValueKind::Float;
    static void Pack(float v, float* o) { o[0] = v; }
    static float Unpack(const float* i) { return i[0]; }
};
template <>
struct ValueTraits<int> {
    static constexpr ValueKind Kind = ValueKind::Int;
    static void Pack(int v, float* o) { o[0] = static_cast<float>(v); }
    static int Unpack(const float* i) { return static_cast<int>(std::lround(i[0])); }
};
template <>
struct ValueTraits<Vector2> {
    static constexpr ValueKind Kind = ValueKind::Vector2;
    static void Pack(Vector2 v, float* o) { o[0] = v.x, o[1] = v.y; }
    static Vector2 Unpack(const float* i) { return {i[0], i[1]}; }
};
template <>
struct ValueTraits<Vector3> {
    static constexpr ValueKind Kind = ValueKind::Vector3;
    static void Pack(Vector3 v, float* o) { o[0] = v.x, o[1] = v.y, o[2] = v.z; }
    static Vector3 Unpack(const float* i) { return {i[0], i[1], i[2]}; }
};
template <>
struct ValueTraits<Quaternion> {
    static constexpr ValueKind Kind = ValueKind::Quaternion;
    static void Pack(Quaternion v, float* o) { o[0] = v.x, o[1] = v.y, o[2] = v.z, o[3] = v.w; }
    static Quaternion Unpack(const float* i) { return {i[0], i[1], i[2], i[3]}; }
};
template <>
struct ValueTraits<Color> {
    static constexpr ValueKind Kind = ValueKind::Color;
    static void Pack(Color v, float* o) { o[0] = v.r, o[1] = v.g, o[2] = v.b, o[3] = v.a; }
    static Color Unpack(const float* i) { return {i[0], i[1], i[2], i[3]}; }
};

template <class T>
concept TweenableValue = requires {
    ValueTraits<T>::Kind;
};

/// The value type a getter returns.
template <class G>
using GetterValue = std::remove_cvref_t<std::invoke_result_t<G&>>;

template <class T, class G>
Getter WrapGetter(G get) {
    return Getter([g = std::move(get)](float* out) mutable {
        ValueTraits<T>::Pack(static_cast<T>(g()), out);
    });
}
template <class T, class S>
Setter WrapSetter(S set) {
    return Setter([s = std::move(set)](const float* in) mutable { s(ValueTraits<T>::Unpack(in)); });
}

// --- builders behind the Tweens facade (the target, if any, guards every access) ---
Tween MakeValue(ValueKind kind, Getter get, Setter set, const float* end, float duration,
                Object* target);
Tween MakeRotate(Getter get, Setter set, Vector3 endEuler, float duration, RotateMode mode,
                 Object* target);
Tween MakeJump(Getter get, Setter set, Vector3 end, float power, int numJumps, float duration,
               bool snapping, Object* target);
enum class ShakeKind : std::uint8_t { Vector, Rotation };
Tween MakeShake(ShakeKind kind, Getter get, Setter set, float duration, Vector3 strength,
                int vibrato, float randomness, bool snapping, bool fadeOut, Object* target);
Tween MakePunch(ShakeKind kind, Getter get, Setter set, Vector3 punch, float duration, int vibrato,
                float elasticity, bool snapping, Object* target);
Tween MakePath(Getter get, Setter set, const TweenPath& path, float duration, Object* target);

}  // namespace eng::tween_detail

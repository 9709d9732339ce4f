#pragma once
// Tweens: the tween engine's front door. Tweens advance once per frame after the
// Update hooks (the frame loop calls Update), on game time. A tween made during a
// frame shows no change in that frame; it starts (capturing its start value and
// firing OnStart) at the next tween update.
//
//   Tweens::SetCapacity(125, 40);                             // at start-up
//   Tween drop = Tweens::MoveY(transform, 0.0f, 0.1f).SetEase(Ease::Linear);
//   Sequence s = Tweens::NewSequence()
//                    .Append(Tweens::Jump(transform, target, 1.0f, 1, 0.3f))
//                    .Join(takeOff)
//                    .Insert(0.28f, landing)
//                    .OnStart([this] { IsJumping = true; });
//
// Defaults: tweens ease out-quad, sequences and jumps linear; back eases overshoot
// 1.70158 unless given. Shortcuts guard their target: once the object is destroyed the
// tween is killed (OnKill runs, OnComplete does not) before it touches the object.
//
// Adapters for other engine parts are templates on the members they use, so this
// header needs none of their headers:
//   rigid body     Position() / MovePosition(Vector3)           BodyMove, BodyMoveX/Y/Z, BodyJump
//                  Rotation() / MoveRotation(Quaternion)        BodyRotate
//   material       GetColor(name) / SetColor(name, Color)       MaterialColor, MaterialFade
//                  (HasProperty(name), if present, is checked: a missing property animates nothing)
//   UI group       Alpha() / SetAlpha(float)                    Fade
//   image          GetColor() / SetColor(Color)                 ImageColor, ImageFade
//                  FillAmount() / SetFillAmount(float)          FillAmount
//   rect transform AnchoredPosition() / SetAnchoredPosition(Vector2)   AnchorPos
// Targets deriving from Object are held by Ref (liveness guard); a material may also
// be passed as std::shared_ptr, which keeps it alive instead.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/tween/detail/TweenValue.h"

namespace eng {

class Transform;

class Tweens {
public:
    // --- engine set-up ---
    /// Makes the pools at their capacity (done on first use too).
    static void Init();
    /// Pre-allocates room for this many live tweens and sequences; the pools still grow
    /// past it (with a warning). Tweens are raised to at least the sequences.
    static void SetCapacity(int tweens, int sequences);
    /// Makes the pools hold room for at least this many live tweens and sequences (they
    /// only grow), leaving the capacity setting as it is: a known peak (a level's busiest
    /// moment) then plays without growing them mid-race.
    static void Reserve(int tweens, int sequences);
    /// Live tweens and sequences there is room for now (the pools only grow).
    static int TweenCapacity();
    static int SequenceCapacity();
    /// The capacity last set (defaults 200 tweens, 50 sequences; Reset restores them).
    static int TweenCapacitySetting();
    static int SequenceCapacitySetting();
    /// Kills every tween and sequence without any callback and forgets the frame state (tests).
    static void Reset();
    /// Advances every playing tween by dt game seconds (unscaled ones by dt too).
    static void Update(float dt);
    /// Advances the playing tweens by dt game seconds and the unscaled ones by unscaledDt
    /// real seconds (the frame loop calls this).
    static void Update(float dt, float unscaledDt);
    /// A frame of a paused game: only the unscaled tweens advance, by unscaledDt.
    static void UpdatePaused(float unscaledDt);
    /// Top-level tweens and sequences alive (playingOnly: not paused or finished).
    static int Count(bool playingOnly = false);

    // --- any value ---
    /// Tweens a value through a getter and a setter: float, int, Vector2, Vector3,
    /// Quaternion (shortest way) or Color. A lambda that captures a raw pointer to a
    /// scene object must also be given SetTarget(object).
    template <class Get, class Set>
    requires std::invocable<Get&> && tween_detail::TweenableValue<tween_detail::GetterValue<Get>>
    static Tween To(Get get, Set set, std::type_identity_t<tween_detail::GetterValue<Get>> end,
                    float duration) {
        using T = tween_detail::GetterValue<Get>;
        float e[4] = {0, 0, 0, 0};
        tween_detail::ValueTraits<T>::Pack(end, e);
        return tween_detail::MakeValue(
            tween_detail::ValueTraits<T>::Kind, tween_detail::WrapGetter<T>(std::move(get)),
            tween_detail::WrapSetter<T>(std::move(set)), e, duration, nullptr);
    }
    /// Tweens a property of an object through its member getter and setter (members of
    /// the object's class or of a base); the object is the target (kill-by-target key
    /// and liveness guard).
    template <class C, class G, class S>
    requires std::derived_from<C, Object> && std::is_member_function_pointer_v<G> &&
        std::is_member_function_pointer_v<S> && std::invocable<G, C&>
    static Tween To(C* target, G get, S set,
                    std::type_identity_t<std::remove_cvref_t<std::invoke_result_t<G, C&>>> end,
                    float duration) {
        using T = std::remove_cvref_t<std::invoke_result_t<G, C&>>;
        static_assert(tween_detail::TweenableValue<T>,
                      "tweens take float, int, Vector2, Vector3, Quaternion or Color");
        if (!target) return {};
        Ref<C> ref(target);
        float e[4] = {0, 0, 0, 0};
        tween_detail::ValueTraits<T>::Pack(end, e);
        return tween_detail::MakeValue(tween_detail::ValueTraits<T>::Kind,
                                       tween_detail::WrapGetter<T>([ref, get]() -> T {
                                           C* c = ref.Get();
                                           return c ? static_cast<T>(std::invoke(get, *c)) : T{};
                                       }),
                                       tween_detail::WrapSetter<T>([ref, set](T v) {
                                           if (C* c = ref.Get()) std::invoke(set, *c, v);
                                       }),
                                       e, duration, target);
    }
    /// Tweens a value the object keeps in a plain field: field is a data member pointer
    /// (&UiGroup::Alpha) or a projection returning a reference into the object
    /// ([](Image& i) -> float& { return i.Color.a; }). The object is the target; no
    /// object gives no tween.
    template <class C, class F>
    requires std::derived_from<C, Object> && std::invocable<F&, C&> &&
        std::is_lvalue_reference_v<std::invoke_result_t<F&, C&>>
    static Tween Field(C* target, F field,
                       std::type_identity_t<std::remove_cvref_t<std::invoke_result_t<F&, C&>>> end,
                       float duration) {
        using T = std::remove_cvref_t<std::invoke_result_t<F&, C&>>;
        if (!target) return {};
        Ref<C> ref(target);
        return To(
                   [ref, field]() mutable -> T {
                       C* c = ref.Get();
                       return c ? static_cast<T>(std::invoke(field, *c)) : T{};
                   },
                   [ref, field](T v) mutable {
                       if (C* c = ref.Get()) std::invoke(field, *c) = v;
                   },
                   end, duration)
            .SetTarget(target);
    }
    /// A value not bound to any object: onValue(v) is called on each update.
    template <class F>
    requires std::invocable<F&, float>
    static Tween Float(float from, float to, float duration, F onValue) {
        return To([from] { return from; }, std::move(onValue), to, duration);
    }
    /// Calls cb after delay game seconds (a sequence: an interval and a callback).
    static Sequence DelayedCall(float delay, TweenCallback cb);
    /// An empty sequence, playing (it starts at the next tween update).
    static Sequence NewSequence();

    // --- special motions on any getter and setter ---
    /// Rotation of a quaternion value to Euler angles (degrees).
    template <class Get, class Set>
    requires std::invocable<Get&>
    static Tween Rotate(Get get, Set set, Vector3 endEuler, float duration,
                        RotateMode mode = RotateMode::Fast, Object* target = nullptr) {
        return tween_detail::MakeRotate(tween_detail::WrapGetter<Quaternion>(std::move(get)),
                                        tween_detail::WrapSetter<Quaternion>(std::move(set)),
                                        endEuler, duration, mode, target);
    }
    /// Jump of a Vector3 value to end: numJumps hops of height power (world units)
    /// over duration seconds. x and z go linearly; y rises with an out-quad curve over
    /// the first half of each hop and mirrors it over the second, plus the height
    /// difference along an out-quad of the elapsed fraction. Linear unless SetEase.
    template <class Get, class Set>
    requires std::invocable<Get&>
    static Tween Jump(Get get, Set set, Vector3 end, float power, int numJumps, float duration,
                      bool snapping = false, Object* target = nullptr) {
        return tween_detail::MakeJump(tween_detail::WrapGetter<Vector3>(std::move(get)),
                                      tween_detail::WrapSetter<Vector3>(std::move(set)), end, power,
                                      numJumps, duration, snapping, target);
    }
    /// Path of a Vector3 value through path's waypoints, at constant speed along the
    /// path under a linear ease (default out-quad, as every tween).
    template <class Get, class Set>
    requires std::invocable<Get&>
    static Tween Path(Get get, Set set, const TweenPath& path, float duration,
                      Object* target = nullptr) {
        return tween_detail::MakePath(tween_detail::WrapGetter<Vector3>(std::move(get)),
                                      tween_detail::WrapSetter<Vector3>(std::move(set)), path,
                                      duration, target);
    }

    // --- transform: position (world units), rotation (degrees), scale ---
    static Tween Move(Ref<Transform> t, Vector3 end, float duration, bool snapping = false);
    static Tween MoveX(Ref<Transform> t, float end, float duration, bool snapping = false);
    static Tween MoveY(Ref<Transform> t, float end, float duration, bool snapping = false);
    static Tween MoveZ(Ref<Transform> t, float end, float duration, bool snapping = false);
    static Tween LocalMove(Ref<Transform> t, Vector3 end, float duration, bool snapping = false);
    static Tween LocalMoveX(Ref<Transform> t, float end, float duration, bool snapping = false);
    static Tween LocalMoveY(Ref<Transform> t, float end, float duration, bool snapping = false);
    static Tween LocalMoveZ(Ref<Transform> t, float end, float duration, bool snapping = false);
    /// World rotation to Euler angles.
    static Tween Rotate(Ref<Transform> t, Vector3 endEuler, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Ref<Transform> t, Vector3 endEuler, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween RotateQuaternion(Ref<Transform> t, Quaternion end, float duration);
    static Tween LocalRotateQuaternion(Ref<Transform> t, Quaternion end, float duration);
    /// Local scale.
    static Tween Scale(Ref<Transform> t, Vector3 end, float duration);
    static Tween Scale(Ref<Transform> t, float end, float duration);
    static Tween ScaleX(Ref<Transform> t, float end, float duration);
    static Tween ScaleY(Ref<Transform> t, float end, float duration);
    static Tween ScaleZ(Ref<Transform> t, float end, float duration);
    /// World-position jump (see the generic Jump).
    static Tween Jump(Ref<Transform> t, Vector3 end, float power, int numJumps, float duration,
                      bool snapping = false);
    static Tween LocalJump(Ref<Transform> t, Vector3 end, float power, int numJumps, float duration,
                           bool snapping = false);
    /// Local-position shake: strength per axis (world units), vibrato (direction
    /// changes per second), randomness (0..180 degrees), fadeOut (decays to nothing).
    /// The motion is drawn now (global Random); it always ends at the start value.
    static Tween ShakePosition(Ref<Transform> t, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);
    static Tween ShakePosition(Ref<Transform> t, float duration, float strength = 1,
                               int vibrato = 10, float randomness = 90, bool snapping = false,
                               bool fadeOut = true);
    /// Local-rotation shake, strength in degrees per axis.
    static Tween ShakeRotation(Ref<Transform> t, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);
    static Tween ShakeRotation(Ref<Transform> t, float duration, float strength = 90,
                               int vibrato = 10, float randomness = 90, bool fadeOut = true);
    static Tween ShakeScale(Ref<Transform> t, float duration, Vector3 strength, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
    static Tween ShakeScale(Ref<Transform> t, float duration, float strength = 1, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
    /// Local-position punch toward start + punch and back, as on an elastic; vibrato
    /// (oscillations per second), elasticity 0..1 (how far it swings past the start).
    static Tween PunchPosition(Ref<Transform> t, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1, bool snapping = false);
    /// Local-rotation punch, degrees.
    static Tween PunchRotation(Ref<Transform> t, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1);
    static Tween PunchScale(Ref<Transform> t, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1);
    /// World-position path.
    static Tween Path(Ref<Transform> t, const TweenPath& path, float duration);
    static Tween LocalPath(Ref<Transform> t, const TweenPath& path, float duration);

    // --- rigid body: any Object with Position() and MovePosition(Vector3) ---
    template <class Body>
    requires std::derived_from<Body, Object> && requires(Body& b, Vector3 v) {
        { b.Position() } -> std::convertible_to<Vector3>;
        b.MovePosition(v);
    }
    static Tween BodyMove(Body* body, Vector3 end, float duration, bool snapping = false) {
        if (!body) return {};
        Ref<Body> ref(body);
        float e[4] = {end.x, end.y, end.z, 0};
        return tween_detail::MakeValue(tween_detail::ValueKind::Vector3, BodyGet(ref), BodySet(ref),
                                       e, duration, body)
            .SetSnapping(snapping);
    }
    /// One axis of the body's position (0 = x, 1 = y, 2 = z); the others stay where
    /// they are on each update.
    template <class Body>
    requires std::derived_from<Body, Object>
    static Tween BodyMoveAxis(Body* body, int axis, float end, float duration,
                              bool snapping = false) {
        if (!body || axis < 0 || axis > 2) return {};
        Ref<Body> ref(body);
        return Tweens::To(
                   [ref, axis]() -> float {
                       Body* b = ref.Get();
                       return b ? static_cast<Vector3>(b->Position())[axis] : 0.0f;
                   },
                   [ref, axis](float v) {
                       if (Body* b = ref.Get()) {
                           Vector3 p = b->Position();
                           p[axis] = v;
                           b->MovePosition(p);
                       }
                   },
                   end, duration)
            .SetTarget(body)
            .SetSnapping(snapping);
    }
    template <class Body>
    static Tween BodyMoveX(Body* b, float end, float duration, bool snapping = false) {
        return BodyMoveAxis(b, 0, end, duration, snapping);
    }
    template <class Body>
    static Tween BodyMoveY(Body* b, float end, float duration, bool snapping = false) {
        return BodyMoveAxis(b, 1, end, duration, snapping);
    }
    template <class Body>
    static Tween BodyMoveZ(Body* b, float end, float duration, bool snapping = false) {
        return BodyMoveAxis(b, 2, end, duration, snapping);
    }
    /// Jump of the body's position target (see the generic Jump).
    template <class Body>
    requires std::derived_from<Body, Object>
    static Tween BodyJump(Body* body, Vector3 end, float power, int numJumps, float duration,
                          bool snapping = false) {
        if (!body) return {};
        Ref<Body> ref(body);
        return tween_detail::MakeJump(BodyGet(ref), BodySet(ref), end, power, numJumps, duration,
                                      snapping, body);
    }
    template <class Body>
    requires std::derived_from<Body, Object> && requires(Body& b, Quaternion q) {
        { b.Rotation() } -> std::convertible_to<Quaternion>;
        b.MoveRotation(q);
    }
    static Tween BodyRotate(Body* body, Vector3 endEuler, float duration,
                            RotateMode mode = RotateMode::Fast) {
        if (!body) return {};
        Ref<Body> ref(body);
        return Rotate(
            [ref]() -> Quaternion {
                Body* b = ref.Get();
                return b ? static_cast<Quaternion>(b->Rotation()) : Quaternion{};
            },
            [ref](Quaternion q) {
                if (Body* b = ref.Get()) b->MoveRotation(q);
            },
            endEuler, duration, mode, body);
    }

    // --- material colour by property name ---
    template <class M>
    static Tween MaterialColor(M* material, std::string property, Color end, float duration) {
        return MaterialTween(Holder(material), std::move(property), end, duration, false, material);
    }
    template <class M>
    static Tween MaterialColor(std::shared_ptr<M> material, std::string property, Color end,
                               float duration) {
        return MaterialTween(std::move(material), std::move(property), end, duration, false,
                             nullptr);
    }
    /// Only the alpha of the named colour.
    template <class M>
    static Tween MaterialFade(M* material, std::string property, float alpha, float duration) {
        return MaterialTween(Holder(material), std::move(property), Color(0, 0, 0, alpha), duration,
                             true, material);
    }
    template <class M>
    static Tween MaterialFade(std::shared_ptr<M> material, std::string property, float alpha,
                              float duration) {
        return MaterialTween(std::move(material), std::move(property), Color(0, 0, 0, alpha),
                             duration, true, nullptr);
    }

    // --- UI ---
    /// Alpha of a UI group (0..1).
    template <class Group>
    requires std::derived_from<Group, Object>
    static Tween Fade(Group* group, float alpha, float duration) {
        return To(group, &Group::Alpha, &Group::SetAlpha, alpha, duration);
    }
    /// Colour of an image (all four channels).
    template <class Image>
    requires std::derived_from<Image, Object>
    static Tween ImageColor(Image* image, Color end, float duration) {
        return To(image, &Image::GetColor, &Image::SetColor, end, duration);
    }
    /// Alpha of an image's colour alone.
    template <class Image>
    requires std::derived_from<Image, Object>
    static Tween ImageFade(Image* image, float alpha, float duration) {
        if (!image) return {};
        Ref<Image> ref(image);
        return To(
                   [ref]() -> float {
                       Image* i = ref.Get();
                       return i ? static_cast<Color>(i->GetColor()).a : 0.0f;
                   },
                   [ref](float a) {
                       if (Image* i = ref.Get())
                           i->SetColor(static_cast<Color>(i->GetColor()).WithAlpha(a));
                   },
                   alpha, duration)
            .SetTarget(image);
    }
    /// Fill amount of an image (0..1).
    template <class Image>
    requires std::derived_from<Image, Object>
    static Tween FillAmount(Image* image, float end, float duration) {
        return To(image, &Image::FillAmount, &Image::SetFillAmount, end, duration);
    }
    /// Anchored position of a rect transform (canvas units).
    template <class Rect>
    requires std::derived_from<Rect, Object>
    static Tween AnchorPos(Rect* rect, Vector2 end, float duration, bool snapping = false) {
        return To(rect, &Rect::AnchoredPosition, &Rect::SetAnchoredPosition, end, duration)
            .SetSnapping(snapping);
    }

    // --- by target ---
    /// Kills every top-level tween whose target is target; returns how many.
    /// complete: jump each to its end first (OnComplete runs).
    static int Kill(Object* target, bool complete = false);
    /// Kills everything; returns how many.
    static int KillAll(bool complete = false);
    static int Complete(Object* target, bool withCallbacks = false);
    static int Pause(Object* target);
    static int Play(Object* target);
    /// Whether target has a live top-level tween (playingOnly: a playing one).
    static bool IsTweening(Object* target, bool playingOnly = false);

private:
    template <class B>
    static tween_detail::Getter BodyGet(Ref<B> ref) {
        return tween_detail::WrapGetter<Vector3>([ref]() -> Vector3 {
            B* b = ref.Get();
            return b ? static_cast<Vector3>(b->Position()) : Vector3{};
        });
    }
    template <class B>
    static tween_detail::Setter BodySet(Ref<B> ref) {
        return tween_detail::WrapSetter<Vector3>([ref](Vector3 v) {
            if (B* b = ref.Get()) b->MovePosition(v);
        });
    }
    // How an adapter holds a material: a Ref for scene objects.
    template <class M>
    requires std::derived_from<M, Object>
    static Ref<M> Holder(M* m) { return Ref<M>(m); }
    template <class H>
    static auto* Raw(const H& h) {
        if constexpr (requires { h.get(); })
            return h.get();
        else
            return h.Get();
    }
    template <class H>
    static Tween MaterialTween(H holder, std::string property, Color end, float duration,
                               bool alphaOnly, Object* target) {
        auto* m = Raw(holder);
        if (!m) return {};
        if constexpr (requires { m->HasProperty(property); }) {
            if (!m->HasProperty(property)) {
                // Nothing to animate: the tween still runs its time and callbacks.
                holder = H{};
            }
        }
        float e[4] = {end.r, end.g, end.b, end.a};
        auto get = [holder, property]() -> Color {
            auto* mat = Raw(holder);
            return mat ? static_cast<Color>(mat->GetColor(property)) : Color{};
        };
        if (alphaOnly) {
            float a[4] = {end.a, 0, 0, 0};
            return tween_detail::MakeValue(
                tween_detail::ValueKind::Float,
                tween_detail::WrapGetter<float>([get]() { return get().a; }),
                tween_detail::WrapSetter<float>([holder, property](float v) {
                    if (auto* mat = Raw(holder))
                        mat->SetColor(property,
                                      static_cast<Color>(mat->GetColor(property)).WithAlpha(v));
                }),
                a, duration, target);
        }
        return tween_detail::MakeValue(tween_detail::ValueKind::Color,
                                       tween_detail::WrapGetter<Color>(get),
                                       tween_detail::WrapSetter<Color>([holder, property](Color c) {
                                           if (auto* mat = Raw(holder)) mat->SetColor(property, c);
                                       }),
                                       e, duration, target);
    }
};

}  // namespace eng

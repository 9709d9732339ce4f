/*
 * Implements the non-template part of the tween front door: engine set-up and stepping, the
 * transform shortcuts, and the calls that act on tweens by target. Engine calls and by-target
 * calls hand over to Manager, which holds the nodes. Each shortcut wraps a transform property in a
 * getter and a setter that hold a weak Ref, then gives both to a factory in tween_detail together
 * with the end value and the transform as target. The factory returns a handle, so callers chain
 * setters on it before the first update. By-target calls walk Manager's active list and skip
 * nested nodes, because those are driven by their sequence.
 */
#include "engine/tween/Tweens.h"

#include "engine/scene/Transform.h"
#include "engine/tween/detail/TweenNode.h"

namespace eng {

using tween_detail::Access;
using tween_detail::Getter;
using tween_detail::Manager;
using tween_detail::Node;
using tween_detail::Setter;
using tween_detail::WrapGetter;
using tween_detail::WrapSetter;

void Tweens::Init() {
    Manager::EnsureInit();
}

void Tweens::SetCapacity(int tweens, int sequences) {
    Manager::SetCapacity(tweens, sequences);  // the first call makes the pools at this size
}
void Tweens::Reserve(int tweens, int sequences) {
    Manager::Reserve(tweens, sequences);
}
int Tweens::TweenCapacitySetting() {
    return Manager::CapacitySetting(tween_detail::NodeKind::Tweener);
}
int Tweens::SequenceCapacitySetting() {
    return Manager::CapacitySetting(tween_detail::NodeKind::Sequence);
}
int Tweens::TweenCapacity() {
    return Manager::Capacity(tween_detail::NodeKind::Tweener);
}
int Tweens::SequenceCapacity() {
    return Manager::Capacity(tween_detail::NodeKind::Sequence);
}
void Tweens::Reset() {
    Manager::Reset();
}
void Tweens::Update(float dt) {
    // The same step is passed for game and real time, so unscaled tweens advance here too instead
    // of standing still.
    Manager::Update(dt, dt, false);
}
void Tweens::Update(float dt, float unscaledDt) {
    // With the game at half speed and a real frame of 0.02 s, dt is 0.01 and unscaledDt is 0.02: a
    // menu tween set to unscaled then moves twice as far along as a game tween.
    Manager::Update(dt, unscaledDt, false);
}
void Tweens::UpdatePaused(float unscaledDt) {
    // The game step is zero and the last argument marks the frame as paused, so only tweens set to
    // unscaled move on.
    Manager::Update(0, unscaledDt, true);
}
int Tweens::Count(bool playingOnly) {
    return Manager::Count(playingOnly);
}

Sequence Tweens::NewSequence() {
    Node* n = Manager::Create(tween_detail::NodeKind::Sequence);
    // The handle carries only slot and generation, not the node pointer, so it can outlive the
    // node: once the sequence is killed the generation no longer matches and calls on the handle
    // do nothing.
    return Access::Make<Sequence>(n->index, n->generation);
}

Sequence Tweens::DelayedCall(float delay, TweenCallback cb) {
    // The interval must come first, since each append goes to the current end of the timeline.
    // With delay 0.5 the interval fills 0 to 0.5 and the callback lands at 0.5; the other way
    // round it would sit at 0 and fire without waiting.
    return NewSequence().AppendInterval(delay).AppendCallback(std::move(cb));
}

// --- transform ---

namespace {

// Selects the transform property that the helpers below read and write. The vector helpers treat
// any value other than Position and LocalPosition as scale, so rotations must go through GetQ and
// SetQ instead.
enum class Prop { Position, LocalPosition, Rotation, LocalRotation, Scale };

// Builds the read side of a vector tween. The Ref is captured by value and resolved on each call,
// so no raw Transform pointer is kept between updates.
Getter GetV3(Ref<Transform> t, Prop p) {
    return WrapGetter<Vector3>([t, p]() -> Vector3 {
        Transform* x = t.Get();
        // A destroyed transform yields a default vector instead of being dereferenced.
        if (!x) return {};
        switch (p) {
            case Prop::Position:
                return x->Position();
            case Prop::LocalPosition:
                return x->LocalPosition();
            default:
                return x->LocalScale();
        }
    });
}
// Write side matching GetV3. Both must be given the same Prop, or the tween would start from one
// property's value and write it into another.
Setter SetV3(Ref<Transform> t, Prop p) {
    return WrapSetter<Vector3>([t, p](Vector3 v) {
        Transform* x = t.Get();
        if (!x) return;
        switch (p) {
            case Prop::Position:
                x->SetPosition(v);
                break;
            case Prop::LocalPosition:
                x->SetLocalPosition(v);
                break;
            default:
                x->SetLocalScale(v);
                break;
        }
    });
}
// Rotations travel as quaternions in both spaces; local chooses the space and must match the one
// given to SetQ for the same tween.
Getter GetQ(Ref<Transform> t, bool local) {
    return WrapGetter<Quaternion>([t, local]() -> Quaternion {
        Transform* x = t.Get();
        if (!x) return {};
        return local ? x->LocalRotation() : x->Rotation();
    });
}
Setter SetQ(Ref<Transform> t, bool local) {
    return WrapSetter<Quaternion>([t, local](Quaternion q) {
        Transform* x = t.Get();
        if (!x) return;
        if (local)
            x->SetLocalRotation(q);
        else
            x->SetRotation(q);
    });
}

// Common path for tweens of a whole vector. The transform is resolved once here to reject a
// missing one and to serve as the target, which is both the kill-by-target key and the liveness
// guard.
Tween V3Tween(Ref<Transform> t, Prop p, Vector3 end, float duration) {
    Transform* x = t.Get();
    // A missing transform gives an invalid handle and creates no node. Setters chained on it do
    // nothing and its callbacks never run, so a caller must not wait for OnComplete in that case.
    if (!x) return {};
    // End values are passed as four floats whatever the kind; a vector fills three and leaves the
    // last at zero.
    float e[4] = {end.x, end.y, end.z, 0};
    return tween_detail::MakeValue(tween_detail::ValueKind::Vector3, GetV3(t, p), SetV3(t, p), e,
                                   duration, x);
}

// One axis of a vector property; the other axes are read fresh on every update.
Tween AxisTween(Ref<Transform> t, Prop p, int axis, float end, float duration) {
    Transform* x = t.Get();
    if (!x) return {};
    // Captures only the property, not the transform, so the getter and the setter below can each
    // keep their own copy and pass in the pointer they have just resolved.
    auto read = [p](Transform* tr) {
        switch (p) {
            case Prop::Position:
                return tr->Position();
            case Prop::LocalPosition:
                return tr->LocalPosition();
            default:
                return tr->LocalScale();
        }
    };
    // A Float tween has its end value in the first slot, whichever axis is animated; the axis is
    // known only to the getter and setter.
    float e[4] = {end, 0, 0, 0};
    return tween_detail::MakeValue(tween_detail::ValueKind::Float,
                                   WrapGetter<float>([t, axis, read]() -> float {
                                       Transform* tr = t.Get();
                                       return tr ? read(tr)[axis] : 0.0f;
                                   }),
                                   WrapSetter<float>([t, p, axis, read](float v) {
                                       Transform* tr = t.Get();
                                       if (!tr) return;
                                       // Reading the whole vector again lets tweens on different
                                       // axes of one transform run together: a vector remembered
                                       // from the start would undo what the other tween wrote. For
                                       // axis 1 and v = 2, a current value of (3, 5, 7) is written
                                       // back as (3, 2, 7).
                                       Vector3 value = read(tr);
                                       value[axis] = v;
                                       switch (p) {
                                           case Prop::Position:
                                               tr->SetPosition(value);
                                               break;
                                           case Prop::LocalPosition:
                                               tr->SetLocalPosition(value);
                                               break;
                                           default:
                                               tr->SetLocalScale(value);
                                               break;
                                       }
                                   }),
                                   e, duration, x);
}

}  // namespace

Tween Tweens::Move(Ref<Transform> t, Vector3 end, float duration, bool snapping) {
    // Snapping is set on the returned handle; if the transform was missing the handle is invalid
    // and this call does nothing.
    return V3Tween(t, Prop::Position, end, duration).SetSnapping(snapping);
}
Tween Tweens::MoveX(Ref<Transform> t, float end, float duration, bool snapping) {
    return AxisTween(t, Prop::Position, 0, end, duration).SetSnapping(snapping);
}
Tween Tweens::MoveY(Ref<Transform> t, float end, float duration, bool snapping) {
    return AxisTween(t, Prop::Position, 1, end, duration).SetSnapping(snapping);
}
Tween Tweens::MoveZ(Ref<Transform> t, float end, float duration, bool snapping) {
    return AxisTween(t, Prop::Position, 2, end, duration).SetSnapping(snapping);
}
Tween Tweens::LocalMove(Ref<Transform> t, Vector3 end, float duration, bool snapping) {
    return V3Tween(t, Prop::LocalPosition, end, duration).SetSnapping(snapping);
}
Tween Tweens::LocalMoveX(Ref<Transform> t, float end, float duration, bool snapping) {
    return AxisTween(t, Prop::LocalPosition, 0, end, duration).SetSnapping(snapping);
}
Tween Tweens::LocalMoveY(Ref<Transform> t, float end, float duration, bool snapping) {
    return AxisTween(t, Prop::LocalPosition, 1, end, duration).SetSnapping(snapping);
}
Tween Tweens::LocalMoveZ(Ref<Transform> t, float end, float duration, bool snapping) {
    return AxisTween(t, Prop::LocalPosition, 2, end, duration).SetSnapping(snapping);
}

Tween Tweens::Rotate(Ref<Transform> t, Vector3 endEuler, float duration, RotateMode mode) {
    Transform* x = t.Get();
    if (!x) return {};
    // The Euler angles are passed on unconverted because the mode needs them: as a quaternion, (0,
    // 720, 0) equals no rotation at all, and FastBeyond360 could no longer spin twice.
    return tween_detail::MakeRotate(GetQ(t, false), SetQ(t, false), endEuler, duration, mode, x);
}
Tween Tweens::LocalRotate(Ref<Transform> t, Vector3 endEuler, float duration, RotateMode mode) {
    Transform* x = t.Get();
    if (!x) return {};
    return tween_detail::MakeRotate(GetQ(t, true), SetQ(t, true), endEuler, duration, mode, x);
}
// Here the end is already an orientation, so it is tweened as a plain quaternion value and takes
// the shortest way; there is no RotateMode, and full extra turns cannot be expressed.
Tween Tweens::RotateQuaternion(Ref<Transform> t, Quaternion end, float duration) {
    Transform* x = t.Get();
    if (!x) return {};
    // All four slots are used, in the order x, y, z, w.
    float e[4] = {end.x, end.y, end.z, end.w};
    return tween_detail::MakeValue(tween_detail::ValueKind::Quaternion, GetQ(t, false),
                                   SetQ(t, false), e, duration, x);
}
Tween Tweens::LocalRotateQuaternion(Ref<Transform> t, Quaternion end, float duration) {
    Transform* x = t.Get();
    if (!x) return {};
    float e[4] = {end.x, end.y, end.z, end.w};
    return tween_detail::MakeValue(tween_detail::ValueKind::Quaternion, GetQ(t, true),
                                   SetQ(t, true), e, duration, x);
}

Tween Tweens::Scale(Ref<Transform> t, Vector3 end, float duration) {
    return V3Tween(t, Prop::Scale, end, duration);
}
Tween Tweens::Scale(Ref<Transform> t, float end, float duration) {
    // One number becomes the same end for all three axes. Each axis still starts from its own
    // current scale, so an uneven scale becomes even only at the end.
    return V3Tween(t, Prop::Scale, {end, end, end}, duration);
}
Tween Tweens::ScaleX(Ref<Transform> t, float end, float duration) {
    return AxisTween(t, Prop::Scale, 0, end, duration);
}
Tween Tweens::ScaleY(Ref<Transform> t, float end, float duration) {
    return AxisTween(t, Prop::Scale, 1, end, duration);
}
Tween Tweens::ScaleZ(Ref<Transform> t, float end, float duration) {
    return AxisTween(t, Prop::Scale, 2, end, duration);
}

Tween Tweens::Jump(Ref<Transform> t, Vector3 end, float power, int numJumps, float duration,
                   bool snapping) {
    Transform* x = t.Get();
    if (!x) return {};
    // Snapping goes into the factory here rather than through SetSnapping as in the move
    // shortcuts. The end is in the same space as the getter and setter: world here, local in
    // LocalJump.
    return tween_detail::MakeJump(GetV3(t, Prop::Position), SetV3(t, Prop::Position), end, power,
                                  numJumps, duration, snapping, x);
}
Tween Tweens::LocalJump(Ref<Transform> t, Vector3 end, float power, int numJumps, float duration,
                        bool snapping) {
    Transform* x = t.Get();
    if (!x) return {};
    return tween_detail::MakeJump(GetV3(t, Prop::LocalPosition), SetV3(t, Prop::LocalPosition), end,
                                  power, numJumps, duration, snapping, x);
}

Tween Tweens::ShakePosition(Ref<Transform> t, float duration, Vector3 strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut) {
    Transform* x = t.Get();
    if (!x) return {};
    // The shake kind must agree with the value type of the accessors: Vector goes with GetV3 and
    // SetV3, Rotation with GetQ and SetQ. It runs on the local position, so a moving parent still
    // carries the object along while it shakes.
    return tween_detail::MakeShake(tween_detail::ShakeKind::Vector, GetV3(t, Prop::LocalPosition),
                                   SetV3(t, Prop::LocalPosition), duration, strength, vibrato,
                                   randomness, snapping, fadeOut, x);
}
Tween Tweens::ShakePosition(Ref<Transform> t, float duration, float strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut) {
    // Equal strength on all three axes; the vector overload does the null check and the rest.
    return ShakePosition(t, duration, Vector3{strength, strength, strength}, vibrato, randomness,
                         snapping, fadeOut);
}
Tween Tweens::ShakeRotation(Ref<Transform> t, float duration, Vector3 strength, int vibrato,
                            float randomness, bool fadeOut) {
    Transform* x = t.Get();
    if (!x) return {};
    // Strength stays a vector of degrees per axis although the accessors work in quaternions.
    // Snapping is fixed to false, as this shortcut does not offer it.
    return tween_detail::MakeShake(tween_detail::ShakeKind::Rotation, GetQ(t, true), SetQ(t, true),
                                   duration, strength, vibrato, randomness, false, fadeOut, x);
}
Tween Tweens::ShakeRotation(Ref<Transform> t, float duration, float strength, int vibrato,
                            float randomness, bool fadeOut) {
    return ShakeRotation(t, duration, Vector3{strength, strength, strength}, vibrato, randomness,
                         fadeOut);
}
Tween Tweens::ShakeScale(Ref<Transform> t, float duration, Vector3 strength, int vibrato,
                         float randomness, bool fadeOut) {
    Transform* x = t.Get();
    if (!x) return {};
    return tween_detail::MakeShake(tween_detail::ShakeKind::Vector, GetV3(t, Prop::Scale),
                                   SetV3(t, Prop::Scale), duration, strength, vibrato, randomness,
                                   false, fadeOut, x);
}
Tween Tweens::ShakeScale(Ref<Transform> t, float duration, float strength, int vibrato,
                         float randomness, bool fadeOut) {
    return ShakeScale(t, duration, Vector3{strength, strength, strength}, vibrato, randomness,
                      fadeOut);
}

Tween Tweens::PunchPosition(Ref<Transform> t, Vector3 punch, float duration, int vibrato,
                            float elasticity, bool snapping) {
    Transform* x = t.Get();
    if (!x) return {};
    return tween_detail::MakePunch(tween_detail::ShakeKind::Vector, GetV3(t, Prop::LocalPosition),
                                   SetV3(t, Prop::LocalPosition), punch, duration, vibrato,
                                   elasticity, snapping, x);
}
Tween Tweens::PunchRotation(Ref<Transform> t, Vector3 punch, float duration, int vibrato,
                            float elasticity) {
    Transform* x = t.Get();
    if (!x) return {};
    // As with the rotation shake, the punch is given in degrees per axis while the value read and
    // written is the local quaternion.
    return tween_detail::MakePunch(tween_detail::ShakeKind::Rotation, GetQ(t, true), SetQ(t, true),
                                   punch, duration, vibrato, elasticity, false, x);
}
Tween Tweens::PunchScale(Ref<Transform> t, Vector3 punch, float duration, int vibrato,
                         float elasticity) {
    Transform* x = t.Get();
    if (!x) return {};
    return tween_detail::MakePunch(tween_detail::ShakeKind::Vector, GetV3(t, Prop::Scale),
                                   SetV3(t, Prop::Scale), punch, duration, vibrato, elasticity,
                                   false, x);
}

Tween Tweens::Path(Ref<Transform> t, const TweenPath& path, float duration) {
    Transform* x = t.Get();
    if (!x) return {};
    // The position read through the getter becomes the first point of the path at the start, so
    // the waypoints must be in the getter's space: world here, parent space in LocalPath.
    return tween_detail::MakePath(GetV3(t, Prop::Position), SetV3(t, Prop::Position), path,
                                  duration, x);
}
Tween Tweens::LocalPath(Ref<Transform> t, const TweenPath& path, float duration) {
    Transform* x = t.Get();
    if (!x) return {};
    return tween_detail::MakePath(GetV3(t, Prop::LocalPosition), SetV3(t, Prop::LocalPosition),
                                  path, duration, x);
}

// --- by target ---

namespace {
// Calls f on each live top-level node whose target is target (null: every node).
template <class F>
int ForTarget(Object* target, bool all, F&& f) {
    // A null target matches nothing unless all is set; without this check Kill(nullptr) would go
    // on to compare nodes against an empty key.
    if (!target && !all) return 0;
    const Ref<Object> key(target);
    // By index: f may kill tweens or make new ones (appended; not visited). The list is
    // compacted only by the update.
    const std::vector<std::uint64_t>& keys = Manager::Active();
    // The size is taken before the loop, so tweens that f or its callbacks append are left out and
    // the loop ends even if each callback starts a new tween.
    const std::size_t size = keys.size();
    int count = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint64_t k = keys[i];
        // A key packs the slot in the upper 32 bits and the generation in the lower 32: slot 5
        // with generation 3 is 0x0000000500000003. Find gives null for a stale key, so a tween
        // killed by an earlier callback in this same pass is skipped and not counted.
        Node* n = Manager::Find(static_cast<std::uint32_t>(k >> 32), static_cast<std::uint32_t>(k));
        if (!n || n->parent != tween_detail::kNone) continue;
        // hasTarget is tested first so that a tween without a target is never matched through its
        // target field.
        if (!all && !(n->hasTarget && n->target == key)) continue;
        f(*n);
        // Counts nodes handed to f, whether or not f changed them: pausing an already paused tween
        // still counts, and a sequence counts as one however many tweens it holds.
        ++count;
    }
    return count;
}
}  // namespace

int Tweens::Kill(Object* target, bool complete) {
    // With complete set, completion callbacks run inside the walk and may kill or create tweens
    // themselves; ForTarget is built to allow this.
    return ForTarget(target, false, [complete](Node& n) { Manager::Kill(n, complete); });
}
int Tweens::KillAll(bool complete) {
    return ForTarget(nullptr, true, [complete](Node& n) { Manager::Kill(n, complete); });
}
int Tweens::Complete(Object* target, bool withCallbacks) {
    return ForTarget(target, false,
                     [withCallbacks](Node& n) { Manager::Complete(n, withCallbacks); });
}
int Tweens::Pause(Object* target) {
    return ForTarget(target, false, [](Node& n) { Manager::Pause(n); });
}
int Tweens::Play(Object* target) {
    return ForTarget(target, false, [](Node& n) { Manager::Play(n); });
}
bool Tweens::IsTweening(Object* target, bool playingOnly) {
    // Stays false for a null target, since ForTarget then returns without calling the lambda. Once
    // true it remains true, and the walk still visits the remaining nodes.
    bool found = false;
    // The complete test matters when auto-kill is off: a finished tween is then still alive, but
    // must not count as playing.
    ForTarget(target, false,
              [&](Node& n) { found = found || !playingOnly || (n.playing && !n.complete); });
    return found;
}

}  // namespace eng

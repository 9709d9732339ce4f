#pragma once
// Tween and Sequence handles. A handle is a weak id (slot + generation): once its tween
// is killed (or completes and auto-kills) the handle reads invalid and every call on
// it does nothing, so game code can keep handles in fields and kill them freely.
//
//   Tween t = Tweens::Move(transform, target, 0.3f)
//                 .SetEase(Ease::OutBack, 2.0f)
//                 .SetLoops(2, LoopType::Yoyo)
//                 .OnComplete([this] { Landed(); });
//   t.Kill();                    // stops where it is; its callbacks do not run
//
// Ease, delay, loops, relative and From take effect only before the tween starts (its
// first update); callbacks, target, snapping, auto-kill and time scale any time. Delay
// and loops must be set before a tween is nested. A nested tween is driven by its
// sequence only: Kill, Complete, Pause and Play through its own handle do nothing.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SmallFunction.h"
#include "engine/tween/Ease.h"
#include "engine/tween/EaseCurve.h"

namespace eng {

class Object;

enum class LoopType : std::uint8_t {
    Restart,      // jump back to the start and play again
    Yoyo,         // play backwards (mirrored time), then forwards, ...
    Incremental,  // each loop adds (end - start) again; tweens only, a sequence restarts
};

enum class RotateMode : std::uint8_t {
    Fast,           // shortest way, never more than 360 degrees
    FastBeyond360,  // interpolates the Euler angles themselves, so (0, 720, 0) spins twice
    WorldAxisAdd,   // adds the Euler rotation about world axes (always relative)
    LocalAxisAdd,   // adds the Euler rotation about the object's own axes (always relative)
};

enum class PathType : std::uint8_t { Linear, CatmullRom, CubicBezier };

template <>
struct EnumNames<PathType> {
    static constexpr const char* names[] = {"Linear", "CatmullRom", "CubicBezier"};
};
template <>
struct EnumNames<LoopType> {
    static constexpr const char* names[] = {"Restart", "Yoyo", "Incremental"};
};
template <>
struct EnumNames<RotateMode> {
    static constexpr const char* names[] = {"Fast", "FastBeyond360", "WorldAxisAdd",
                                            "LocalAxisAdd"};
};

/// A path for path tweens. The tweened value's current position is added as the first
/// point when the tween starts. CubicBezier waypoints come in triplets per segment:
/// (waypoint, control point leaving the previous point, control point arriving at the
/// waypoint).
struct TweenPath {
    PathType Type = PathType::Linear;
    std::vector<Vector3> Waypoints;  // world units
    int Subdivisions = 10;           // samples per curved segment (at least 1)
    bool Closed = false;             // returns to the first point at the end
};

/// Callbacks take nothing and return nothing; captures up to 48 bytes stay inline.
using TweenCallback = SmallFunction<void(), 48>;

namespace tween_detail {
struct Node;
struct Access;
}  // namespace tween_detail

class Tween;
class Sequence;

/// What tweens and sequences share; the fluent setters return the handle's own type.
template <class Self>
class TweenHandle {
public:
    /// Alive: not killed (a completed tween with auto-kill is killed).
    bool IsValid() const;
    explicit operator bool() const { return IsValid(); }
    bool IsPlaying() const;
    /// Reached its end, all loops included (only observable with auto-kill off).
    bool IsComplete() const;
    /// Inside a sequence.
    bool IsNested() const;
    /// Seconds of one loop, or of all loops when includeLoops (infinite for endless loops).
    float Duration(bool includeLoops = false) const;
    /// Seconds played, delay excluded, loops included.
    float Elapsed() const;
    int CompletedLoops() const;

    // --- set up (before the first update) ---
    Self SetEase(Ease ease) const;
    /// overshoot: back eases; amplitude: elastic; number of flashes: flash eases.
    Self SetEase(Ease ease, float overshoot) const;
    /// Elastic amplitude and period (period 0 = classic), or flash count and decay.
    Self SetEase(Ease ease, float amplitude, float period) const;
    Self SetEase(const EaseCurve& curve) const;
    /// Seconds before the tween starts. On a sequence its start callback fires at once.
    Self SetDelay(float seconds) const;
    /// loops: total plays (-1 endless; endless inside a sequence plays once).
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const;
    /// The end value is an offset from the start value.
    Self SetRelative(bool relative = true) const;
    /// Values are rounded to whole numbers on every update.
    Self SetSnapping(bool snapping = true) const;
    /// Kill-by-target key and liveness guard: once the object is destroyed the tween is
    /// killed before it touches it (no completion callback).
    Self SetTarget(Object* target) const;
    /// Whether the tween is killed when it completes (default true).
    Self SetAutoKill(bool autoKill) const;
    /// Multiplies the game delta for this tween.
    Self SetTimeScale(float scale) const;
    /// Plays on real (unscaled) seconds instead of game seconds, and on while the frame
    /// loop is paused: for the menus shown over a stopped game. A nested tween follows
    /// its sequence.
    Self SetUnscaled(bool unscaled = true) const;
    /// Plays the tween from the given end value back to the current value; the
    /// start value is applied at once. relative: start = current + end.
    Self From(bool relative = false) const;

    // --- callbacks (a second call replaces the first) ---
    Self OnStart(TweenCallback cb) const;         // once, at the first update (after start capture)
    Self OnPlay(TweenCallback cb) const;          // each time it starts playing or resumes
    Self OnPause(TweenCallback cb) const;         // when paused
    Self OnUpdate(TweenCallback cb) const;        // each update, after the value is set
    Self OnStepComplete(TweenCallback cb) const;  // each completed loop
    Self OnComplete(TweenCallback cb) const;      // at the end of the last loop
    Self OnKill(TweenCallback cb) const;          // when killed (auto-kill included)

    // --- control ---
    /// Kills it: the value stays where it is and no callback runs but OnKill. complete:
    /// jump to the end first and fire OnComplete (finite loops only).
    void Kill(bool complete = false) const;
    /// Jumps to the end, fires OnComplete; withCallbacks also fires the callbacks of a
    /// sequence's timeline (and nested tweens) on the way.
    void Complete(bool withCallbacks = false) const;
    void Pause() const;
    void Play() const;
    void TogglePause() const;

    bool operator==(const TweenHandle& o) const {
        return _index == o._index && _generation == o._generation;
    }

protected:
    friend struct tween_detail::Access;
    tween_detail::Node* Live() const;
    tween_detail::Node* Settable() const;  // live, top-level or not yet started
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;  // 0: never a tween
};

namespace tween_detail {
/// Reads and builds handles (engine internals only).
struct Access {
    template <class H>
    static std::uint32_t Index(const H& h) {
        return h._index;
    }
    template <class H>
    static std::uint32_t Generation(const H& h) {
        return h._generation;
    }
    template <class H>
    static H Make(std::uint32_t index, std::uint32_t generation) {
        H h;
        h._index = index;
        h._generation = generation;
        return h;
    }
};
}  // namespace tween_detail

/// A timeline of tweens, intervals and callbacks. Items can be added only before it
/// starts; a tween can be nested once. A sequence's own ease (default linear) shapes
/// its whole timeline on top of each nested tween's ease.
class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;

    /// At the end of the timeline.
    Sequence Append(Tween t) const;
    /// At the start of the last added item (tween, interval or callback).
    Sequence Join(Tween t) const;
    /// At the given time (seconds), which may lie beyond the end.
    Sequence Insert(float atSeconds, Tween t) const;
    /// At 0; everything already there moves later by its duration.
    Sequence Prepend(Tween t) const;
    Sequence AppendInterval(float seconds) const;
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(TweenCallback cb) const;
    Sequence InsertCallback(float atSeconds, TweenCallback cb) const;
    Sequence PrependCallback(TweenCallback cb) const;
};

class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;
    /// A sequence is a tween too (to nest it, or to keep it in a Tween field).
    Tween(const Sequence& s) {
        _index = tween_detail::Access::Index(s);
        _generation = tween_detail::Access::Generation(s);
    }
    /// Reads the handle as a sequence (invalid when it is not one).
    Sequence AsSequence() const;
};

}  // namespace eng

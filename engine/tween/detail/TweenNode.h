#pragma once
// Internal to engine/tween: the pooled record behind every tween and sequence, and the
// manager that owns the pools and advances them. Game code includes Tweens.h only.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/tween/detail/TweenValue.h"

namespace eng::tween_detail {

inline constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

enum class NodeKind : std::uint8_t { Tweener, Sequence };

enum class Motion : std::uint8_t {
    Lerp,          // component-wise (float, int, vectors, colour)
    Slerp,         // quaternion, shortest way
    EulerLerp,     // quaternion driven through Euler angles (beyond 360)
    WorldAxisAdd,  // quaternion: fromEuler(delta * e) * q0
    LocalAxisAdd,  // quaternion: q0 * fromEuler(delta * e)
    Jump,
    Shake,          // vector offsets
    ShakeRotation,  // Euler-degree offsets on a quaternion
    Punch,
    PunchRotation,
    Path,
};

struct SeqItem {
    enum class Type : std::uint8_t { Tween, Callback, Interval };
    Type type = Type::Interval;
    float start = 0;  // timeline seconds where the item begins (a nested tween's delay included)
    float span = 0;   // seconds it covers (a nested tween's loops included)
    std::uint32_t child = kNone;
    std::uint32_t order = 0;  // insertion order, keeps equal starts stable
    TweenCallback callback;
};

struct Node {
    // --- read on every update ---
    std::uint32_t generation = 1;
    std::uint32_t index = 0;
    std::uint32_t parent = kNone;
    NodeKind kind = NodeKind::Tweener;
    Motion motion = Motion::Lerp;
    ValueKind valueKind = ValueKind::Float;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    std::uint8_t comps = 1;  // components of a Lerp value
    bool inUse = false;
    bool killed = false;
    bool playing = false;
    bool started = false;
    bool complete = false;
    bool hasTarget = false;
    bool deadTarget = false;  // nested: target gone, skipped from now on
    bool autoKill = true;
    bool snapping = false;
    bool relative = false;
    bool startCaptured = false;  // From() set the start already
    bool useCurve = false;
    bool endIsEuler = false;      // Slerp end given as Euler degrees (rotate shortcuts)
    bool inclusiveStart = false;  // sequence: callbacks at the current position still due
    int loops = 1;
    int curLoop = 0;
    float duration = 0;
    float delay = 0;
    float delayElapsed = 0;
    float elapsed = 0;  // seconds into all loops, delay excluded
    float timeScale = 1;
    bool unscaled = false;  // plays on real seconds, also while the frame loop is paused
    float overshoot = Eases::DefaultOvershoot;
    float period = 0;
    float seqPos = 0;  // sequence: timeline position last applied
    std::int64_t bornFrame = 0;
    std::uint64_t bornUpdate = 0;
    Ref<Object> target;
    float start[4] = {};
    float change[4] = {};
    Setter setter;
    TweenCallback onUpdate, onStepComplete, onComplete;

    // --- set up and special motions ---
    float end[4] = {};
    Getter getter;
    EaseCurve curve;
    float power = 0;  // jump height
    int jumps = 1;
    PathType pathType = PathType::Linear;
    bool closed = false;
    int subdivisions = 10;
    std::vector<Vector3> points;  // shake/punch offsets, or path waypoints
    std::vector<Vector3> poly;    // path polyline
    std::vector<float> lengths;   // cumulative polyline lengths

    // --- sequence ---
    std::vector<SeqItem> items;
    float lastPlacement = 0;  // where the last added item was placed (Join target)
    std::uint32_t nextOrder = 0;

    TweenCallback onStart, onPlay, onPause, onKill;

    bool IsSequence() const { return kind == NodeKind::Sequence; }
    /// Loops as played: endless loops play once inside a sequence; a zero-length
    /// tween cannot loop.
    int EffectiveLoops() const {
        if (duration <= 0) return 1;
        if (loops < 0) return parent != kNone ? 1 : -1;
        return loops < 1 ? 1 : loops;
    }
    /// Seconds of all loops (infinity for endless).
    float FullDuration() const {
        const int l = EffectiveLoops();
        return l < 0 ? std::numeric_limits<float>::infinity() : duration * static_cast<float>(l);
    }
};

/// Pools, the playing list and the update. Everything here runs on the main thread.
class Manager {
public:
    static Node* Create(NodeKind kind);
    /// The live node of a handle, or null.
    static Node* Find(std::uint32_t index, std::uint32_t generation);
    static Node& At(std::uint32_t index);

    /// frozen: only the unscaled nodes play (a paused frame loop).
    static void Update(float dt, float unscaledDt, bool frozen);
    /// Kills a node: OnKill fires (unless silent) and the handle goes invalid.
    static void Kill(Node& n, bool complete, bool silent = false);
    static void Complete(Node& n, bool withCallbacks);
    static void Pause(Node& n);
    static void Play(Node& n);

    // Sequence building.
    static void Nest(Node& seq, Node& child, float placement, bool shiftOthers);
    static void AddCallback(Node& seq, float at, TweenCallback cb);
    static void AddInterval(Node& seq, float at, float seconds);
    static void ShiftItems(Node& seq, float seconds);

    static void Fire(const TweenCallback& cb);
    static bool Silent();

    static void SetCapacity(int tweens, int sequences);
    static void Reserve(int tweens, int sequences);
    /// The capacity last set (the pools are made at it on first use).
    static int CapacitySetting(NodeKind kind);
    static void Reset();
    static void EnsureInit();
    /// Subscribes the update to the frame loop again (after its events were cleared).
    static int Count(bool playingOnly);
    static int Capacity(NodeKind kind);
    static std::vector<std::uint64_t>& Active();
};

}  // namespace eng::tween_detail

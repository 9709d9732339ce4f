#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/detail/TweenMotion.h"
#include "engine/tween/detail/TweenNode.h"

namespace eng::tween_detail {
namespace {

constexpr std::uint32_t kChunk = 64;
constexpr int kDefaultTweens = 200;
constexpr int kDefaultSequences = 50;

struct State {
    std::vector<std::unique_ptr<Node[]>> chunks;
    std::uint32_t nodeCount = 0;
    std::vector<std::uint32_t> freeTweeners, freeSequences;
    std::vector<std::uint32_t> pendingFree;
    std::vector<std::uint64_t> active;  // (index << 32) | generation, in creation order
    int created[2] = {0, 0};            // nodes made per kind
    int capacity[2] = {kDefaultTweens, kDefaultSequences};
    int busy = 0;
    int silent = 0;
    std::uint64_t updates = 0;
    bool updating = false;
    bool stale = false;  // some entry of `active` is dead or nested: compact after the update
};

// Never destroyed, like the scene: tweens alive at exit must not run their captures'
// destructors against services already gone. Constant-initialised, so no guard check.
// The web toolchain's libc++ has no constexpr std::vector: there the storage is made by
// an ordinary static initialiser (no tween is made before main).
#if defined(__EMSCRIPTEN__)
#define HOPLANE_STORAGE_CONSTEXPR
#define HOPLANE_STORAGE_CONSTINIT
#else
#define HOPLANE_STORAGE_CONSTEXPR constexpr
#define HOPLANE_STORAGE_CONSTINIT constinit
#endif
union StateStorage {
    HOPLANE_STORAGE_CONSTEXPR StateStorage() : state() {}
    ~StateStorage() {}
    State state;
};
HOPLANE_STORAGE_CONSTINIT StateStorage g_storage;

State& S() {
    return g_storage.state;
}

std::uint64_t KeyOf(const Node& n) {
    return (static_cast<std::uint64_t>(n.index) << 32) | n.generation;
}

void Recycle(Node& n) {
    // Keep the vectors' storage: warm pools build tweens without touching the heap.
    auto points = std::move(n.points);
    auto poly = std::move(n.poly);
    auto lengths = std::move(n.lengths);
    auto items = std::move(n.items);
    points.clear();
    poly.clear();
    lengths.clear();
    items.clear();
    const std::uint32_t generation = n.generation, index = n.index;
    const NodeKind kind = n.kind;
    n = Node{};
    n.generation = generation;
    n.index = index;
    n.kind = kind;
    n.points = std::move(points);
    n.poly = std::move(poly);
    n.lengths = std::move(lengths);
    n.items = std::move(items);
}

void PushFree(Node& n) {
    (n.kind == NodeKind::Sequence ? S().freeSequences : S().freeTweeners).push_back(n.index);
}

void FlushPending() {
    State& s = S();
    // Recycling may destroy callbacks whose captures kill other tweens (destructors of
    // captured handles do nothing, but stay safe): take the list first.
    while (!s.pendingFree.empty()) {
        const std::uint32_t i = s.pendingFree.back();
        s.pendingFree.pop_back();
        Node& n = Manager::At(i);
        Recycle(n);
        PushFree(n);
    }
}

// Nothing is recycled while any tween code is on the stack: callbacks may kill the
// very tween that is running them.
struct Busy {
    Busy() { ++S().busy; }
    ~Busy() {
        if (--S().busy == 0) FlushPending();
    }
};

void Release(Node& n) {
    n.inUse = false;
    S().pendingFree.push_back(n.index);
    if (S().busy == 0) FlushPending();
}

void BumpGeneration(Node& n) {
    if (++n.generation == 0) n.generation = 1;
}

constexpr std::size_t kPathRoom = 64;  // polyline points

void Grow(NodeKind kind, int count) {
    State& s = S();
    std::vector<std::uint32_t>& list =
        kind == NodeKind::Sequence ? s.freeSequences : s.freeTweeners;
    while (count > 0) {
        auto chunk = std::make_unique<Node[]>(kChunk);
        const std::uint32_t base = s.nodeCount;
        for (std::uint32_t i = 0; i < kChunk; ++i) {
            chunk[i].index = base + i;
            chunk[i].kind = kind;
            if (kind == NodeKind::Sequence) chunk[i].items.reserve(8);
            // Room for a usual shake or punch (ReserveWaypoints), so one starts on any node
            // without touching the heap.
            if (kind == NodeKind::Tweener) chunk[i].points.reserve(16);
            // And for a usual path's polyline (a few waypoints, subdivided), so obstacles
            // starting their paths mid-race allocate nothing.
            if (kind == NodeKind::Tweener) {
                chunk[i].poly.reserve(kPathRoom);
                chunk[i].lengths.reserve(kPathRoom);
            }
        }
        s.chunks.push_back(std::move(chunk));
        s.nodeCount += kChunk;
        // Lowest index handed out first.
        list.reserve(list.size() + kChunk);
        for (std::uint32_t i = kChunk; i-- > 0;) list.push_back(base + i);
        s.created[static_cast<int>(kind)] += static_cast<int>(kChunk);
        count -= static_cast<int>(kChunk);
    }
    const std::size_t total = static_cast<std::size_t>(s.nodeCount);
    s.active.reserve(total);
    s.pendingFree.reserve(total);
}

float EaseOf(const Node& n, float u) {
    if (n.useCurve) return n.curve.EvaluateNormalized(u);
    return Eases::Evaluate(n.ease, u, n.overshoot, n.period);
}

bool TargetGone(const Node& n) {
    return n.hasTarget && n.target.Get() == nullptr;
}

void Advance(Node& n, float t);
void Rewind(Node& n);
void RewindTimeline(Node& seq);

void SortItems(Node& seq) {
    std::sort(seq.items.begin(), seq.items.end(), [](const SeqItem& a, const SeqItem& b) {
        return a.start != b.start ? a.start < b.start : a.order < b.order;
    });
}

void Startup(Node& n) {
    n.started = true;
    if (n.IsSequence()) {
        SortItems(n);
        n.seqPos = 0;
        n.inclusiveStart = true;
    } else if (!n.startCaptured) {
        if (TargetGone(n)) return;
        CaptureStart(n);
    }
    Manager::Fire(n.onStart);
    if (n.killed) return;
    Manager::Fire(n.onPlay);
}

// Moves a sequence's playhead from `from` to `to` (timeline seconds), driving nested
// tweens and firing the callbacks it passes. Forward walks items by start time,
// backward walks them in reverse, so overlapping tweens on one value end up right.
void ProcessTimeline(Node& seq, float from, float to) {
    const bool inclusive = seq.inclusiveStart;
    seq.inclusiveStart = false;
    std::vector<SeqItem>& items = seq.items;
    if (to >= from) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            SeqItem& it = items[i];
            if (it.start > to) break;
            if (it.type == SeqItem::Type::Callback) {
                if (it.start > from || (inclusive && it.start == from)) {
                    Manager::Fire(it.callback);
                    if (seq.killed) return;
                }
                continue;
            }
            if (it.type != SeqItem::Type::Tween) continue;
            Node& child = Manager::At(it.child);
            if (child.killed || child.deadTarget) continue;
            if (TargetGone(child)) {
                child.deadTarget = true;  // skipped from now on; the sequence goes on
                continue;
            }
            const float local = std::min(to - it.start, it.span);
            if (child.started && local == child.elapsed && (child.complete || local < it.span))
                continue;
            Advance(child, local);
            if (seq.killed) return;
        }
    } else {
        for (std::size_t i = items.size(); i-- > 0;) {
            SeqItem& it = items[i];
            if (it.start > from) continue;
            if (it.type == SeqItem::Type::Callback) {
                if (it.start < from && it.start >= to) {
                    Manager::Fire(it.callback);
                    if (seq.killed) return;
                }
                continue;
            }
            if (it.type != SeqItem::Type::Tween) continue;
            Node& child = Manager::At(it.child);
            if (!child.started || child.killed || child.deadTarget) continue;
            if (TargetGone(child)) {
                child.deadTarget = true;
                continue;
            }
            const float local = std::clamp(to - it.start, 0.0f, it.span);
            if (local == child.elapsed) continue;
            Advance(child, local);
            if (seq.killed) return;
        }
    }
}

// Shows loop `loop` at `pos` seconds into it.
void ApplyAt(Node& n, int loop, float pos) {
    const float d = n.duration;
    float u = d > 0 ? pos / d : 1.0f;
    if (n.loopType == LoopType::Yoyo && (loop & 1)) u = 1.0f - u;
    if (n.IsSequence()) {
        const float tp = d > 0 ? d * EaseOf(n, u) : 0.0f;
        ProcessTimeline(n, n.seqPos, tp);
        n.seqPos = tp;
    } else {
        if (TargetGone(n)) return;
        ApplyValue(n, EaseOf(n, u));
    }
}

void Increment(Node& n, int direction) {
    if (n.IsSequence() || n.loopType != LoopType::Incremental) return;
    AddLoopIncrement(n, direction);
}

// Shows the node at t seconds into all its loops (delay excluded) and fires what it
// passes: loop ends, completion, update.
void Advance(Node& n, float t) {
    if (!n.started) {
        Startup(n);
        if (n.killed) return;
    }
    const float d = n.duration;
    const int loops = n.EffectiveLoops();
    int loop = 0;
    float pos = d;
    if (d > 0 && n.curLoop == 0 && t < d) {
        pos = t < 0 ? 0.0f : t;  // the common case: inside the first loop
    } else if (d > 0) {
        const double q = std::floor(static_cast<double>(t) / static_cast<double>(d));
        loop = q > 1e9 ? 1000000000 : static_cast<int>(q);
        pos = t - static_cast<float>(loop) * d;
        if (loop > 0 && pos <= 0) {  // a loop boundary shows the end of the loop before
            --loop;
            pos = d;
        }
        if (loops > 0 && loop >= loops) {
            loop = loops - 1;
            pos = d;
        }
        if (loop < 0) {
            loop = 0;
            pos = 0;
        }
    }
    if (loops < 0 && loop - n.curLoop > 64) {
        // A tiny endless loop against a long frame: skip whole loop pairs (keeping the
        // yoyo direction) instead of playing each one.
        const int skip = (loop - n.curLoop - 2) / 2 * 2;
        if (!n.IsSequence() && n.loopType == LoopType::Incremental) AddLoopIncrement(n, skip);
        n.curLoop += skip;
    }
    while (n.curLoop < loop) {
        ApplyAt(n, n.curLoop, d);
        if (n.killed) return;
        Manager::Fire(n.onStepComplete);
        if (n.killed) return;
        ++n.curLoop;
        Increment(n, +1);
        if (n.IsSequence() && n.loopType != LoopType::Yoyo) {
            ++S().silent;
            RewindTimeline(n);  // restart: back to the start values, callbacks at 0 due again
            --S().silent;
        }
    }
    while (n.curLoop > loop) {  // played backwards by a parent
        ApplyAt(n, n.curLoop, 0);
        if (n.killed) return;
        Increment(n, -1);
        --n.curLoop;
        if (n.IsSequence() && n.loopType != LoopType::Yoyo) {
            ++S().silent;
            ProcessTimeline(n, n.seqPos, d);
            n.seqPos = d;
            --S().silent;
        }
    }
    ApplyAt(n, loop, pos);
    if (n.killed) return;
    n.elapsed = t;
    Manager::Fire(n.onUpdate);
    if (n.killed) return;
    const bool reached = loops > 0 && (d <= 0 || t >= n.FullDuration());
    if (reached && !n.complete) {
        n.complete = true;
        Manager::Fire(n.onStepComplete);
        if (n.killed) return;
        Manager::Fire(n.onComplete);
    } else if (!reached) {
        n.complete = false;
    }
}

// A sequence's children back to their start values, latest first, so the earliest
// tween on a shared value has the last word. Silent by the caller.
void RewindTimeline(Node& seq) {
    for (std::size_t i = seq.items.size(); i-- > 0;) {
        SeqItem& it = seq.items[i];
        if (it.type != SeqItem::Type::Tween) continue;
        Node& child = Manager::At(it.child);
        if (child.killed || child.deadTarget) continue;
        Rewind(child);
    }
    seq.seqPos = 0;
    seq.inclusiveStart = true;
}

// Back to the very start (loop 0, time 0), start values shown. Silent by the caller.
void Rewind(Node& n) {
    if (!n.started) return;
    if (n.IsSequence()) {
        RewindTimeline(n);
    } else {
        if (n.loopType == LoopType::Incremental && n.curLoop > 0) AddLoopIncrement(n, -n.curLoop);
        if (!TargetGone(n)) ApplyValue(n, EaseOf(n, 0.0f));
    }
    n.curLoop = 0;
    n.elapsed = 0;
    n.complete = false;
}

void KillTree(Node& n) {
    for (SeqItem& it : n.items) {
        if (it.type != SeqItem::Type::Tween) continue;
        Node& child = Manager::At(it.child);
        if (!child.inUse || child.killed) continue;
        child.killed = true;
        child.playing = false;
        BumpGeneration(child);
        KillTree(child);
        Release(child);
    }
}

// Jumps to the end (or to the end of the current loop when endless). Returns whether
// the tween completed.
bool JumpToEnd(Node& n, bool withCallbacks) {
    const bool wasComplete = n.complete;
    if (!withCallbacks) ++S().silent;
    if (!n.started) Startup(n);
    n.delayElapsed = n.delay;
    if (!n.killed) {
        const int loops = n.EffectiveLoops();
        const float t =
            loops < 0 ? n.duration * static_cast<float>(n.curLoop + 1) : n.FullDuration();
        Advance(n, t);
    }
    if (!withCallbacks) --S().silent;
    if (n.killed) return false;
    if (n.complete && !wasComplete && !withCallbacks) {
        Manager::Fire(n.onStepComplete);
        if (!n.killed) Manager::Fire(n.onComplete);
    }
    return n.complete;
}

}  // namespace

Node& Manager::At(std::uint32_t index) {
    return S().chunks[index / kChunk][index % kChunk];
}

Node* Manager::Find(std::uint32_t index, std::uint32_t generation) {
    if (generation == 0 || index >= S().nodeCount) return nullptr;
    Node& n = At(index);
    return n.inUse && !n.killed && n.generation == generation ? &n : nullptr;
}

void Manager::EnsureInit() {
    State& s = S();
    if (s.nodeCount == 0) SetCapacity(s.capacity[0], s.capacity[1]);
}

void Manager::SetCapacity(int tweens, int sequences) {
    State& s = S();
    sequences = std::max(0, sequences);
    tweens = std::max(tweens, sequences);  // as many tweens as sequences at least
    s.capacity[0] = tweens;
    s.capacity[1] = sequences;
    if (s.created[0] < tweens) Grow(NodeKind::Tweener, tweens - s.created[0]);
    if (s.created[1] < sequences) Grow(NodeKind::Sequence, sequences - s.created[1]);
}

void Manager::Reserve(int tweens, int sequences) {
    EnsureInit();
    State& s = S();
    if (s.created[0] < tweens) Grow(NodeKind::Tweener, tweens - s.created[0]);
    if (s.created[1] < sequences) Grow(NodeKind::Sequence, sequences - s.created[1]);
}

int Manager::CapacitySetting(NodeKind kind) {
    return S().capacity[static_cast<int>(kind)];
}

int Manager::Capacity(NodeKind kind) {
    return S().created[static_cast<int>(kind)];
}

Node* Manager::Create(NodeKind kind) {
    EnsureInit();
    State& s = S();
    std::vector<std::uint32_t>& list =
        kind == NodeKind::Sequence ? s.freeSequences : s.freeTweeners;
    if (list.empty()) {
        Grow(kind, static_cast<int>(kChunk));
        Log::Warning(
            std::string("Tweens: more ") + (kind == NodeKind::Sequence ? "sequences" : "tweens") +
            " than the capacity, grown to " + std::to_string(s.created[static_cast<int>(kind)]));
    }
    const std::uint32_t index = list.back();
    list.pop_back();
    Node& n = At(index);
    n.inUse = true;
    n.playing = true;
    n.bornFrame = Time::FrameCount();
    n.bornUpdate = s.updates;
    n.ease = kind == NodeKind::Sequence ? Ease::Linear : Ease::OutQuad;
    s.active.push_back(KeyOf(n));
    return &n;
}

void Manager::Fire(const TweenCallback& cb) {
    if (!cb || S().silent > 0) return;
    Busy busy;
    cb();
}

bool Manager::Silent() {
    return S().silent > 0;
}

void Manager::Update(float dt, float unscaledDt, bool frozen) {
    State& s = S();
    if (s.updating) return;  // called again from a tween callback: once per frame is enough
    s.updating = true;
    struct Done {
        ~Done() { S().updating = false; }
    } done;
    Busy busy;
    const std::int64_t frame = Time::FrameCount();
    const std::size_t count = s.active.size();  // tweens made during the update wait
    for (std::size_t i = 0; i < count && i < s.active.size(); ++i) {  // a callback may Reset()
        const std::uint64_t key = s.active[i];
        Node& n = At(static_cast<std::uint32_t>(key >> 32));
        if (n.generation != static_cast<std::uint32_t>(key) || !n.inUse || n.killed ||
            n.parent != kNone)
            continue;
        if (TargetGone(n)) {  // paused ones too: nothing may keep a dead target
            Kill(n, false);
            continue;
        }
        if (!n.playing || (frozen && !n.unscaled)) continue;
        if (n.bornFrame == frame && n.bornUpdate == s.updates) continue;  // made this frame
        float step = (n.unscaled ? unscaledDt : dt) * n.timeScale;
        if (n.delayElapsed < n.delay) {
            if (n.IsSequence() && !n.started) {
                Startup(n);  // a sequence's start callback does not wait for its delay
                if (n.killed) continue;
            }
            n.delayElapsed += step;
            if (n.delayElapsed < n.delay) continue;
            step = n.delayElapsed - n.delay;
            n.delayElapsed = n.delay;
        }
        const float t = std::min(n.elapsed + step, n.FullDuration());
        Advance(n, t);
        if (n.killed) continue;
        if (n.loops < 0 && n.curLoop >= 1024) {
            // Endless loops: keep the clock small so float time stays precise.
            n.curLoop -= 1024;
            n.elapsed -= 1024.0f * n.duration;
        }
        if (n.complete) {
            n.playing = false;
            if (n.autoKill) Kill(n, false);
        }
    }
    ++s.updates;
    if (!s.stale) return;
    s.stale = false;
    // Drop finished, killed and nested entries, keeping creation order.
    std::size_t w = 0;
    for (std::size_t r = 0; r < s.active.size(); ++r) {
        const std::uint64_t key = s.active[r];
        const Node& n = At(static_cast<std::uint32_t>(key >> 32));
        if (n.generation == static_cast<std::uint32_t>(key) && n.inUse && !n.killed &&
            n.parent == kNone)
            s.active[w++] = key;
    }
    s.active.resize(w);
}

void Manager::Kill(Node& n, bool complete, bool silent) {
    if (!n.inUse || n.killed) return;
    Busy busy;
    if (complete && !TargetGone(n)) JumpToEnd(n, false);
    if (n.killed) return;  // a completion callback killed it already
    n.killed = true;
    n.playing = false;
    BumpGeneration(n);
    S().stale = true;
    if (!silent) Fire(n.onKill);
    KillTree(n);
    Release(n);
}

void Manager::Complete(Node& n, bool withCallbacks) {
    if (!n.inUse || n.killed) return;
    Busy busy;
    if (TargetGone(n)) {
        Kill(n, false);
        return;
    }
    const bool done = JumpToEnd(n, withCallbacks);
    if (n.killed) return;
    if (done) {
        n.playing = false;
        if (n.autoKill) Kill(n, false);
    }
}

void Manager::Pause(Node& n) {
    if (!n.playing) return;
    n.playing = false;
    Busy busy;
    Fire(n.onPause);
}

void Manager::Play(Node& n) {
    if (n.playing || n.complete) return;
    n.playing = true;
    Busy busy;
    if (n.started) Fire(n.onPlay);
}

void Manager::Nest(Node& seq, Node& child, float placement, bool shiftOthers) {
    if (seq.started || seq.killed || child.killed || child.started || child.parent != kNone ||
        &seq == &child)
        return;
    for (std::uint32_t p = seq.parent; p != kNone; p = At(p).parent)
        if (p == child.index) return;  // would nest a sequence inside itself
    child.parent = seq.index;
    child.playing = true;
    S().stale = true;
    const float span = child.FullDuration();
    const float lead = std::max(0.0f, child.delay);
    if (shiftOthers) {
        ShiftItems(seq, lead + span);
        placement = 0;
    }
    SeqItem item;
    item.type = SeqItem::Type::Tween;
    item.start = placement + lead;
    item.span = span;
    item.child = child.index;
    item.order = seq.nextOrder++;
    seq.items.push_back(std::move(item));
    seq.lastPlacement = placement;
    seq.duration = std::max(seq.duration, placement + lead + span);
}

void Manager::AddCallback(Node& seq, float at, TweenCallback cb) {
    if (seq.started || seq.killed) return;
    SeqItem item;
    item.type = SeqItem::Type::Callback;
    item.start = std::max(0.0f, at);
    item.order = seq.nextOrder++;
    item.callback = std::move(cb);
    seq.items.push_back(std::move(item));
    seq.lastPlacement = std::max(0.0f, at);
    seq.duration = std::max(seq.duration, std::max(0.0f, at));
}

void Manager::AddInterval(Node& seq, float at, float seconds) {
    if (seq.started || seq.killed) return;
    seconds = std::max(0.0f, seconds);
    SeqItem item;
    item.type = SeqItem::Type::Interval;
    item.start = at;
    item.span = seconds;
    item.order = seq.nextOrder++;
    seq.items.push_back(std::move(item));
    seq.lastPlacement = at;
    seq.duration = std::max(seq.duration, at + seconds);
}

void Manager::ShiftItems(Node& seq, float seconds) {
    if (seq.started || seq.killed) return;
    for (SeqItem& it : seq.items) it.start += seconds;
    seq.duration += seconds;
    seq.lastPlacement += seconds;
}

void Manager::Reset() {
    State& s = S();
    ++s.busy;
    for (std::uint32_t i = 0; i < s.nodeCount; ++i) {
        Node& n = At(i);
        if (!n.inUse) continue;
        n.inUse = false;
        n.killed = true;
        BumpGeneration(n);
        s.pendingFree.push_back(i);
    }
    s.active.clear();
    s.silent = 0;
    s.updates = 0;
    s.capacity[0] = kDefaultTweens;  // the pools made stay; the setting starts over
    s.capacity[1] = kDefaultSequences;
    --s.busy;
    if (s.busy == 0) FlushPending();
}

int Manager::Count(bool playingOnly) {
    int c = 0;
    for (std::uint64_t key : S().active) {
        const Node& n = At(static_cast<std::uint32_t>(key >> 32));
        if (n.generation != static_cast<std::uint32_t>(key) || !n.inUse || n.killed ||
            n.parent != kNone)
            continue;
        if (!playingOnly || n.playing) ++c;
    }
    return c;
}

std::vector<std::uint64_t>& Manager::Active() {
    return S().active;
}

}  // namespace eng::tween_detail

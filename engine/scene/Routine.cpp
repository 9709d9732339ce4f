#include "engine/scene/Routine.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace eng {

namespace {
// Freed routine frames by 64-byte size class up to 2 KiB, each list kept short.
// AddressSanitizer builds keep none, so a use after free of a frame is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kKeptPerClass = 0;
#else
constexpr std::size_t kKeptPerClass = 64;
#endif
constexpr std::size_t kFrameClass = 64, kFrameClasses = 32;
struct FreeFrame {
    FreeFrame* next;
};
// A list keeps at most this many: beyond kKeptPerClass, the most ReserveFrames asked for
// (bounded, so a bad count cannot hold the heap).
constexpr std::size_t kMostKept = 4096;
thread_local FreeFrame* tFreeFrames[kFrameClasses] = {};
thread_local std::size_t tFreeCount[kFrameClasses] = {};
thread_local std::size_t tKept[kFrameClasses] = {};
std::size_t KeptIn(std::size_t c) {
    return std::max(kKeptPerClass, tKept[c - 1]);
}
std::size_t FrameClass(std::size_t bytes) {
    return (bytes + kFrameClass - 1) / kFrameClass;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t bytes) {
    const std::size_t c = FrameClass(bytes);
    if (c == 0 || c > kFrameClasses) return ::operator new(bytes);
    if (FreeFrame* f = tFreeFrames[c - 1]) {
        tFreeFrames[c - 1] = f->next;
        --tFreeCount[c - 1];
        return f;
    }
    // Allocates the full class size, because the block may be reused for any frame of its class: a
    // 70-byte frame gets 128 bytes and can come back as a 120-byte one.
    return ::operator new(c* kFrameClass);
}

void Routine::promise_type::operator delete(void* frame, std::size_t bytes) noexcept {
    const std::size_t c = FrameClass(bytes);
    if (c == 0 || c > kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    if (tFreeCount[c - 1] >= KeptIn(c)) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = tFreeFrames[c - 1];
    tFreeFrames[c - 1] = f;
    ++tFreeCount[c - 1];
}

void Routines::ReserveFrames(std::size_t maxBytes, int count) {
    const std::size_t classes = std::min(FrameClass(maxBytes), kFrameClasses);
    if constexpr (kKeptPerClass == 0) return;  // sanitizer builds keep no freed frame
    const std::size_t want = std::min(static_cast<std::size_t>(std::max(count, 0)), kMostKept);
    for (std::size_t c = 1; c <= classes; ++c) {
        tKept[c - 1] = std::max(tKept[c - 1], want);
        while (tFreeCount[c - 1] < want) {
            auto* f = static_cast<FreeFrame*>(::operator new(c* kFrameClass));
            f->next = tFreeFrames[c - 1];
            tFreeFrames[c - 1] = f;
            ++tFreeCount[c - 1];
        }
    }
}

// Rethrows the current exception to learn its type for the log, then swallows it so it does not
// reach the frame loop. The coroutine goes on to its final suspend point, so Step sees done() and
// frees the entry as for a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine stopped on an exception: ") + e.what());
    } catch (...) {
        Log::Error("A routine stopped on an unknown exception");
    }
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = WaitKind::Seconds;
    // The wait counts from this frame's time, i.e. from the end of this frame.
    resumeAt = Time::FrameTimeExact() + static_cast<double>(w.seconds);
    yieldFrame = Time::FrameCount();
    return {};
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::NextFrame;
    yieldFrame = Time::FrameCount();
    return {};
}
std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    wait = WaitKind::EndOfFrame;
    yieldFrame = Time::FrameCount();
    return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (_h) _h.destroy();
        _h = o._h;
        o._h = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_h) _h.destroy();
}

// Each owner counts its live routines, so stopping those of a component that has none
// (most of a level being torn down) does not walk the routine table.
struct RoutineOwnerCount {
    static void Add(Component* c) { ++c->_routines; }
    static void Drop(Component* c) {
        if (c->_routines > 0) --c->_routines;
    }
    static bool Any(const Component* c) { return c->_routines > 0; }
};

namespace {

struct Entry {
    Routine::Handle h;
    Ref<Component> owner;
    // Tells an ownerless routine from one whose owner has died, since owner reads as null in both
    // cases.
    bool hasOwner = false;
    // Starts at 1 because generation 0 marks an empty handle.
    std::uint32_t generation = 1;
    bool live = false;
    bool running = false;
    bool stopRequested = false;
};

struct Scheduler {
    Scheduler() {
        // Room for a race's routines up front: starting one mid-race does not grow these.
        constexpr std::size_t kRoom = 256;
        entries.reserve(kRoom);
        free.reserve(kRoom);
        frameQueue.reserve(kRoom);
        endQueue.reserve(kRoom);
        scratch.reserve(kRoom);
    }
    std::vector<Entry> entries{1};  // slot 0 unused
    std::vector<std::uint32_t> free;
    std::vector<RoutineHandle> frameQueue, endQueue, scratch;
    int running = 0;
};

Scheduler& S() {
    static Scheduler* s = new Scheduler;  // never destroyed, like the scene
    return *s;
}

Entry* Find(RoutineHandle h) {
    Scheduler& s = S();
    if (h.generation == 0 || h.index >= s.entries.size()) return nullptr;
    Entry& e = s.entries[h.index];
    return e.live && e.generation == h.generation ? &e : nullptr;
}

void Free(std::uint32_t index) {
    Scheduler& s = S();
    Entry& e = s.entries[index];
    if (e.h) e.h.destroy();
    e.h = {};
    if (Component* owner = e.owner.Get()) RoutineOwnerCount::Drop(owner);
    e.owner.Reset();
    e.live = false;
    e.stopRequested = false;
    // Makes handles to the old routine stale before the slot is reused; a wrap to 0 is skipped.
    // Ids still waiting in a queue are not searched for: Drain drops them when Find fails.
    if (++e.generation == 0) e.generation = 1;
    s.free.push_back(index);
    --s.running;
}

// Runs one segment of a routine, then files it under its next wait or ends it.
void Step(RoutineHandle id) {
    Entry* e = Find(id);
    if (!e) return;
    e->running = true;
    e->h.promise().wait = WaitKind::None;
    e->h.resume();
    e = &S().entries[id.index];  // the table may have grown during the segment
    e->running = false;
    // A stop asked for during the segment is carried out here, once the coroutine is suspended and
    // its frame can be destroyed.
    if (e->stopRequested || e->h.done()) {
        Free(id.index);
        return;
    }
    switch (e->h.promise().wait) {
        case WaitKind::EndOfFrame:
            S().endQueue.push_back(id);
            break;
        case WaitKind::Seconds:
        case WaitKind::NextFrame:
            S().frameQueue.push_back(id);
            break;
        case WaitKind::None:
            Free(id.index);
            break;  // awaited something we cannot resume
    }
}

bool OwnerGone(const Entry& e) {
    return e.hasOwner && !e.owner;
}

}  // namespace

RoutineHandle Routines::Start(Routine routine, Component* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner && !owner->GetGameObject()->ActiveInHierarchy()) {
        Log::Error("Cannot start a routine on the inactive object " +
                   owner->GetGameObject()->Name());
        h.destroy();
        return {};
    }
    Scheduler& s = S();
    std::uint32_t index;
    if (!s.free.empty()) {
        index = s.free.back();
        s.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.entries.size());
        s.entries.emplace_back();
    }
    Entry& e = s.entries[index];
    e.h = h;
    e.owner = owner;
    e.hasOwner = owner != nullptr;
    if (owner) RoutineOwnerCount::Add(owner);
    e.live = true;
    ++s.running;
    // Copied out before Step, which may grow the table and so invalidate e, or free the slot if
    // the routine ends in its first segment. In that case the returned handle is already stale.
    RoutineHandle id{index, e.generation};
    Step(id);
    return id;
}

void Routines::Stop(RoutineHandle& handle) {
    if (Entry* e = Find(handle)) {
        // A frame cannot be destroyed while its own segment is executing, so the flag leaves that
        // to Step.
        if (e->running)
            e->stopRequested = true;
        else
            Free(handle.index);
    }
    handle = {};
}

bool Routines::IsRunning(RoutineHandle handle) {
    Entry* e = Find(handle);
    return e && !e->stopRequested;
}

// Routines started without an owner are left alone, while those whose owner has died are freed
// along the way, whichever owner was asked for.
void Routines::StopAll(const Component* owner) {
    Scheduler& s = S();
    if (s.running == 0 || (owner && !RoutineOwnerCount::Any(owner))) return;
    for (std::uint32_t i = 1; i < s.entries.size(); ++i) {
        Entry& e = s.entries[i];
        if (!e.live || !e.hasOwner) continue;
        Component* c = e.owner.Get();
        if (c == owner || !c) {
            if (e.running)
                e.stopRequested = true;
            else
                Free(i);
        }
    }
}

namespace {
// The parameters are taken by value so that the coroutine frame holds job for the length of the
// wait. Stopping the routine earlier destroys job without calling it.
Routine DelayRoutine(float seconds, std::function<void()> job) {
    co_await WaitSeconds{seconds};
    if (job) job();
}
}  // namespace

RoutineHandle Routines::Delay(Component* owner, float seconds, std::function<void()> job) {
    return Start(DelayRoutine(seconds, std::move(job)), owner);
}

int Routines::RunningCount() {
    return S().running;
}

namespace {
// Resumes the due routines of a queue; the others wait in it again. A segment may
// queue routines anew: those land in the emptied queue and wait for its next turn.
template <class Due>
void Drain(std::vector<RoutineHandle>& queue, std::vector<RoutineHandle>& scratch, Due due) {
    if (queue.empty()) return;
    scratch.clear();
    // The queue is emptied before any segment runs, because Step pushes into it. With A, B and C
    // queued and only B due, A is put back, B runs and may queue itself, then C is put back, so
    // the order holds.
    scratch.swap(queue);
    std::vector<RoutineHandle> batch;
    batch.swap(scratch);
    for (RoutineHandle id : batch) {
        Entry* e = Find(id);
        if (!e) continue;
        if (OwnerGone(*e)) {
            Free(id.index);
            continue;
        }
        if (due(e->h.promise()))
            Step(id);
        else
            queue.push_back(id);
    }
    batch.clear();
    scratch.swap(batch);  // keep the capacity for the next frame
}
}  // namespace

void Routines::ResumeFrame() {
    const std::int64_t frame = Time::FrameCount();
    const double now = Time::FrameTimeExact();
    Drain(S().frameQueue, S().scratch, [&](const Routine::promise_type& p) {
        // A 0.5 s wait begun on frame 100 at time 10.0 has resumeAt 10.5: it can pass from frame
        // 101 on, at the first frame whose time is at least 10.5. The frame test makes even a wait
        // of zero seconds last until a later frame.
        return p.yieldFrame < frame && (p.wait != WaitKind::Seconds || now >= p.resumeAt);
    });
}

void Routines::ResumeEndOfFrame() {
    Drain(S().endQueue, S().scratch, [](const Routine::promise_type&) { return true; });
}

// Slots and their generations stay in the table, so handles from before the reset do not match
// routines started afterwards.
void Routines::Reset() {
    Scheduler& s = S();
    for (std::uint32_t i = 1; i < s.entries.size(); ++i)
        if (s.entries[i].live) Free(i);
    s.frameQueue.clear();
    s.endQueue.clear();
}

}  // namespace eng

#pragma once
// Routines: C++20 coroutines that wait on game time or frame phases.
//
//   Routine Blink(Ref<Image> img) {
//       co_await WaitSeconds{0.5f};   // resumes after the frame updates, once the game
//                                     // time is at least 0.5 s past this frame's time
//       co_await NextFrame{};         // next frame, same phase
//       co_await EndOfFrame{};        // after this frame's render
//   }
//   RoutineHandle h = component->StartRoutine(Blink(img));
//
// The first segment runs inside StartRoutine. Nothing resumes in the frame it
// yielded in (EndOfFrame excepted). Stopping a routine destroys its frame; so does
// destroying or deactivating its owner. Disabling the owner does not stop it.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace eng {

class Component;

struct WaitSeconds {
    float seconds;  // game seconds
};
struct NextFrame {};
struct EndOfFrame {};

enum class WaitKind : std::uint8_t { None, Seconds, NextFrame, EndOfFrame };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double resumeAt = 0;
        std::int64_t yieldFrame = 0;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Routine frames come from kept blocks by size class, so a steady frame that
        // starts and ends routines needs no heap (bytes).
        static void* operator new(std::size_t bytes);
        static void operator delete(void* frame, std::size_t bytes) noexcept;

        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(EndOfFrame);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(o._h) { o._h = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() {
        Handle h = _h;
        _h = {};
        return h;
    }

private:
    Handle _h;
};

/// Names one started routine; empty when default-made.
struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
};

class Routines {
public:
    /// Starts a routine owned by owner (may be null for ownerless routines).
    static RoutineHandle Start(Routine routine, Component* owner);
    /// Stops it; the handle is cleared. Safe on finished or empty handles.
    static void Stop(RoutineHandle& handle);
    /// Whether the routine is still running (not finished, not stopped).
    static bool IsRunning(RoutineHandle handle);
    static void StopAll(const Component* owner);
    /// A routine that waits seconds of game time, then calls job.
    static RoutineHandle Delay(Component* owner, float seconds, std::function<void()> job);
    static int RunningCount();
    /// Keeps `count` freed frames of each size up to `maxBytes` ready (at level load), so
    /// routines started mid-race take kept frames; from then on the free lists of those
    /// sizes keep that many (at most 4,096). Sanitizer builds keep none.
    static void ReserveFrames(std::size_t maxBytes, int count);

    // --- driven by the frame loop ---
    static void ResumeFrame();       // seconds and next-frame waits
    static void ResumeEndOfFrame();  // end-of-frame waits
    /// Stops every routine (tests, shutdown).
    static void Reset();
};

}  // namespace eng

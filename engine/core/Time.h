#pragma once
// Frame timing. Game time is scaled; the fixed physics step is 0.02 s of game time.
// During the physics-step phase DeltaTime() returns the fixed step.
#include <cstdint>

namespace eng {

class Time {
public:
    /// Seconds of game time since the previous frame (the fixed step inside physics steps).
    static float DeltaTime();
    /// Unscaled, capped seconds since the previous frame.
    static float UnscaledDeltaTime();
    /// Game seconds since start.
    static float GameTime();
    static double GameTimeExact();
    /// This frame's game time, also during physics steps.
    static double FrameTimeExact() { return _time; }
    /// Unscaled seconds since start.
    static float UnscaledTime();
    static float FixedDeltaTime() { return _fixedDeltaTime; }
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float scale);
    /// Longest frame delta the clock reports, seconds (at least the fixed step).
    static float MaximumDeltaTime() { return _maximumDeltaTime; }
    static void SetMaximumDeltaTime(float seconds);
    /// Frames per second the platform loop paces to; -1 for none.
    static int TargetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    /// Frames started so far (the first frame is 1).
    static std::int64_t FrameCount() { return _frameCount; }
    static bool InFixedStep() { return _inFixedStep; }

    // --- driven by the frame loop ---
    /// Starts a frame of rawDelta real seconds; returns how many fixed steps are due.
    static int BeginFrame(float rawDelta);
    /// Starts a frame of a paused game: real time advances, game time and the fixed steps
    /// stand still (DeltaTime() reads 0), so the game resumes where it stopped.
    static void BeginPausedFrame(float rawDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
    /// Back to the state at program start (tests).
    static void Reset();

private:
    static inline float _fixedDeltaTime = 0.02f;
    static inline float _timeScale = 1.0f;
    static inline float _maximumDeltaTime = 1.0f / 3.0f;
    static inline int _targetFrameRate = -1;
    static inline std::int64_t _frameCount = 0;
    static inline bool _inFixedStep = false;
    static inline double _time = 0, _unscaledTime = 0, _fixedTime = 0, _accumulator = 0;
    static inline float _deltaTime = 0, _unscaledDeltaTime = 0;
};

}  // namespace eng

#pragma once
// A physics step that times itself and counts its allocations, for benchmarks that
// report game logic apart from the simulation. Put it in place of the world's own
// step with FrameLoop::SetPhysicsStep(&bench::TimedSimulate); SetPhysicsStep(nullptr)
// puts the world's step back.
#include <cstdint>

namespace bench {
inline double g_physicsSeconds = 0;        // time spent simulating since the last reset
inline std::uint64_t g_physicsAllocs = 0;  // allocations made while simulating
void TimedSimulate(float dt);
}  // namespace bench

/*
 * Wraps one engine physics step, adding its elapsed time and allocation count to shared totals
 * that it never resets.
 */
#include "PhysicsTiming.h"

#include <chrono>

#include "AllocCounter.h"
#include "engine/physics/Physics.h"

void bench::TimedSimulate(float dt) {
    using Clock = std::chrono::steady_clock;
    const auto a0 = Allocations();
    const auto t0 = Clock::now();
    eng::Physics::Simulate(dt);
    g_physicsSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    g_physicsAllocs += Allocations() - a0;
}

/*
 * Checks the seeded random source and the frame clock through their static calls. Both hold state
 * between calls, so each test first sets it with InitState or Reset, and the clock test ends with
 * a Reset so that its zero time scale does not reach later tests.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

using namespace eng;

TEST(Random, RangeContracts) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        int v = Random::Range(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        seen.insert(v);
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        float u = Random::Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // Ten distinct values, each already asserted to lie in 0 to 9, mean the whole half-open range
    // came up.
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 100; ++i) {
        int v = Random::Range(10, 0);  // swapped
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 10);
    }
}

TEST(Random, SameSeedSameSequence) {
    Random::InitState(42);
    int a = Random::Range(0, 1000000);
    float b = Random::Value();
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_EQ(Random::Value(), b);
}

TEST(Time, FixedStepsPerFrame) {
    Time::Reset();
    struct Case {
        float dt;
        int steps;
    };
    // 1/60 s frames: steps of 0.02 s come 5 in every 6 frames.
    int total = 0;
    for (int i = 0; i < 60; ++i) total += Time::BeginFrame(1.0f / 60);
    // Sixty frames of 1/60 s make 1 s, and 1 / 0.02 = 50 steps.
    EXPECT_EQ(total, 50);
    EXPECT_NEAR(Time::GameTime(), 1.0f, 1e-4f);
    Time::Reset();
    // A 0.5 s hitch reports 1/3 s and runs at most 17 steps; game time lags.
    int steps = Time::BeginFrame(0.5f);
    EXPECT_NEAR(Time::DeltaTime(), 1.0f / 3, 1e-6f);
    // 1/3 s holds 16.67 steps of 0.02 s, hence 16 or 17.
    EXPECT_LE(steps, 17);
    EXPECT_GE(steps, 16);
    Time::Reset();
    Time::SetTimeScale(0);
    EXPECT_EQ(Time::BeginFrame(0.1f), 0);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    Time::Reset();
}

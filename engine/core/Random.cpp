/*
 * Keeps one generator state for the whole program and derives integer and float draws from it.
 * InitState expands a 32-bit seed into four words, and NextUInt advances them, so each draw shifts
 * the sequence seen by later callers. The state has no locking.
 */
#include "engine/core/Random.h"

#include <utility>

namespace eng {
namespace {

struct State {
    std::uint32_t s[4];
};

// Advances x through the reference, so successive calls yield different words from one seed.
std::uint32_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
}

State Seeded(std::uint32_t seed) {
    std::uint64_t x = seed;
    State st;
    for (auto& v : st.s) v = SplitMix(x);
    // An all-zero state would stay zero forever, because the update uses only xors, shifts and
    // rotations.
    if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) st.s[0] = 1;
    return st;
}

State g = Seeded(Random::kDefaultSeed);

inline std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    g = Seeded(seed);
}

std::uint32_t Random::NextUInt() {
    auto& s = g.s;
    std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    // Saved before s[1] changes; the order of the xors below defines the sequence.
    std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    // Returns without consuming a draw, so the sequence does not move.
    if (min == max) return min;
    if (min > max) std::swap(min, max);
    // Widened to 64 bits so that a span from INT_MIN to INT_MAX cannot overflow. For a span of 10,
    // a draw of 0x80000000 gives r = 5.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's multiply-shift; the bias is below 2^-32 for any span we use.
    std::uint64_t r = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(min + static_cast<std::int64_t>(r));
}

float Random::Value() {
    // 24 bits over [0, 2^24]: both 0 and 1 are reachable.
    std::uint32_t r = NextUInt() % ((1u << 24) + 1u);
    return static_cast<float>(r) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float max) {
    if (min > max) std::swap(min, max);
    float v = min + (max - min) * Value();
    // Rounding in the sum can land just above max.
    return v > max ? max : v;
}

}  // namespace eng

#pragma once
// The global seedable generator (xoshiro128**) with the range contracts the game
// relies on: integer ranges are half-open, float ranges and Value() are closed.
#include <cstdint>

namespace eng {

class Random {
public:
    /// The seed a program starts with when none is given.
    static constexpr std::uint32_t kDefaultSeed = 0x5EEDu;
    /// Seeds the global generator; the same seed gives the same sequence.
    static void InitState(std::uint32_t seed);
    /// An integer in [min, max); min when min == max; bounds swapped when min > max.
    static int Range(int min, int max);
    /// A float in [min, max], both ends included; bounds swapped when min > max.
    static float Range(float min, float max);
    /// A float in [0, 1], both ends included.
    static float Value();
    /// Next raw 32-bit output.
    static std::uint32_t NextUInt();
};

}  // namespace eng

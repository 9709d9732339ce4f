#pragma once
// Heap allocations made by this process so far (operator new is counted in
// AllocCounter.cpp), for benchmarks that report allocations per iteration.
#include <cstdint>

namespace bench {
std::uint64_t Allocations();
}

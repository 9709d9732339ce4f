#pragma once
// Heap allocation counter for benchmarks: AllocCounter.cpp replaces the global
// operator new once for the whole bench binary; benches read the count around the
// code they measure.
#include <cstdint>

namespace bench {

/// operator new calls since the program started (all threads).
std::uint64_t AllocationCount();

}  // namespace bench

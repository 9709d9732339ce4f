#pragma once
// Heap allocations made by this process so far, for benchmarks that report allocations
// per iteration. AllocCounter.cpp counts every allocation: malloc, calloc, realloc, the
// aligned C forms and every operator new (aligned and nothrow included).
#include <cstdint>

namespace bench {
std::uint64_t Allocations();
// Prints the stack of each of the next `count` allocations to stderr (0 stops), to find
// where a frame allocates.
void TraceAllocations(int count);
}  // namespace bench

#pragma once
// Counts heap allocations made through operator new in the benchmark binary, so a
// benchmark can report allocations per iteration.
#include <cstdint>

namespace benchalloc {
/// Allocations since the program started.
std::uint64_t Count();
extern bool g_trap;  // debugging: call benchalloc_trap_hit on each allocation
}  // namespace benchalloc
extern "C" void benchalloc_trap_hit();
namespace benchalloc {
}  // namespace benchalloc

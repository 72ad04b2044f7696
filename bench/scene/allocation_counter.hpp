#pragma once
// Counts heap allocations of a benchmark program: allocation_counter.cpp replaces the global operator
// new, so a benchmark can report how many allocations one frame makes in steady state.
#include <cstdint>

namespace bench {
/// Every operator new (all forms) since the program started.
uint64_t AllocationCount();
/// Those made by the calling thread.
uint64_t ThreadAllocationCount();
}  // namespace bench

// Counts calls of the global operator new in a benchmark program (allocation_counter.cpp replaces the
// global allocation functions), so a benchmark can report what a hot path allocates per step.
#pragma once

namespace bench {

long AllocationCount();

}  // namespace bench

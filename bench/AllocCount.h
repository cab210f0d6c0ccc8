#pragma once
#include <cstdint>

namespace bench {

/// Heap allocations made on the calling thread so far; the benchmark binary counts every
/// operator new, so a frame's allocations are the difference across it.
uint64_t allocations_on_this_thread();
/// The same of operator delete: heap blocks given back.
uint64_t frees_on_this_thread();

}  // namespace bench

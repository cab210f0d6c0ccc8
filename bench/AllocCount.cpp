// A counting allocator for the benchmark binary: every operator new bumps a per-thread counter
// and hands the request to malloc, and every operator delete bumps another, so a benchmark can
// tell how often a steady frame allocates and how many blocks a departure frees.
#include "bench/AllocCount.h"

#include <cstdlib>
#include <new>

namespace {
thread_local uint64_t allocations = 0;
thread_local uint64_t frees = 0;

void counted_free(void* p) {
    if (p) ++frees;
    std::free(p);
}

void* counted(std::size_t size) {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

namespace bench {
uint64_t allocations_on_this_thread() {
    return allocations;
}
uint64_t frees_on_this_thread() {
    return frees;
}
}  // namespace bench

void* operator new(std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
void operator delete(void* p) noexcept {
    counted_free(p);
}
void operator delete[](void* p) noexcept {
    counted_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    counted_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    counted_free(p);
}

// The benchmarks' heap counter: replaces the global operator new and delete of
// the one benchmark binary that includes this header (each bench/*.cpp is an
// executable of its own, so include it from exactly one file of a binary).
//
// bench_alloc::Count() is every allocation made so far, on any thread; a
// benchmark reads it before and after its timed loop. While
// bench_alloc::steady is set, each allocation also calls
// SteadyStateAllocation, a function that does nothing and exists to be broken
// on: `gdb -batch -ex 'break SteadyStateAllocation' -ex run -ex bt ./bench_x`.
//
// The operators are kept out of line: once inlined, GCC pairs the malloc in
// new with the free in delete at call sites and warns about a mismatch that is
// not there.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench_alloc {
inline std::atomic<int64_t> count{0};
inline std::atomic<bool> steady{false};
inline int64_t Count() {
    return count.load(std::memory_order_relaxed);
}
}  // namespace bench_alloc

__attribute__((noinline)) void SteadyStateAllocation() {
    asm volatile("");
}

namespace bench_alloc {
inline void Counted() {
    count.fetch_add(1, std::memory_order_relaxed);
    if (steady.load(std::memory_order_relaxed)) SteadyStateAllocation();
}
}  // namespace bench_alloc

__attribute__((noinline)) void* operator new(std::size_t size) {
    bench_alloc::Counted();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    bench_alloc::Counted();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t align) {
    bench_alloc::Counted();
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    operator delete(p);
}

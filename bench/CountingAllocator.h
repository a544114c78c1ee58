#pragma once
// Counts every heap allocation of the benchmark program: malloc, calloc, realloc and the
// aligned forms are interposed here and forwarded to the C library's own entry points.
// operator new, GMP, SDL and the C++ library all allocate through these, so one counter
// sees them all. Include from exactly one source file of a benchmark program.
#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace bench {
inline std::atomic<long> g_heapAllocations{0};
inline long HeapAllocations() {
    return g_heapAllocations.load(std::memory_order_relaxed);
}
// This thread's own: a frame's figure leaves out what the save's checkpoint thread happens
// to allocate meanwhile.
inline thread_local long t_threadAllocations = 0;
inline long ThreadAllocations() {
    return t_threadAllocations;
}
// Finding where allocations come from: while the budget is above zero, each allocation
// calls AllocationSeen, a place for a debugger's breakpoint
// (`gdb -ex 'break bench::AllocationSeen' ...` with RAMPARTS_BENCH_TRACE_ALLOCS=N).
inline std::atomic<long> g_traceBudget{0};
[[gnu::noinline]] inline void AllocationSeen() {
    asm volatile("");
}
inline void Count() {
    g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    ++t_threadAllocations;
    if (g_traceBudget.load(std::memory_order_relaxed) > 0 && g_traceBudget.fetch_sub(1) > 0)
        AllocationSeen();
}
}  // namespace bench

extern "C" {
void* malloc(size_t n) {
    bench::Count();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    bench::Count();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    bench::Count();
    return __libc_realloc(p, n);
}
void* memalign(size_t align, size_t n) {
    bench::Count();
    return __libc_memalign(align, n);
}
void* aligned_alloc(size_t align, size_t n) {
    return memalign(align, n);
}
int posix_memalign(void** out, size_t align, size_t n) {
    void* p = memalign(align, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) {
    __libc_free(p);
}
}

#include "AllocCounter.h"

#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

// Every way into the heap is counted: the C allocator (malloc, calloc, realloc and the
// aligned forms, which Bullet and SQLite use) and every operator new, aligned ones
// included. The C functions are replaced here and forward to glibc's own.
extern "C" {
void* __libc_malloc(std::size_t n);
void* __libc_calloc(std::size_t n, std::size_t size);
void* __libc_realloc(void* p, std::size_t n);
void* __libc_memalign(std::size_t alignment, std::size_t n);
void __libc_free(void* p);
}

namespace {
std::atomic<std::uint64_t> gAllocations{0};
std::atomic<int> gTraceLeft{0};
thread_local bool tTracing = false;

// Writes the caller's stack to stderr without touching the heap (backtrace was warmed up
// when tracing was armed); addresses are resolved afterwards with addr2line.
void Trace() {
    if (tTracing) return;
    tTracing = true;
    void* frames[32];
    const int n = backtrace(frames, 32);
    static const char kHead[] = "--- heap allocation\n";
    [[maybe_unused]] auto w = write(2, kHead, sizeof kHead - 1);
    backtrace_symbols_fd(frames, n, 2);
    tTracing = false;
}

inline void Count() {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gTraceLeft.load(std::memory_order_relaxed) > 0 &&
        gTraceLeft.fetch_sub(1, std::memory_order_relaxed) > 0)
        Trace();
}

void* AlignedNew(std::size_t n, std::align_val_t al) {
    Count();
    std::size_t a = static_cast<std::size_t>(al);
    if (a < sizeof(void*)) a = sizeof(void*);
    if (void* p = __libc_memalign(a, n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

std::uint64_t bench::Allocations() {
    return gAllocations.load(std::memory_order_relaxed);
}

void bench::TraceAllocations(int count) {
    if (count > 0) {
        void* warm[2];
        backtrace(warm, 2);  // loads the unwinder now, not inside a traced allocation
    }
    gTraceLeft.store(count, std::memory_order_relaxed);
}

extern "C" {
void* malloc(std::size_t n) {
    Count();
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
    Count();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
    Count();
    return __libc_realloc(p, n);
}
void free(void* p) {
    __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t n) {
    Count();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) {
    Count();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    Count();
    void* p = __libc_memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

void* operator new(std::size_t n) {
    Count();
    if (void* p = __libc_malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    Count();
    return __libc_malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    Count();
    return __libc_malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t al) {
    return AlignedNew(n, al);
}
void* operator new[](std::size_t n, std::align_val_t al) {
    return AlignedNew(n, al);
}
void operator delete(void* p) noexcept {
    __libc_free(p);
}
void operator delete[](void* p) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    __libc_free(p);
}

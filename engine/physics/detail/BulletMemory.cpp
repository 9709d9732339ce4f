/*
 * Serves Bullet's aligned allocations from free lists, one per power-of-two size, so that memory
 * given back is reused without going to the heap. Install hands Allocate and Free to Bullet, and
 * Reserve fills the lists ahead of time. Pooled blocks stay in the lists for good; only direct
 * ones return to the heap.
 */
#include "engine/physics/detail/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace eng::detail::bullet_memory {
namespace {

// Sizes 16, 32, ... 64 KiB; bigger blocks (or alignments over 16) go straight to the heap.
constexpr int kClasses = 13;
constexpr std::size_t kSmallest = 16;
constexpr std::size_t kHeader = 16;
constexpr std::uint32_t kMagic = 0x42554C4Cu;
constexpr std::uint32_t kDirect = 0xFFu;

// Sits in the 16 bytes just before the pointer handed out. base is what posix_memalign returned,
// the only address std::free may take.
struct Header {
    std::uint32_t magic;
    std::uint32_t sizeClass;
    void* base;
};
static_assert(sizeof(Header) <= kHeader);

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* g_free[kClasses] = {};
std::size_t g_made = 0;

int ClassOf(std::size_t size) {
    std::size_t cap = kSmallest;
    for (int c = 0; c < kClasses; ++c, cap <<= 1)
        if (size <= cap) return c;
    return -1;
}

Header* HeaderOf(void* p) {
    return reinterpret_cast<Header*>(static_cast<char*>(p) - kHeader);
}

void* Allocate(std::size_t size, int alignment) {
    const std::size_t align = alignment > 16 ? static_cast<std::size_t>(alignment) : 16;
    // A request for 100 bytes falls in class 3, with a payload of 128. A reused block needs no new
    // header: FreeBlock overwrites only the payload, so the class written at first allocation
    // still holds.
    const int c = align == 16 ? ClassOf(size) : -1;
    if (c >= 0 && g_free[c]) {
        FreeBlock* b = g_free[c];
        g_free[c] = b->next;
        return b;
    }
    const std::size_t payload = c >= 0 ? kSmallest << c : size;
    // The lead is a multiple of the alignment, so the payload stays aligned: for 64, the header
    // begins at base + 48.
    const std::size_t lead = align > kHeader ? align : kHeader;
    void* base = nullptr;
    if (posix_memalign(&base, align, lead + payload) != 0) return nullptr;
    ++g_made;
    void* p = static_cast<char*>(base) + lead;
    Header* h = HeaderOf(p);
    h->magic = kMagic;
    h->sizeClass = c >= 0 ? static_cast<std::uint32_t>(c) : kDirect;
    h->base = base;
    return p;
}

void Free(void* p) {
    if (!p) return;
    Header* h = HeaderOf(p);
    if (h->magic != kMagic) std::abort();  // not one of ours: a fault, not a leak to hide
    if (h->sizeClass == kDirect) {
        std::free(h->base);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = g_free[h->sizeClass];
    g_free[h->sizeClass] = b;
}

// Before anything can make a Bullet object.
bool g_installed = false;

struct Installer {
    Installer() { Install(); }
};
// Must run before Bullet allocates, because Free aborts on a block that lacks this header.
__attribute__((init_priority(101))) Installer g_installer;

}  // namespace

void Install() {
    if (g_installed) return;
    g_installed = true;
    btAlignedAllocSetCustomAligned(&Allocate, &Free);
}

void Reserve(std::size_t perClass, std::size_t upTo) {
    for (int c = 0; c < kClasses && (kSmallest << c) <= upTo; ++c) {
        // Take perClass blocks (the spare ones first, then new ones), then give all back.
        FreeBlock* taken = nullptr;
        // All blocks are held until the count is reached; freeing each at once would hand the same
        // block out again. If the heap runs out, those obtained are still put in the list.
        for (std::size_t n = 0; n < perClass; ++n) {
            auto* b = static_cast<FreeBlock*>(Allocate(kSmallest << c, 16));
            if (!b) break;
            b->next = taken;
            taken = b;
        }
        while (taken) {
            FreeBlock* next = taken->next;
            Free(taken);
            taken = next;
        }
    }
}

std::size_t BlocksMade() {
    return g_made;
}

}  // namespace eng::detail::bullet_memory

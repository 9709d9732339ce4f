#pragma once
// Bullet's memory: blocks of a few sizes kept on free lists and handed out again, so a
// running race allocates nothing once its collision pairs and contacts have been met
// (Bullet makes and drops collision algorithms, manifold arrays and tree nodes as pairs
// come and go). Installed before the first Bullet allocation; blocks are never given back.
#include <cstddef>

namespace eng::detail::bullet_memory {

/// Installs the allocator if it is not yet (it is, before main; the call keeps this
/// file linked in).
void Install();

/// At least `perClass` spare blocks on each free list of blocks up to `upTo` bytes, made
/// now (when a world is made) rather than when a race first meets a new pair.
void Reserve(std::size_t perClass, std::size_t upTo);

/// Blocks made since start-up (the free lists' growth).
std::size_t BlocksMade();

}  // namespace eng::detail::bullet_memory

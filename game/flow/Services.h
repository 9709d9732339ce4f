#pragma once
// The game's static services, in start-up order, each with its start and its reset.
// The hub's creation handler walks the starts (ApplicationObserver::Awake); tests and
// benchmarks walk the resets (ResetAll), so no other list of services exists. The rows
// are in Services.cpp.
#include <span>

namespace Services {

struct Service {
    const char* Name;
    void (*Init)();   // null: nothing to start (the service only has state to reset)
    void (*Reset)();  // null: nothing of its own to reset (an engine setting reset below)
};

/// Every row, start-up order first, then the services that only have a reset.
std::span<const Service> All();

/// Sets what the folders below reach the table through: the hub's start of every service
/// (InitAll), the level catalogue's check of each level (LevelCheck) and the level
/// generator's work on the copy (LevelSpawner). The game's start-up wiring and ResetAll
/// call it; before it no hub starts anything and no level plays.
void Wire();

/// Starts every service in order (the hub's creation handler, ApplicationObserver::
/// StartServices; the hub stores itself first and starts its own routines after).
void InitAll();

/// A fresh program for tests and benchmarks: the engine's world (scene, routines,
/// clock), every service's reset, then the tweens, the physics world, the asset and
/// template caches, and an empty in-memory store in place of the saved one; a hub made
/// after it starts every service (InitAll).
void ResetAll();

}  // namespace Services

#pragma once
// Which sneakers of which walker stand in the finish zone. A walker finishes when its
// second sneaker enters while the first is still inside: GameFinished for the player,
// AIFinished for a computer walker.
//
// At every level start (the race flow's BootsSpawned) the map is cleared and every
// walker registered; it is emptied again once the walkers go back (WalkersReturning, after
// the race walkers returned them); the revival service registers respawned walkers and
// forgets dead ones.
#include <utility>
#include <vector>

#include "game/config/EngineTypes.h"
#include "game/core/FinishEvents.h"

class Sneaker;
class SneakersParent;

class FinishController {
public:
    /// The player's walker has finished.
    static inline Event<SneakersParent*>& GameFinished = FinishEvents::GameFinished;
    /// A computer walker has finished.
    static inline Event<SneakersParent*>& AIFinished = FinishEvents::AIFinished;

    /// Subscribes the level-start registration to GameController.BootsSpawned and the
    /// emptying to GameController.WalkersReturning.
    static void Init();
    /// Level start: clears the map, registers every computer walker, then every player walker.
    static void RegisterAll();
    /// Registers a walker with no sneaker inside (once).
    static void BootsSpawned(SneakersParent* parent);
    /// Forgets a walker (it died).
    static void BootsDead(SneakersParent* parent);
    /// A sneaker entered the finish zone.
    static void OnFinishEnter(Sneaker* sneaker);
    /// A sneaker left the finish zone.
    static void OnFinishExit(Sneaker* sneaker);
    /// Whether the sneaker's walker is registered and the sneaker is inside.
    static bool IsFinished(const Sneaker* sneaker);
    /// Empties the map.
    static void Clear() { _finishedBoots.clear(); }
    /// Empties the map and drops the subscribers (tests).
    static void Reset();

private:
    using Entry = std::pair<Ref<SneakersParent>, std::vector<Ref<Sneaker>>>;
    static Entry* Find(const SneakersParent* parent);
    static inline std::vector<Entry> _finishedBoots;                   // registration order
    static inline std::vector<std::vector<Ref<Sneaker>>> _spareLists;  // dead walkers' rooms
};

#pragma once
// The race flow's walkers: GameController keeps the two lists and raises its turns
// (WalkersDue, WalkersStopping, WalkersReturning, NextSneakerAsked); this places a
// walker on every lane, stops them at the finish, returns them at a restart or a level
// change and answers which sneaker steps next. Revival takes its fresh walkers here too.
#include "game/config/EngineTypes.h"

class Road;
class Sneaker;
class SneakersParent;

class RaceWalkers {
public:
    /// Hears the race flow's turns (once; again after a reset).
    static void Init();

    /// A new walker under the walkers' container at a local position (not yet on a road).
    static SneakersParent* TakeWalker(Road* road, Vector3 localPosition);

    /// One walker on each player lane, then each computer lane, fresh ones prepared for
    /// the race's respawns, and the first player walker's booster reported.
    static void PlaceWalkers();
    /// Every player walker, then every computer walker, stops.
    static void StopWalkers();
    /// Pending respawns dropped, then every walker back to the pool and destroyed.
    static void ReturnWalkers();
    /// The sneaker the first player walker steps next, or null.
    static void NextSneaker(Sneaker*& next);

private:
    static void ReturnWalker(SneakersParent* walker);
};

#pragma once
// Watches the running game and tells each race's result as its end screen opens,
// whatever drives the frames (the headless runs, a window, a replay): a race counts from
// the moment the game screen waits for the start tap to the moment an end screen opens.
// It listens to the game's events and to the end of every frame.
#include <functional>

#include "engine/core/Event.h"
#include "game/tools/RaceResult.h"
#include "game/tools/StrandWatch.h"

class RaceWatcher {
public:
    explicit RaceWatcher(std::function<void(const RaceResult&)> onRace);
    RaceWatcher(const RaceWatcher&) = delete;
    RaceWatcher& operator=(const RaceWatcher&) = delete;

    /// Races told so far.
    int Races() const { return _races; }

    /// Ends the running race as lost (out of time, as if the player gave up): the level
    /// bookkeeping is saved and a computer walker wins. Every watcher tells the result at
    /// once; a recorder writes it down, so a replay gives up at the same frame. Does
    /// nothing while an end screen is open.
    static void GiveUp();
    /// Raised by GiveUp once the race is lost.
    static inline eng::Event<> GaveUp;
    /// The player's walker dies where it stands; recorded like GiveUp. Records of earlier
    /// play runs hold such slips (their bot slipped on bonus levels), so replays keep it.
    static void Slip();
    static inline eng::Event<> Slipped;

    /// The game screen is open and no race runs: the next race waits for its start tap.
    static bool Waiting();
    /// One of the end screens is open.
    static bool RaceOver();

private:
    void Arm();
    void FrameEnded();
    void Tell();

    std::function<void(const RaceResult&)> _onRace;
    StrandWatch _strands;
    RaceResult _current;
    bool _armed = false;  // a race waits or runs
    bool _won = false;
    bool _boosted = false;
    bool _waitingBefore = false;  // the race waited when this frame began
    bool _reviveOpen = false;
    double _runningSeconds = 0;
    int _races = 0;
    eng::Subscription _frame, _deaths, _picks, _finished, _aiFinished, _gaveUp, _tap, _portals;
};

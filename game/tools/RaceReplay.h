#pragma once
// Plays a RaceRecord back: Prepare puts the recorded start in place (the seed, the
// stored progress in an in-memory store, so the player's own save is never touched, the
// screen size and a released pointer) before the game scene loads; Play then runs the
// recorded frames with the recorded time steps and pointer, and, verifying, compares the
// positions' hash wherever the record holds one.
#include <cstdint>
#include <functional>
#include <string>

#include "game/tools/RaceRecord.h"

struct ReplayOutcome {
    std::int64_t frames = 0;                   // frames played
    int hashesChecked = 0;                     // hashes compared (the final one included)
    std::int64_t differsAt = -1;               // the first frame whose hash differs, -1: none
    std::uint64_t recorded = 0, replayed = 0;  // the two hashes there
    std::string levelSpawned;                  // the first level this build spawned
    bool stopped = false;                      // beforeFrame asked to stop early

    bool Matches() const { return differsAt < 0 && !stopped; }
    /// "replay differs from the record at frame 1230: positions hash 0x... (recorded 0x...)"
    /// or "replay matches the record: 3600 frames, 121 hashes".
    std::string Verdict() const;
};

class RaceReplay {
public:
    /// The record's start: seeds the generator, opens an in-memory store holding the
    /// recorded progress, sets the screen size, releases the pointer.
    static void Prepare(const RaceRecord& record);
    /// Plays the frames (the game scene loaded after Prepare). verify: stop at the first
    /// hash that differs. beforeFrame, when given, runs before every frame (a window
    /// presents and paces there) and returns false to stop.
    static ReplayOutcome Play(const RaceRecord& record, bool verify,
                              const std::function<bool()>& beforeFrame = {});
};

#pragma once
// Watches the running race for stranded walkers: alive (not dead, not waiting for a
// respawn) with no platform under either sneaker. A step over a gap, a boost hop or a
// fall into a kill zone leaves a walker so for a moment; one that stays so longer than
// kLimit seconds can no longer step and will never finish. Time counts only while a
// race runs; it listens to the end of every frame.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

class SneakersParent;

class StrandWatch {
public:
    /// Seconds a walker may stand on nothing before it counts as stranded.
    static constexpr double kLimit = 2.0;

    /// One walker that stayed stranded past the limit.
    struct Strand {
        bool player = false;  // the player's walker, else a computer walker
        eng::Vector3 where;   // midway between the sneakers when the limit passed
        double seconds = 0;   // how long it stood on nothing (until it died, stepped on
                              // a platform, the race ended or now)
    };

    StrandWatch();
    StrandWatch(const StrandWatch&) = delete;
    StrandWatch& operator=(const StrandWatch&) = delete;

    /// The walkers stranded past the limit so far, in order.
    const std::vector<Strand>& Strands() const { return _strands; }
    /// The longest time any walker stood on nothing while alive, seconds.
    double Longest() const { return _longest; }
    /// Forgets what was seen (a new race).
    void Clear();

    /// "2 stranded walkers (player at x 20.9 for 8.7 s; ...)", or "" when none.
    static std::string Describe(const std::vector<Strand>& strands);

    /// Whether the walker is alive with no platform under either sneaker now.
    static bool OnNothing(const SneakersParent& walker);

private:
    void FrameEnded();

    struct Watched {
        eng::Ref<SneakersParent> walker;
        double seconds = 0;
        int strand = -1;  // index in _strands once past the limit
        bool seen = false;
    };
    std::vector<Watched> _watched;
    std::vector<Strand> _strands;
    double _longest = 0;
    eng::Subscription _frame;
};

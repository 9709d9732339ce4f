#pragma once
// Levels played in a row headless, from the stored progress, through the race flow:
// the bot holds the player's input (after a death it waits a moment longer each time
// before it walks on, so it meets a killer at another point of its cycle), and it answers
// each screen as a player pressing its main button would (a won level moves on, a lost
// one restarts, a revival offer is taken). One result per race.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct RaceResult {
    std::string name;    // the level template raced
    int level = 0;       // the level number raced
    bool bonus = false;  // a bonus level
    bool playerWon = false;
    double seconds = 0;  // race time, game seconds
    int deaths = 0;      // the player's walker (portal entries excluded)
    int portals = 0;     // portals the player's walker went through
    int apples = 0;      // eaten by the player's walker
    int boosts = 0;      // boosts of the player's walker
    int crystals = 0;    // picked up on the level (by any walker), before the payout
    int keys = 0;        // picked up by the player

    /// {"name":...,"level":...,"bonus":...,"winner":"player"|"ai","seconds":...,"deaths":...,...}
    std::string ToJson() const;
};

class HeadlessPlay {
public:
    /// Frames a race may last before it counts as lost (five minutes of 1/60 s frames).
    static constexpr std::int64_t kRaceFrameBudget = 18000;

    /// Plays count races in the loaded game scene; onRace, if given, hears each result as
    /// soon as its race ends (before the next level is started); playOn, if given, is asked
    /// after each race whether to play on.
    static std::vector<RaceResult> Run(int count, bool bot,
                                       std::int64_t raceFrameBudget = kRaceFrameBudget,
                                       const std::function<void(const RaceResult&)>& onRace = {},
                                       const std::function<bool()>& playOn = {});
};

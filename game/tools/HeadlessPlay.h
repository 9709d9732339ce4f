#pragma once
// Levels played in a row headless, from the stored progress, through the screens: a
// screen bot presses the game screen's tap area and the end screens' buttons through
// the engine's pointer, as a person would (a won level moves on, a lost one restarts,
// every other revival offer is taken, the rest declined; with crystals for it, a random
// unlock is bought in the shop before the start); with bot it also holds the screen
// during the race, and after each death waits a moment longer before walking on, so
// that it meets the killer at another point of its cycle. One result per race.
// For the economy's kill test: with the store's save trace on (HOPLANE_STORE_TRACE), each
// frame adds "after N [decide] [moments]" to it; HOPLANE_KILL_AT makes the process kill
// itself at a chosen frame of a moment (HeadlessPlay.cpp, KillSwitch).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/tools/ScreenBot.h"
#include "game/tools/StrandWatch.h"

/// Where a race's crystals came from and went: every change of the balance between the
/// race's waiting screen and the next one, by the screen it happened on.
struct CrystalLedger {
    int level = 0;       // the level's pickups, paid as the finish screen opens
    int bonus = 0;       // the bonus finish's flight (x5 included)
    int revive = 0;      // the collected crystals banked when a revive is declined
    int chestRoom = 0;   // the chest room's crystals
    int box = 0;         // the finish and reward screens (a box of crystals)
    int shopPrize = 0;   // crystals a shop draw gave back
    int other = 0;       // a change on any other screen (none expected)
    int shopPrices = 0;  // the shop draws paid (a positive figure)

    int Payouts() const { return level + bonus + revive + chestRoom + box + shopPrize + other; }
    int Prices() const { return shopPrices; }
};

struct RaceResult {
    std::string name;    // the level raced (its root object's name: the shipped file name)
    int level = 0;       // the level number raced
    bool bonus = false;  // a bonus level
    bool playerWon = false;
    bool aiWon = false;           // a computer walker crossed the finish first
    double seconds = 0;           // race time, game seconds
    int deaths = 0;               // the player's walker (portal entries excluded)
    int portals = 0;              // portals the player's walker went through
    int apples = 0;               // eaten by the player's walker
    int boosts = 0;               // boosts of the player's walker
    int crystals = 0;             // picked up on the level (by any walker), before the payout
    int keys = 0;                 // picked up by the player
    int startTaps = 0;            // presses on the game screen's tap area that started the race
    int keysHeld = 0;             // keys held when the race ended (three open the chest room)
    int chestsOpened = 0;         // in the chest room visited after the race
    int crystalsBefore = 0;       // the balance before that visit
    int crystalsAfter = 0;        // and after it
    std::vector<ShopDraw> draws;  // shop draws bought on the waiting screen before it
    int boxProgress = 0;          // the stored box progress once the end screens are left
    std::string boxReward;        // the reward the box gave on this race's finish, if any
    int reviveOffers = 0;         // revive screens met (bonus levels)
    int revived = 0;              // of which taken
    int reviveDeclined = 0;       // of which declined (or run out): the race is lost
    int balanceAtStart = 0;       // crystals in hand on the race's waiting screen (before
                                  // its shop draws)
    int balanceAtEnd = 0;         // and once its end screens (and a chest room) were left
    CrystalLedger ledger;         // what came in and went out between the two
    std::vector<eng::Vector3> deathSpots;      // where the player's walker died, in order
    std::vector<StrandWatch::Strand> strands;  // walkers left on nothing past the limit
    double longestOnNothing = 0;  // the longest time a walker stood on nothing alive, s

    /// {"name":...,"level":...,"bonus":...,"winner":"player"|"ai"|"none","seconds":...,
    /// "deaths":...}; "none" for a bonus level the player left by dying, no computer
    /// walker having finished
    std::string ToJson() const;
    /// "player", "ai" (a computer walker finished first, or a normal level lost), or
    /// "none" (a bonus level the player left without anyone finishing).
    const char* Winner() const;
    /// One plain sentence of what happened, for a person reading the terminal.
    std::string Summary() const;
    /// The chest-room visit after the race, in words (chestsOpened > 0).
    std::string ChestRoomSummary() const;
};

class HeadlessPlay {
public:
    /// Frames a race may last before it counts as lost (five minutes of 1/60 s frames).
    static constexpr std::int64_t kRaceFrameBudget = 18000;

    /// Plays count races in the loaded game scene; onRace, if given, hears each result
    /// once its end screens (and a chest room after it) are left, with the next race's
    /// waiting screen up: its box figures and crystal ledger are complete then. playOn, if
    /// given, is asked after that whether to play on. With mistakes, the bot errs now and then as
    /// a player would (lets a rival win, never lets go on a bonus level), so a run meets the
    /// defeat and revive screens; without, it plays its best.
    /// profile and botSeed: how the bot races (see ScreenBot).
    static std::vector<RaceResult> Run(int count, bool bot,
                                       std::int64_t raceFrameBudget = kRaceFrameBudget,
                                       const std::function<void(const RaceResult&)>& onRace = {},
                                       const std::function<bool()>& playOn = {},
                                       bool mistakes = true, BotProfile profile = BotProfile::Ideal,
                                       std::uint32_t botSeed = 1);
};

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
#include "game/tools/RaceResult.h"
#include "game/tools/ScreenBot.h"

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

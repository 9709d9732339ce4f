#pragma once
// The command-line options of the hoplane executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/tools/ScreenBot.h"

struct GameOptions {
    bool headless = false;
    std::int64_t frames = -1;  // -1: run until quit
    std::string dataDir;       // empty: the XDG data directory
    std::optional<std::uint32_t> seed;
    std::string screenshot;  // write the last frame here (PNG)
    std::string scene;       // a named scene instead of the game
    std::string level;       // a level to run (demo)
    int play = 0;            // levels to play in a row (demo)
    std::string complexity;  // the level list to play: Easy, Medium or Hard (empty: Easy)
    bool bot = false;        // a bot holds the player's input
    BotProfile botProfile = BotProfile::Ideal;  // how it races (--bot ideal|human)
    bool uncapped = false;                      // no vsync, no frame pacing (measuring)
    bool fixedStep = false;  // every windowed frame advances 1/60 s (same frames run to run)
    std::string record;      // write a record of the run here
    std::string replay;      // play this record back
    bool verify = false;     // with replay: compare the positions' hashes with the record
    bool help = false;
    bool version = false;
    std::vector<std::string> errors;

    /// The names --scene takes.
    static const std::vector<std::string>& Scenes();
    /// Parses argv (--name value or --name=value); unknown options, bad values, unknown
    /// scenes and two modes at once (--scene, --level, --play, --replay) go to errors.
    static GameOptions Parse(int argc, const char* const* argv);
    /// The --help text: every option with what it does, the scenes, the environment.
    static std::string Help();
};

/// $XDG_DATA_HOME/hoplane, else ~/.local/share/hoplane, else ./hoplane-data.
std::string DefaultDataDir();
/// Where the log and the app events go: $XDG_STATE_HOME/hoplane, else
/// ~/.local/state/hoplane, else ./hoplane-data.
std::string DefaultStateDir();

#pragma once
// hoplane-levels, the designers' level tool: checks level files, races a level many
// times with a bot and reports the catalogue's difficulty ramp.
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Template.h"
#include "game/tools/ScreenBot.h"
#include "game/tools/StrandWatch.h"

namespace CLI {
class App;
}  // namespace CLI

namespace leveltool {

/// One finding of check: the place (node path, component and field) and what is wrong.
struct Finding {
    std::string field;
    std::string message;
};

/// Builds a copy of a level that has been read (the viewer stands it in its scene).
using LevelBuilder = std::function<void(const std::shared_ptr<const eng::Template>&)>;
/// Everything wrong with one level file (empty: the level is fine), each fault once, by
/// node name, and what building a copy says: by build, or else a copy made and dropped
/// between two resets of the services.
std::vector<Finding> CheckFile(const std::string& path, const LevelBuilder& build = {});
/// Checks every file, printing "file:field: message" lines to out; 0 when none had an
/// error, 1 otherwise.
int Check(const std::vector<std::string>& files, std::ostream& out);

/// A spot of a level seen from above: a platform or an obstacle.
struct MapItem {
    eng::Vector3 position;
    eng::Vector3 size;  // extent on the ground (x, z used)
    bool obstacle = false;
    bool player = false;  // on the player's lane
    std::string name;
    std::string kind;  // the platform's component type, or the obstacle's killer type
};

/// The figures of N races of one level.
struct PlayStats {
    std::string level;  // catalogue name
    std::string group;  // "Easy", ..., "Bonus"
    int races = 0;
    int wins = 0;
    int finished = 0;           // races that ended on an end screen (not out of time)
    std::vector<double> times;  // race seconds, one per race
    int deaths = 0;
    std::vector<std::pair<std::string, int>> deathsByObstacle;  // by count, most first
    std::vector<eng::Vector3> deathSpots;
    std::vector<MapItem> map;
    // Walkers (any lane) left alive with no platform under either sneaker for more than
    // StrandWatch::kLimit seconds: they could not step on, a fault of the level or game.
    std::vector<StrandWatch::Strand> strands;
    double longestOnNothing = 0;  // the longest such time of any walker, stranded or not

    double WinRate() const { return races ? static_cast<double>(wins) / races : 0; }
    double MedianTime() const;
    double TimeSpread() const;  // half the distance between the quartiles
    double DeathsPerRace() const { return races ? static_cast<double>(deaths) / races : 0; }
};

struct PlayOptions {
    int races = 10;
    BotProfile profile = BotProfile::Ideal;
    std::uint32_t seed = 1;  // race i plays with seed + i
};

/// The catalogue's levels in play order: normal groups, then the bonus levels, as
/// (name, group).
std::vector<std::pair<std::string, std::string>> Catalogue();
/// Races a catalogue level (by name or by its file's path); false with a reason when
/// the level is not in the catalogue.
bool Play(const std::string& level, const PlayOptions& options, PlayStats& stats,
          std::string& error);
/// The figures as plain lines.
void PrintStats(const PlayStats& stats, std::ostream& out);
/// A Markdown table of the levels, one row per level and profile (hold rows where given).
std::string MarkdownTable(const std::vector<PlayStats>& ideal, const std::vector<PlayStats>& human,
                          const std::vector<PlayStats>& hold = {});
/// The ramp chart: win rate bars and median time per level for the ideal and the
/// human-like bots, and the hold bot's win rate as a line where given. False when the
/// file cannot be written whole (why says so; nothing half written is left).
bool WriteChart(const std::string& path, const std::vector<PlayStats>& ideal,
                const std::vector<PlayStats>& human, std::string* why = nullptr,
                const std::vector<PlayStats>& hold = {});
/// A top-down map of the level with its death spots; fails as WriteChart does.
bool WriteMap(const std::string& path, const PlayStats& stats, std::string* why = nullptr);
/// Writes bytes to path whole: false with the reason when it cannot (a full disk
/// included), leaving no partial file behind.
bool WriteWhole(const std::string& path, const std::string& bytes, std::string& why);

/// The figures as text lines a worker process hands back (exact: the same figures
/// come back), and read back; false when the text is not such.
std::string SerializeStats(const PlayStats& stats);
bool DeserializeStats(const std::string& text, PlayStats& stats);

/// What report plays and how.
struct ReportOptions {
    PlayOptions play;
    std::string bots = "all";  // "ideal", "human", "hold", "both" (ideal, human) or "all"
    std::string outDir = "level-report";
    std::vector<std::string> levels;  // names or globs ("Easy0*"); empty: every level
    int jobs = 0;                     // worker processes; 0: one per core
    std::string worker;               // the tool's executable (default: this process's)
};
/// The catalogue levels report plays: those matching a pattern, in catalogue order;
/// unmatched lists the patterns that matched none.
std::vector<std::pair<std::string, std::string>> Select(const std::vector<std::string>& patterns,
                                                        std::vector<std::string>& unmatched);
/// Plays the levels with the bots and writes the report; the exit code.
int Report(const ReportOptions& options, std::ostream& out, std::ostream& err);

/// What the command line asked for: the command's inputs, and the command to run.
struct CommandLine {
    std::vector<std::string> files;
    PlayOptions play;
    std::string bots = "all";  // --bot as given (play: ideal, human or hold)
    std::string outDir = "level-report";
    std::vector<std::string> levels;  // report: names or globs
    int jobs = 0;                     // report: worker processes; 0: one per core
    int frames = 0;                   // view: close after N frames (0: when closed)
    std::string screenshot;           // view: the last frame as PNG
    std::function<int()> run;         // set by the command that was given
};

/// The commands and their options; a command's callback sets cl.run. A new command is a
/// subcommand here with its options and a callback.
void Describe(CLI::App& app, CommandLine& cl, std::ostream& out, std::ostream& err);
/// The --help text of the tool, or of one command.
std::string Help(const std::string& command = {});
/// The command line; returns the exit code (2: a usage error, one line on err).
int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace leveltool

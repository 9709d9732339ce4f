/*
 * Turns the command line into a GameOptions value and builds the --help text from the same set of
 * options. Parse and Help both give a fresh CLI::App to Describe, which binds the flags straight
 * to GameOptions fields and the options that take a value to the strings of a Raw. Once CLI11 has
 * split the arguments, Parse converts and checks those strings, then checks how the options
 * combine, and puts what it finds wrong into errors instead of printing or exiting. The directory
 * functions at the end work out default paths from the environment and create nothing on disk.
 */
#include "apps/hoplane/GameOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include <CLI/CLI.hpp>

#include "apps/HelpFormat.h"

namespace {
// True when the whole of s is one number that fits T. from_chars takes no leading space or plus
// sign, and a minus only for signed types, so "-1" parses for --frames but not for the unsigned
// seed.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    if (s.empty()) return false;
    // For "12x" this stores 12 and stops at the x, so out can change although the function returns
    // false. When the number is out of range, out keeps its old value.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size();
}
}  // namespace

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. Its order is the order shown in the help and in the unknown-scene message, and a name has
// to be in it for Parse to accept it.
const std::vector<std::string>& GameOptions::Scenes() {
    static const std::vector<std::string> scenes = {
        "look-check",         "preview",           "preview-finish",       "preview-models",
        "reward-icons",       "rig-look",          "screens-look",         "shop-look-0",
        "shop-look-1",        "shop-look-2",       "bonus-finish-look",    "revive-look",
        "defeat-look",        "chest-room-look",   "chest-room-won-look",  "finish-look",
        "finish-coming-look", "finish-owned-look", "finish-declined-look", "reward-look",
        "settings-look",      "pause-look"};
    return scenes;
}

namespace {

// What the game reads from its environment, for the help.
constexpr const char* kEnvironment =
    "Environment:\n"
    "  HOPLANE_ASSETS=DIR     the assets folder (default: share/hoplane beside the\n"
    "                         executable's folder, else the source tree's assets)\n"
    "  HOPLANE_GLES=1         ask for OpenGL ES 3.0 first (default: OpenGL 3.3, ES\n"
    "                         when that fails)\n"
    "  HOPLANE_NO_VSYNC=1     no vsync in the look scenes (look-check, preview*)\n"
    "  HOPLANE_LOG_QUIET=1    no log lines on stderr (the log file keeps them)\n"
    "  HOPLANE_LOOK_SCALE=2   screens-look at the design size, 1080 x 1920\n"
    "  HOPLANE_SHOP_DRAW=1    shop-look-N draws a sneaker first\n"
    "  HOPLANE_RIG_MODEL=Boy  rig-look with another body (Boy or None)\n"
    "  HOPLANE_STORE_TRACE=FILE  appends every state handed to the store (tests)\n"
    "  HOPLANE_KILL_AT=MOMENT:K[:US[:settle]]  --play SIGKILLs itself at the K-th\n"
    "                         frame of a moment (the economy's kill test)\n"
    "  XDG_DATA_HOME, XDG_STATE_HOME  where the progress and the log go (see\n"
    "                         --data-dir)\n";

// The options as CLI11 sees them; every value is taken as text and checked below, so each
// mistake is one line in the game's own words.
struct Raw {
    std::string frames, play, seed, dataDir, screenshot, scene, level, complexity, bot, record,
        replay;
    // These tell an option that was left out from one given with an empty value, which the strings
    // alone cannot. The app owns the options, so the pointers are valid only as long as it lives.
    CLI::Option *framesOpt = nullptr, *playOpt = nullptr, *seedOpt = nullptr, *dataDirOpt = nullptr,
                *screenshotOpt = nullptr, *sceneOpt = nullptr, *levelOpt = nullptr,
                *complexityOpt = nullptr, *botOpt = nullptr, *recordOpt = nullptr,
                *replayOpt = nullptr;
};

// CLI11 keeps references to the fields of c and r and writes to them while parsing, so both must
// outlive the parse.
void Describe(CLI::App& app, GameOptions& c, Raw& r) {
    helpformat::Use(app);
    app.description(
        "Hoplane, a 3D walking race: hold the screen (or the mouse button) to step.\n"
        "With no options the game opens in a window.");
    app.set_version_flag("--version", std::string("hoplane ") + HOPLANE_VERSION,
                         "print the version and exit");
    // TakeLast makes a repeated option override the earlier one: "--seed 1 --seed 2" runs with 2
    // instead of failing.
    auto text = [&](const char* name, std::string& into, const char* what, const char* type) {
        return app.add_option(name, into, what)
            ->type_name(type)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    };
    app.add_flag("--headless", c.headless,
                 "open no window: a fixed 1/60 s a frame, one JSON line of frame statistics "
                 "at exit");
    r.framesOpt = text("--frames", r.frames,
                       "stop after N frames (a headless run without it: 600); a windowed run "
                       "prints its frame statistics too",
                       "N");
    r.dataDirOpt = text("--data-dir", r.dataDir,
                        "keep the progress, the log and the app events in DIR (default: the "
                        "progress in $XDG_DATA_HOME/hoplane, the log and app events in "
                        "$XDG_STATE_HOME/hoplane)",
                        "DIR");
    r.seedOpt = text("--seed", r.seed, "the random seed, 0..4294967295", "S");
    r.screenshotOpt = text("--screenshot", r.screenshot, "write the last frame as PNG", "FILE.png");
    r.sceneOpt =
        text("--scene", r.scene, "run a look scene instead of the game (see Scenes)", "NAME");
    r.levelOpt = text("--level", r.level,
                      "race one level with plain stepping walkers; one JSON line per lane", "NAME");
    r.playOpt = text("--play", r.play,
                     "play N races in a row from the stored progress; one JSON line per race", "N");
    r.complexityOpt = text("--complexity", r.complexity, "the level list to play (default Easy)",
                           "Easy|Medium|Hard");
    // The value is optional here, hence expected(0, 1). A bare --bot leaves r.bot empty, and Parse
    // then keeps the default profile.
    r.botOpt = app.add_option("--bot", r.bot,
                              "a bot presses the screens and holds the pointer in races: ideal "
                              "(the default, lets go when waiting is needed), human or hold "
                              "(never lets go)")
                   ->type_name("[ideal|human|hold]")
                   ->expected(0, 1)
                   ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_flag("--uncapped", c.uncapped, "no vsync and no frame pacing (for measuring)");
    app.add_flag("--fixed-step", c.fixedStep,
                 "every windowed frame advances 1/60 s (the same frames run to run)");
    r.recordOpt = text("--record", r.record,
                       "record the run (seed, stored progress, input, positions' hashes)", "FILE");
    r.replayOpt =
        text("--replay", r.replay,
             "play a record back; prints the same race lines (exit 2: unreadable)", "FILE");
    app.add_flag("--verify", c.verify,
                 "with --replay: exit 1 naming the first frame whose hash differs");
    std::string scenes = "Scenes (--scene):\n ";
    // helpformat::Formatter overrides nothing for the footer, so the names are broken into lines
    // here. column is the length of the current line, 1 for its leading space. The first six names
    // bring it to 12, 20, 35, 50, 63 and 72; screens-look would make 85, so it starts the next
    // line.
    std::size_t column = 1;
    for (const std::string& s : GameOptions::Scenes()) {
        if (column + s.size() + 1 > 80) {
            scenes += "\n ";
            column = 1;
        }
        scenes += " " + s;
        column += s.size() + 1;
    }
    app.footer(scenes + "\n\n" + kEnvironment +
               "\nExit: 0 done; 1 a run that failed (a race not played out, a replay that\n"
               "differs); 2 a usage error or an unreadable record.");
}

}  // namespace

// Nothing is parsed here: c and r exist just to give Describe something to bind to, and their
// values are dropped.
std::string GameOptions::Help() {
    CLI::App app{"", "hoplane"};
    GameOptions c;
    Raw r;
    Describe(app, c, r);
    return app.help();
}

// A fault that CLI11 throws ends the parse with that one error. The checks after it carry on and
// collect everything they find, in the order written; main prints the first entry, so that order
// decides which mistake the player reads.
GameOptions GameOptions::Parse(int argc, const char* const* argv) {
    GameOptions c;
    Raw r;
    CLI::App app{"", "hoplane"};
    Describe(app, c, r);
    // Unknown arguments are left in app.remaining() instead of raising an exception, so the other
    // checks still run and the message can be worded below.
    app.allow_extras();
    try {
        // CLI11 wants a writable argv; it reads the arguments from the end.
        std::vector<std::string> args;
        // The loop goes backwards and stops before argv[0], the program name: "hoplane --seed 5"
        // becomes {"5", "--seed"}.
        for (int i = argc - 1; i >= 1; --i) args.emplace_back(argv[i]);
        app.parse(args);
    } catch (const CLI::CallForHelp&) {
        // Returning here skips the value checks, so "--help --frames x" shows the help and reports
        // no error.
        c.help = true;
        return c;
    } catch (const CLI::CallForVersion&) {
        c.version = true;
        return c;
    } catch (const CLI::ArgumentMismatch& e) {
        // "--frames: 1 required N missing": the option is the text before the colon.
        const std::string what = e.what();
        // If the message holds no colon, find gives npos and substr keeps the whole text.
        c.errors.push_back(what.substr(0, what.find(':')) + " needs a value");
        return c;
    } catch (const CLI::ParseError& e) {
        // The exception types caught above derive from ParseError too, so this handler has to come
        // last.
        c.errors.push_back(e.what());
        return c;
    }
    if (!app.remaining().empty()) {
        const std::string first = app.remaining().front();
        // An empty argument is shown as a pair of quotes, otherwise the message would end in
        // nothing.
        c.errors.push_back("unknown option " + (first.empty() ? "\"\"" : first));
    }
    auto given = [](const CLI::Option* o) { return o->count() > 0; };
    if (given(r.botOpt)) {
        c.bot = true;
        if (!r.bot.empty()) {
            if (auto p = ParseBotProfile(r.bot))
                c.botProfile = *p;
            else
                c.errors.push_back("--bot takes ideal, human or hold, not \"" + r.bot + "\"");
        }
    }
    // In GameOptions an empty string means "not set", so an empty value would be ignored without a
    // word; it is reported instead. The field then stays empty, and the combination checks below
    // treat the option as absent.
    auto name = [&](const CLI::Option* o, const std::string& v, std::string& into,
                    const char* what) {
        if (!given(o)) return;
        if (v.empty())
            c.errors.push_back(o->get_name() + " needs " + what);
        else
            into = v;
    };
    name(r.recordOpt, r.record, c.record, "a file name");
    name(r.replayOpt, r.replay, c.replay, "a file name");
    name(r.dataDirOpt, r.dataDir, c.dataDir, "a directory");
    name(r.screenshotOpt, r.screenshot, c.screenshot, "a file name");
    name(r.levelOpt, r.level, c.level, "a level name");
    // -1 is the stored mark for "run until quit", so a typed "--frames=-1" has to be refused here.
    // Zero is accepted.
    if (given(r.framesOpt) && (!ParseNumber(r.frames, c.frames) || c.frames < 0))
        c.errors.push_back("--frames takes a whole number >= 0");
    if (given(r.playOpt) && (!ParseNumber(r.play, c.play) || c.play < 1)) {
        // ParseNumber may have stored part of a bad value, such as 3 from "3x". Back at 0, it does
        // not count as a chosen mode below and cause a second error.
        c.play = 0;
        c.errors.push_back("--play takes a whole number >= 1");
    }
    if (given(r.seedOpt)) {
        // Read only after a successful parse, so it needs no initial value. Its type sets the
        // range: 4294967296 does not fit and is refused.
        std::uint32_t s;
        if (ParseNumber(r.seed, s))
            c.seed = s;
        else
            c.errors.push_back("--seed takes a whole number 0..4294967295");
    }
    if (given(r.sceneOpt)) {
        const auto& scenes = Scenes();
        // An empty name is not in the list either, so it gets the same message.
        if (std::find(scenes.begin(), scenes.end(), r.scene) == scenes.end()) {
            std::string known;
            for (const std::string& s : scenes) known += (known.empty() ? "" : ", ") + s;
            c.errors.push_back("unknown scene \"" + r.scene + "\" (scenes: " + known + ")");
        } else {
            c.scene = r.scene;
        }
    }
    if (given(r.complexityOpt)) {
        // The comparison is case-sensitive: "easy" is an error, and c.complexity then stays empty.
        if (r.complexity == "Easy" || r.complexity == "Medium" || r.complexity == "Hard")
            c.complexity = r.complexity;
        else
            c.errors.push_back("--complexity takes Easy, Medium or Hard");
    }
    // One mode a run: a scene, one level, or levels in a row.
    const int modes = !c.scene.empty() + !c.level.empty() + (c.play > 0) + !c.replay.empty();
    // The bools add up as 0 or 1: "--scene preview --play 2" gives 1 + 0 + 1 + 0 = 2 and is
    // refused.
    if (modes > 1)
        c.errors.push_back(
            "--scene, --level, --play and --replay each choose what the run does; give one");
    // A record is of the game itself; a replay takes its seed and input from the record.
    if (!c.record.empty() && (!c.scene.empty() || !c.level.empty() || !c.replay.empty()))
        c.errors.push_back(
            "--record records the game (a window, --play or --bot), not --scene, "
            "--level or --replay");
    // c.seed tests whether a seed is present, not its value, so --seed 0 conflicts as well;
    // --frames 0 does too, since "not given" is -1.
    if (!c.replay.empty() && (c.seed || c.bot || c.frames >= 0))
        c.errors.push_back(
            "--replay takes the seed, the input and the frames from the record: "
            "no --seed, --bot or --frames");
    if (c.verify && c.replay.empty()) c.errors.push_back("--verify checks a --replay");
    return c;
}

namespace {
// An XDG base directory: the variable when it is absolute (the rules say to ignore a
// relative one), else the default under the home directory.
std::string XdgDir(const char* variable, const char* underHome) {
    // An unset, empty or relative value falls through to HOME. With XDG_DATA_HOME=/srv/data the
    // result is /srv/data/hoplane; with "data" it is ignored.
    if (const char* x = std::getenv(variable); x && *x == '/') return std::string(x) + "/hoplane";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/" + underHome + "/hoplane";
    // Relative to the working directory. Both callers get this same name, so without usable
    // variables the progress and the log share one folder.
    return "hoplane-data";
}
}  // namespace

std::string DefaultDataDir() {
    return XdgDir("XDG_DATA_HOME", ".local/share");
}

std::string DefaultStateDir() {
    return XdgDir("XDG_STATE_HOME", ".local/state");
}

#include "apps/hoplane/GameOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

namespace {
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size();
}
}  // namespace

const std::vector<std::string>& GameOptions::Scenes() {
    static const std::vector<std::string> scenes = {
        "look-check",         "preview",           "preview-finish",       "preview-models",
        "reward-icons",       "rig-look",          "screens-look",         "shop-look-0",
        "shop-look-1",        "shop-look-2",       "bonus-finish-look",    "revive-look",
        "defeat-look",        "chest-room-look",   "chest-room-won-look",  "finish-look",
        "finish-coming-look", "finish-owned-look", "finish-declined-look", "reward-look"};
    return scenes;
}

const char* GameOptions::Usage() {
    return "usage: hoplane [--headless] [--frames N] [--data-dir DIR] [--seed S]\n"
           "               [--screenshot FILE.png] [--scene NAME] [--level NAME] [--play N] "
           "[--bot [ideal|human|hold]]\n"
           "               [--uncapped] [--fixed-step] [--complexity Easy|Medium|Hard]\n"
           "               [--record FILE]\n"
           "       hoplane --replay FILE [--verify] [--headless] [--data-dir DIR]\n";
}

GameOptions GameOptions::Parse(int argc, const char* const* argv) {
    GameOptions c;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        bool missing = false;
        auto value = [&](std::string_view name) -> std::string_view {
            if (i + 1 >= argc) {
                c.errors.push_back(std::string(name) + " needs a value");
                missing = true;
                return {};
            }
            return argv[++i];
        };
        if (a == "--headless") {
            c.headless = true;
        } else if (a == "--bot") {
            // A profile may follow; plain --bot is the ideal bot.
            c.bot = true;
            if (i + 1 < argc) {
                if (auto p = ParseBotProfile(argv[i + 1])) {
                    c.botProfile = *p;
                    ++i;
                } else if (std::string_view(argv[i + 1]).rfind("--", 0) != 0) {
                    c.errors.push_back("--bot takes ideal, human or hold, not \"" +
                                       std::string(argv[i + 1]) + "\"");
                    ++i;
                }
            }
        } else if (a == "--uncapped") {
            c.uncapped = true;
        } else if (a == "--fixed-step") {
            c.fixedStep = true;
        } else if (a == "--verify") {
            c.verify = true;
        } else if (a == "--record" || a == "--replay") {
            auto v = value(a);
            if (v.empty() && !missing)
                c.errors.push_back(std::string(a) + " needs a file name");
            else if (!missing)
                (a == "--record" ? c.record : c.replay) = std::string(v);
        } else if (a == "--help" || a == "-h") {
            c.help = true;
        } else if (a == "--frames") {
            auto v = value(a);
            if (!missing && (!ParseNumber(v, c.frames) || c.frames < 0))
                c.errors.push_back("--frames takes a whole number >= 0");
        } else if (a == "--play") {
            auto v = value(a);
            if (!missing && (!ParseNumber(v, c.play) || c.play < 1))
                c.errors.push_back("--play takes a whole number >= 1");
        } else if (a == "--seed") {
            auto v = value(a);
            std::uint32_t s;
            if (ParseNumber(v, s))
                c.seed = s;
            else if (!missing)
                c.errors.push_back("--seed takes a whole number 0..4294967295");
        } else if (a == "--data-dir") {
            auto v = value(a);
            if (v.empty() && !missing)
                c.errors.push_back("--data-dir needs a directory");
            else if (!missing)
                c.dataDir = std::string(v);
        } else if (a == "--screenshot") {
            auto v = value(a);
            if (v.empty() && !missing)
                c.errors.push_back("--screenshot needs a file name");
            else if (!missing)
                c.screenshot = std::string(v);
        } else if (a == "--scene") {
            auto v = value(a);
            const auto& scenes = Scenes();
            if (!missing && std::find(scenes.begin(), scenes.end(), v) == scenes.end()) {
                std::string known;
                for (const std::string& s : scenes) known += (known.empty() ? "" : ", ") + s;
                c.errors.push_back("unknown scene \"" + std::string(v) + "\" (scenes: " + known +
                                   ")");
            } else if (!missing) {
                c.scene = std::string(v);
            }
        } else if (a == "--level") {
            auto v = value(a);
            if (v.empty() && !missing)
                c.errors.push_back("--level needs a level name");
            else if (!missing)
                c.level = std::string(v);
        } else if (a == "--complexity") {
            auto v = value(a);
            if (v == "Easy" || v == "Medium" || v == "Hard")
                c.complexity = std::string(v);
            else if (!missing)
                c.errors.push_back("--complexity takes Easy, Medium or Hard");
        } else {
            c.errors.push_back("unknown option " + std::string(a));
        }
    }
    // One mode a run: a scene, one level, or levels in a row.
    const int modes = !c.scene.empty() + !c.level.empty() + (c.play > 0) + !c.replay.empty();
    if (modes > 1)
        c.errors.push_back(
            "--scene, --level, --play and --replay each choose what the run does; give one");
    // A record is of the game itself; a replay takes its seed and input from the record.
    if (!c.record.empty() && (!c.scene.empty() || !c.level.empty() || !c.replay.empty()))
        c.errors.push_back(
            "--record records the game (a window, --play or --bot), not --scene, "
            "--level or --replay");
    if (!c.replay.empty() && (c.seed || c.bot || c.frames >= 0))
        c.errors.push_back(
            "--replay takes the seed, the input and the frames from the record: "
            "no --seed, --bot or --frames");
    if (c.verify && c.replay.empty()) c.errors.push_back("--verify checks a --replay");
    return c;
}

std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/')
        return std::string(x) + "/hoplane";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.local/share/hoplane";
    return "hoplane-data";
}

#include "apps/hoplane/GameOptions.h"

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

const char* GameOptions::Usage() {
    return "usage: hoplane [--headless] [--frames N] [--data-dir DIR] [--seed S]\n"
           "               [--screenshot FILE.png] [--scene NAME] [--level NAME] [--play N] "
           "[--bot]\n"
           "               [--complexity Easy|Medium|Hard]\n";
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
            c.bot = true;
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
            c.screenshot = std::string(value(a));
        } else if (a == "--scene") {
            c.scene = std::string(value(a));
        } else if (a == "--level") {
            c.level = std::string(value(a));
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
    return c;
}

std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/')
        return std::string(x) + "/hoplane";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.local/share/hoplane";
    return "hoplane-data";
}

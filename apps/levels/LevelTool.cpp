/*
 * Backs a command-line tool that validates level files, races levels headless with a bot, and
 * turns the figures into text, Markdown and PNG pictures. Main has Describe declare the commands;
 * their callbacks just fill the CommandLine and store a closure in its run, which Main calls once
 * parsing has succeeded. Play fills a PlayStats, and PrintStats, MarkdownTable, WriteChart and
 * WriteMap read it without touching the game. Checking and racing both work on the game's global
 * state (services, saved preferences, level lists, the random generator), so they reset it around
 * their work and must not run at the same time in one process.
 */
#include "apps/levels/LevelTool.h"

#include "apps/levels/Schema.h"
#include "apps/levels/View.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include <CLI/CLI.hpp>

#include "apps/HelpFormat.h"

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Assets.h"
#include "engine/data/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "game/config/LevelStorage.h"
#include "game/core/GameScene.h"
#include "game/core/LevelCasher.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"
#include "game/flow/Services.h"
#include "game/level/LevelCheck.h"
#include "game/tools/HeadlessPlay.h"
#include "game/world/Cannon.h"
#include "game/world/CheckPointPlatform.h"
#include "game/world/FinishPlatform.h"
#include "game/world/Level.h"
#include "game/world/Pendulum.h"
#include "game/world/Platform.h"
#include "game/world/PusherPlatform.h"
#include "game/world/Road.h"
#include "game/world/RotatableCiller.h"
#include "game/world/Spikes.h"

namespace leveltool {
namespace {

using eng::TemplateNode;

constexpr std::int64_t kRaceBudget = 7200;  // two minutes of frames: a stuck race is lost

}  // namespace

namespace {

// "Level/0/3:Platform._eat" as the file names it: "Level/Lane0/P03:Platform._eat". The
// template reader counts children; a designer knows them by name. An index whose child
// has no name stays a number.
std::string NamedPath(const std::string& where, const eng::Json& root) {
    // Just the run of "/number" steps after the first name is translated. A place whose first
    // separator is ':' or '.' has no child indexes and comes back unchanged.
    std::size_t at = where.find_first_of("/:.");
    if (at == std::string::npos || where[at] != '/') return where;
    std::string out = where.substr(0, at);
    // Walks the JSON in step with the text: for "Level/0/3:Platform._eat", at goes from 5 to 7 to
    // 9, out grows to "Level/Lane0" and then "Level/Lane0/P03", and the tail ":Platform._eat" is
    // added at the end.
    eng::Json node = root;
    while (at < where.size() && where[at] == '/') {
        std::size_t end = at + 1;
        while (end < where.size() && std::isdigit(static_cast<unsigned char>(where[end]))) ++end;
        // A step counts as an index if it has at least one digit and nothing but digits up to the
        // next separator. Anything else, such as "/3b", ends the walk, and the rest is copied as
        // it stands.
        if (end == at + 1 ||
            (end < where.size() && where[end] != '/' && where[end] != ':' && where[end] != '.'))
            break;
        const std::size_t index = std::stoul(where.substr(at + 1, end - at - 1));
        node = node["children"].At(index);
        const eng::Json name = node["name"];
        out += "/" + (name.IsString() ? name.AsString() : where.substr(at + 1, end - at - 1));
        at = end;
    }
    return out + where.substr(at);
}

// A malformed file's error placed at its line and column, and the node that line is in
// (the level files hold one node a line).
Finding SyntaxError(const std::string& error, const std::string& text) {
    // Relies on the parser's wording "line N, column M: what". If either number is missing, the
    // whole error is reported under "format" with no place.
    const std::size_t lineAt = error.find("line ");
    int line = 0, column = 0;
    if (lineAt == std::string::npos ||
        std::sscanf(error.c_str() + lineAt, "line %d, column %d", &line, &column) != 2)
        return {"format", error};
    std::string what = error;
    if (const std::size_t colon = error.find(": ", lineAt); colon != std::string::npos)
        what = error.substr(colon + 2);
    // The nearest node opened on this line or above it.
    std::vector<std::string_view> lines;
    // The lines are views into text, not copies. At most as many as the error's line number are
    // gathered, so the last one is the faulty line and the backward walk starts there.
    std::string_view rest = text;
    while (!rest.empty() && static_cast<int>(lines.size()) < line) {
        const std::size_t nl = rest.find('\n');
        lines.push_back(rest.substr(0, nl));
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    }
    for (auto l = lines.rbegin(); l != lines.rend(); ++l) {
        // The match is literal and nine characters long, hence n + 9 for the start of the name. A
        // node written with other spacing, or with another key first, is passed over; if none
        // matches, the message names no node.
        const std::size_t n = l->find("{\"name\":\"");
        if (n == std::string_view::npos) continue;
        const std::size_t from = n + 9, to = l->find('"', from);
        if (to != std::string_view::npos) {
            what += " (in node \"" + std::string(l->substr(from, to - from)) + "\")";
            break;
        }
    }
    return {std::to_string(line) + ":" + std::to_string(column), what};
}

}  // namespace

// Goes from cheap to costly: size, read, JSON syntax, template, the game's checks, then building
// it. The first four stop at failure because the later steps need their result. The findings come
// in the order found, and an empty list means none. A build given by the caller replaces the trial
// instantiation at the end.
std::vector<Finding> CheckFile(const std::string& path, const LevelBuilder& build) {
    std::vector<Finding> out;
    std::error_code ec;
    // Asked before opening, so an oversized file is never loaded into memory. The limit compared
    // is kMaxAssetBytes while the message spells out its own figure, so the two have to change
    // together.
    const auto bytes = std::filesystem::file_size(path, ec);
    if (ec) return {{"file", "cannot be read: " + ec.message()}};
    if (bytes > eng::Assets::kMaxAssetBytes) return {{"file", "larger than 32 MB"}};
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    // A failed open leaves the fail bit on in. An empty file sets it on buffer instead, so it
    // passes here and goes on to the parser as empty text.
    if (!in && !in.eof()) return {{"file", "cannot be read"}};
    const std::string text = buffer.str();
    const eng::JsonDocument doc = eng::JsonDocument::Parse(text);
    if (!doc.Ok()) return {SyntaxError(doc.Error(), text)};
    // Services are reset here and at the end only when this function builds the level itself. With
    // a caller's build they are left alone, since the caller may have a game standing.
    if (!build) Services::ResetAll();
    // Every fault once, each where the designer finds it: by node name.
    std::set<std::pair<std::string, std::string>> said;
    std::set<std::string> told;  // the messages said, whatever their place
    // Both sets are filled before the strings are moved into out. said drops an exact repeat of
    // place and message; told remembers the message alone, for the lines below that come without a
    // place.
    auto add = [&](std::string field, std::string message) {
        told.insert(message);
        if (said.emplace(field, message).second)
            out.push_back({std::move(field), std::move(message)});
    };
    // Capture has to begin before the template is parsed, as the parser's complaints are read from
    // the log. seen lives outside the lambda, so each call to logged takes just the lines added
    // since the one before.
    eng::LogCapture log;
    std::size_t seen = 0;
    // The error lines logged since the last call: "file: where: what".
    auto logged = [&](const char* fallback, const std::set<std::string>& skip) {
        const std::vector<std::string> errors = log.Errors();
        for (; seen < errors.size(); ++seen) {
            std::string line = errors[seen], field = fallback;
            // rfind with position 0 is a "starts with" test. With path "a.json", the line "a.json:
            // a.json/0/3: bad value" becomes "Level/0/3: bad value" when the root is named Level,
            // and then splits into the place "Level/0/3" and the message "bad value".
            if (line.rfind(path + ": ", 0) == 0) {
                line.erase(0, path.size() + 2);
                // The template reader names the root by the file; the file names it itself.
                if (line.rfind(path, 0) == 0 && doc.Root()["name"].IsString())
                    line = doc.Root()["name"].AsString() + line.substr(path.size());
                // The text before the colon is a place only if the line's first space comes right
                // after that colon. "unknown key: x" has an earlier space, so it stays whole under
                // the fallback field.
                const std::size_t colon = line.find(": ");
                if (colon != std::string::npos &&
                    line.find(' ') == colon + 1) {  // a place has no spaces
                    field = NamedPath(line.substr(0, colon), doc.Root());
                    line.erase(0, colon + 2);
                }
            }
            // A field in skip is dropped whatever the new message says: one broken field is told
            // of once, by the game's checks, and not again by the build.
            if (skip.count(field)) continue;
            // A line without a place that repeats a fault already told of adds nothing.
            if (field == fallback && told.count(line)) continue;
            add(field, line);
        }
    };
    std::shared_ptr<const Template> tmpl = Templates::Parse(text, path);
    logged("format", {});
    // The general message is used only when the log gave nothing more exact.
    if (!tmpl || !tmpl->root) {
        if (out.empty()) add("format", "not a level template");
        return out;
    }
    // The checks the game runs before it plays a level, every fault of them.
    std::set<std::string> checked;
    // The places are kept for skip as the check spells them. A build line is held back only if
    // NamedPath yields exactly the same text for it.
    for (const LevelCheck::Problem& p : LevelCheck::CheckAll(*tmpl)) {
        checked.insert(p.where);
        add(p.where, p.reason);
    }
    // What building it says (values refused, defaults kept), but for the fields the
    // checks above have already told of.
    if (build) {
        // The callback is called for what it logs while building; nothing is taken back from it.
        build(tmpl);
        logged("build", checked);
        return out;
    }
    // A trial build: the object is wanted for the errors its creation logs. They are collected
    // before it is destroyed, so nothing logged during the teardown becomes a finding.
    GameObject* copy = Templates::Instantiate(tmpl);
    logged("build", checked);
    if (copy) Scene::DestroyImmediate(copy);
    Services::ResetAll();
    return out;
}

int Check(const std::vector<std::string>& files, std::ostream& out) {
    int bad = 0;
    for (const std::string& f : files) {
        // No build is passed, so every file is instantiated here and the services are reset around
        // it. One faulty file does not stop the rest.
        const auto found = CheckFile(f);
        for (const Finding& x : found) out << f << ":" << x.field << ": " << x.message << "\n";
        // The bool adds 0 or 1, so bad counts files with findings, not findings; the exit code
        // needs only whether it is zero.
        bad += !found.empty();
    }
    return bad ? 1 : 0;
}

// --- play -----------------------------------------------------------------------------

double PlayStats::MedianTime() const {
    // No races gives 0 rather than reading an empty list. The sort works on a copy, so times keeps
    // its race order. An odd count takes the middle value and an even one the mean of the middle
    // two: 1, 2, 3, 4 gives 2.5.
    if (times.empty()) return 0;
    std::vector<double> t = times;
    std::sort(t.begin(), t.end());
    const std::size_t n = t.size();
    return n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
}

double PlayStats::TimeSpread() const {
    // Half the distance between the quartiles, so one very slow race moves it little. For 10, 12,
    // 14, 20 the upper quartile sits at position 2.25, which is 15.5, the lower at 0.75, which is
    // 11.5, and the spread is 2. Fewer than two times have no spread.
    if (times.size() < 2) return 0;
    std::vector<double> t = times;
    std::sort(t.begin(), t.end());
    auto q = [&](double p) {
        // A quantile between two sorted values is interpolated linearly. hi is held at the last
        // index, so a position on the last value does not read past the end.
        const double at = p * static_cast<double>(t.size() - 1);
        const auto lo = static_cast<std::size_t>(at);
        const std::size_t hi = std::min(lo + 1, t.size() - 1);
        return t[lo] + (t[hi] - t[lo]) * (at - static_cast<double>(lo));
    };
    return (q(0.75) - q(0.25)) / 2;
}

// The groups come in their configured order with the bonus levels last. A level listed twice
// appears twice.
std::vector<std::pair<std::string, std::string>> Catalogue() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const LevelConfig& g : LevelStorage::LevelConfig())
        for (const LevelRef& r : g.Levels) out.emplace_back(r.name, ToString(g.LevelComplexity));
    for (const LevelRef& r : LevelStorage::BonusLevels()) out.emplace_back(r.name, "Bonus");
    return out;
}

namespace {

// What kills on an obstacle node: the type of its moving part.
std::string KillerKind(const GameObject& go) {
    // The first match wins, so the order decides for an obstacle holding more than one of these.
    // The strings are also the keys of KillerLetter, where an empty one becomes "?".
    if (go.GetComponentInChildren<Pendulum>(true)) return "Pendulum";
    if (go.GetComponentInChildren<Spikes>(true)) return "Spikes";
    if (go.GetComponentInChildren<PusherPlatform>(true)) return "PusherPlatform";
    if (go.GetComponentInChildren<RotatableCiller>(true)) return "RotatableCiller";
    if (go.GetComponentInChildren<Cannon>(true)) return "Cannon";
    return "";
}

// The level standing now, seen from above.
std::vector<MapItem> MapOfLevel() {
    std::vector<MapItem> out;
    // With no level standing the map is empty, which WriteMap and Culprit both accept.
    Level* level = LevelGenerator::CurrentLevel.Get();
    if (!level) return out;
    for (const Ref<Road>& road : level->Roads) {
        if (!road) continue;
        for (const Ref<Platform>& p : road->Platforms) {
            // A crumbling platform that fell waits far away: the map shows its gap.
            if (!p || p->SlotPoint().y > 50.0f) continue;
            MapItem m;
            m.position = p->SlotPoint();
            m.size = {1.2f, 0, 1.6f};
            if (const auto* box = p->GetGameObject()->GetComponent<eng::BoxCollider>()) {
                // The collider's size is in local units, so it is multiplied by the world scale: a
                // box 2 wide at scale 0.5 takes 1 unit on the map.
                const Vector3 s = p->GetTransform()->LossyScale();
                m.size = {box->Size().x * s.x, 0, box->Size().z * s.z};
            }
            m.name = p->GetGameObject()->Name();
            m.kind = p->TypeName();
            if (const auto* cp = dynamic_cast<const CheckPointPlatform*>(p.Get());
                cp && cp->GetCheckPointStatus() == CheckPointStatus::Portal)
                m.kind = "Portal";
            m.player = road->Type == RoadType::Player;
            // Any type but the plain one is appended to the name, as in "P03 CheckPointPlatform".
            // Culprit cites the whole of it, while WriteMap cuts it at the first space for its
            // label. A portal changes kind but keeps the type's name here.
            if (std::string_view(p->TypeName()) != "Platform")
                m.name += std::string(" ") + p->TypeName();
            out.push_back(m);
        }
        if (Transform* obstacles = road->GetTransform()->Find("Obstacles"))
            for (int i = 0; i < obstacles->ChildCount(); ++i) {
                Transform* t = obstacles->GetChild(i);
                // Left in, a KillZone would be drawn as an obstacle and could be picked by Culprit
                // as what killed the walker.
                if (t->GetGameObject()->Name() == "KillZone") continue;
                MapItem m;
                m.position = t->Position();
                // Obstacles get a fixed square and are not measured; position is what Culprit
                // judges them by.
                m.size = {0.8f, 0, 0.8f};
                m.obstacle = true;
                m.player = road->Type == RoadType::Player;
                m.name = t->GetGameObject()->Name();
                m.kind = KillerKind(*t->GetGameObject());
                out.push_back(m);
            }
    }
    return out;
}

// What killed the walker at spot: the nearest obstacle of its lane, else a fall.
std::string Culprit(const std::vector<MapItem>& map, Vector3 spot) {
    // Tries the causes in turn: an obstacle within 3 units, then a fall, then a platform within 2
    // units, then "other". Distances ignore height, so a walker knocked off and found far below is
    // still laid to the obstacle beside it.
    const MapItem* best = nullptr;
    // Starts as the farthest distance accepted and shrinks to the best found, so one variable
    // serves as both limit and record.
    float bestD = 3.0f;
    float lowest = 1e9f;
    for (const MapItem& m : map) {
        if (!m.player) continue;  // the player's walker dies on its own lane
        if (!m.obstacle) {
            // Gathers the lowest platform of the player's lane as the floor for the fall test.
            // With no such platform it stays at 1e9, and any spot then counts as a fall.
            lowest = std::min(lowest, m.position.y);
            continue;
        }
        const float d = std::hypot(m.position.x - spot.x, m.position.z - spot.z);
        if (d < bestD) {
            bestD = d;
            best = &m;
        }
    }
    if (best) {
        char at[64];
        // The x tells apart obstacles that share a name, and as it comes from the obstacle and not
        // from the death spot, deaths at one obstacle add up under one key, for example "Pendulum
        // (x 12)".
        std::snprintf(at, sizeof at, " (x %.0f)", best->position.x);
        return best->name + at;
    }
    if (spot.y < lowest - 0.5f) return "fall";
    // Else the platform it stood on or stepped to (a crumbling one, a moving one).
    const MapItem* near = nullptr;
    bestD = 2.0f;
    for (const MapItem& m : map) {
        const float d = std::hypot(m.position.x - spot.x, m.position.z - spot.z);
        if (m.player && !m.obstacle && d < bestD) {
            bestD = d;
            near = &m;
        }
    }
    return near ? "platform " + near->name : "other";
}

}  // namespace

bool Play(const std::string& levelArg, const PlayOptions& options, PlayStats& stats,
          std::string& error) {
    // "assets/levels/Easy03.json" and "Easy03" both give "Easy03", so a file finds its catalogue
    // place by its name without folder or extension.
    const std::string name = std::filesystem::path(levelArg).stem().string();
    Services::ResetAll();
    // A file is raced as it is now, in its catalogue place (a level outside the
    // catalogue as the second level of the Easy list); a bare name from the catalogue.
    std::shared_ptr<const Template> file;
    std::error_code ec;
    // With the error code argument, a path that does not exist gives false instead of throwing,
    // and the argument is then taken as a catalogue name.
    if (std::filesystem::is_regular_file(levelArg, ec)) {
        std::ifstream in(levelArg, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        eng::LogCapture log;
        file = Templates::Parse(text.str(), levelArg);
        LevelCheck::Problem problem;
        if (!file || !file->root || !LevelCheck::Check(*file, problem)) {
            // The log lines captured while parsing are not shown; the message sends the user to
            // the check command, which lists them.
            error = levelArg + " does not pass its checks (run hoplane-levels check on it)";
            return false;
        }
    }
    // Where the level comes in a fresh player's progress.
    int number = 0, generator = 0, bonusIndex = -1;
    LevelComplexity complexity = LevelComplexity::Easy;
    std::string group;
    int n = 0;
    for (const LevelConfig& g : LevelStorage::LevelConfig())
        for (std::size_t i = 0; i < g.Levels.size(); ++i) {
            ++n;
            // The !number test keeps the first place of a level listed more than once, while n
            // goes on counting.
            if (g.Levels[i].name == name && !number) {
                number = n;
                generator = static_cast<int>(i);
                complexity = g.LevelComplexity;
                group = ToString(g.LevelComplexity);
            }
        }
    const auto& bonus = LevelStorage::BonusLevels();
    // Bonus levels are looked up only for a bare name that no ordinary group holds. A bonus level
    // given as a file is therefore raced as one outside the catalogue.
    for (std::size_t i = 0; i < bonus.size() && !number && !file; ++i)
        if (bonus[i].name == name) {
            bonusIndex = static_cast<int>(i);
            // The bonus at index i goes with the (i + 1)th multiple of the interval: interval 5
            // and index 1 give level 10. An interval below 1 is raised to 1, so number cannot be 0
            // and read as not found.
            number = std::max(1, LevelStorage::XBonusLevel()) * static_cast<int>(i + 1);
            group = "Bonus";
        }
    const bool outside = !number;
    if (outside && !file) {
        error = name + " is not in the catalogue (configs/LevelStorage.json) nor a level file";
        return false;
    }
    if (outside) {
        number = 2;
        group = "outside the catalogue";
    }
    if (!file) {
        // Catalogue levels are read when first asked for: one that cannot be played is
        // refused here, as a file would be, rather than raced as no level at all.
        bool playable = false;
        // The name is compared first, so && asks for the template of a level with this name alone
        // and leaves the rest of the catalogue unread.
        for (const LevelConfig& g : LevelStorage::LevelConfig())
            for (const LevelRef& r : g.Levels) playable = playable || (r.name == name && r);
        for (const LevelRef& r : bonus) playable = playable || (r.name == name && r);
        if (!playable) {
            error = name + " does not pass its checks (run hoplane-levels check on it)";
            return false;
        }
    }
    // Cleared only now: the refusals above return with the caller's stats as they were.
    stats = PlayStats{};
    stats.level = name;
    stats.group = group;
    std::map<std::string, int> culprits;
    for (int race = 0; race < options.races; ++race) {
        // The order counts: reset what the last race left, then seed and write the progress keys,
        // then stage the level list, and only then load the scene that reads them.
        Services::ResetAll();
        // Race i gets seed + i, so the fourth race of a run with seed 1 has the seed that the
        // first race of a run with seed 4 has. The sum is unsigned and wraps to 0 past the largest
        // 32-bit value.
        const std::uint32_t seed = options.seed + static_cast<std::uint32_t>(race);
        eng::Random::InitState(seed);
        Prefs::SetInt(PlayerData::KeyCurrentLevel, number);
        Prefs::SetInt(PlayerData::KeyCurrentLevelIndexGenerator, generator);
        if (bonusIndex >= 0) {
            Prefs::SetInt(PlayerData::KeyBonusLevelIndexGenerated, bonusIndex);
            // A value that cannot equal a level number leaves the bonus still due. The other
            // branch stores this very number, marking its bonus as already given, so the ordinary
            // level is played.
            Prefs::SetInt(LevelGenerator::KeyLastIndexBonusGenerated, -1);
        } else {
            Prefs::SetInt(LevelGenerator::KeyLastIndexBonusGenerated, number);  // no bonus now
        }
        if (bonusIndex < 0) {
            // The race flow plays its Easy list: the level stands alone in it, at the
            // level number it has in the catalogue.
            LevelCasher::Init();
            // The file just read wins over the catalogue's copy of the same level. Otherwise the
            // template is found by group and by the index worked out above.
            std::shared_ptr<const Template> tmpl = file;
            for (const LevelConfig& g : LevelStorage::LevelConfig())
                if (!tmpl && g.LevelComplexity == complexity &&
                    generator < static_cast<int>(g.Levels.size()))
                    tmpl = g.Levels[static_cast<std::size_t>(generator)].Get();
            // Must follow LevelCasher::Init, so that this single entry is what stands in the list.
            // Levels of every difficulty go through Easy here; the index is then set to 0 because
            // the list has one entry, replacing the one written above.
            LevelCasher::Levels[LevelComplexity::Easy].assign(1, LevelRef{name, tmpl});
            Prefs::SetInt(PlayerData::KeyCurrentLevelIndexGenerator, 0);
        }
        GameScene::Register();
        eng::Scene::LoadSceneImmediate(GameScene::kMain);
        // The level as the race meets it, taken as it comes to stand: when a race's result
        // comes, the next level (a bonus level after level 4, say) stands in its place.
        std::vector<MapItem> raceMap;
        // raceMap is captured by reference and declared first, so it outlives the subscription.
        // The emptiness test keeps the first level that stands and ignores the ones after it.
        eng::Subscription standing = LevelGenerator::LevelChanged.Listen([&](Level*) {
            if (raceMap.empty()) raceMap = MapOfLevel();
        });
        bool raced = false;
        HeadlessPlay::Run(
            1, true, kRaceBudget,
            [&](const RaceResult& r) {
                raced = true;
                // The first race's map serves all the races: later deaths are matched with it and
                // drawn on it, so it must be set before the loop over deathSpots below.
                if (stats.map.empty()) stats.map = raceMap;
                ++stats.races;
                stats.wins += r.playerWon;
                // Lost races are timed too, so the median and the spread cover every race and not
                // just the wins.
                stats.times.push_back(r.seconds);
                stats.deaths += r.deaths;
                stats.strands.insert(stats.strands.end(), r.strands.begin(), r.strands.end());
                stats.longestOnNothing = std::max(stats.longestOnNothing, r.longestOnNothing);
                for (const Vector3& s : r.deathSpots) {
                    stats.deathSpots.push_back(s);
                    ++culprits[Culprit(stats.map, s)];
                }
            },
            {}, /*mistakes=*/false, options.profile, seed);
        // The world is torn down before the result is looked at, so a race that never started
        // leaves no scene behind either.
        eng::FrameLoop::ResetWorld();
        // Run came back without calling the handler. The whole call fails, as figures over fewer
        // races than asked for would mislead.
        if (!raced) {
            error = name + ": race " + std::to_string(race + 1) + " did not start";
            Services::ResetAll();
            return false;
        }
    }
    // The map yields its keys in alphabetical order and the stable sort keeps that among equal
    // counts, so the same deaths give the same list. The deadliest comes first, which
    // MarkdownTable relies on.
    for (const auto& [k, v] : culprits) stats.deathsByObstacle.emplace_back(k, v);
    std::stable_sort(stats.deathsByObstacle.begin(), stats.deathsByObstacle.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    Services::ResetAll();
    return true;
}

void PrintStats(const PlayStats& s, std::ostream& out) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "%s (%s): won %d of %d races (%.0f%%); finish time median %.1f s, spread "
                  "+-%.1f s; %.2f deaths per race; %zu stranded walkers (longest on nothing "
                  "%.1f s)\n",
                  s.level.c_str(), s.group.c_str(), s.wins, s.races, 100 * s.WinRate(),
                  s.MedianTime(), s.TimeSpread(), s.DeathsPerRace(), s.strands.size(),
                  s.longestOnNothing);
    out << line;
    for (const StrandWatch::Strand& st : s.strands) {
        std::snprintf(line, sizeof line, "  stranded: %s walker at x %.1f, z %.1f for %.1f s\n",
                      st.player ? "the player's" : "a computer", st.where.x, st.where.z,
                      st.seconds);
        out << line;
    }
    for (const auto& [what, count] : s.deathsByObstacle) {
        // The division is guarded because PlayStats may hold no races.
        std::snprintf(line, sizeof line, "  deaths at %s: %d (%.2f per race)\n", what.c_str(),
                      count, s.races ? static_cast<double>(count) / s.races : 0.0);
        out << line;
    }
}

std::string MarkdownTable(const std::vector<PlayStats>& ideal, const std::vector<PlayStats>& human,
                          const std::vector<PlayStats>& hold) {
    std::string t =
        "| # | level | group | bot | win rate | median time (s) | spread (s) | deaths/race | "
        "deadliest |\n|---|---|---|---|---|---|---|---|---|\n";
    const std::size_t n = std::max({ideal.size(), human.size(), hold.size()});
    // Goes level by level, then bot by bot, so the rows to be compared lie together. The lists are
    // matched by index alone: entry i must be the same level in each. A shorter or empty list just
    // has no row there.
    for (std::size_t i = 0; i < n; ++i)
        for (const auto* list : {&ideal, &human, &hold}) {
            if (i >= list->size()) continue;
            const PlayStats& s = (*list)[i];
            char row[320];
            const std::string worst = s.deathsByObstacle.empty()
                                          ? "-"
                                          : s.deathsByObstacle.front().first + " ×" +
                                                std::to_string(s.deathsByObstacle.front().second);
            // The first column is the position in the lists, counted from 1. The bot's name comes
            // from which list the pointer addresses, since PlayStats does not carry it.
            std::snprintf(row, sizeof row,
                          "| %zu | %s | %s | %s | %d/%d (%.0f%%) | %.1f | %.1f | %.2f | %s |\n",
                          i + 1, s.level.c_str(), s.group.c_str(),
                          list == &ideal   ? "ideal"
                          : list == &human ? "human"
                                           : "hold",
                          s.wins, s.races, 100 * s.WinRate(), s.MedianTime(), s.TimeSpread(),
                          s.DeathsPerRace(), worst.c_str());
            t += row;
        }
    return t;
}

// --- files -----------------------------------------------------------------------------

bool WriteWhole(const std::string& path, const std::string& bytes, std::string& why) {
    // Leaves the whole content or no file at all. Opening truncates, so after a failure the file's
    // earlier content is gone too.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        why = std::strerror(errno);
        return false;
    }
    // The flush is part of the test because buffered bytes may meet a full disk only when they are
    // pushed out, after fwrite has already counted them as written.
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
    if (!ok) why = std::strerror(errno);
    // fclose stands first in the condition so the handle is released in every case. Its error is
    // reported only when nothing failed before, so why keeps the first cause.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    if (!ok) std::remove(path.c_str());
    return ok;
}

// --- pictures --------------------------------------------------------------------------

namespace {

// A canvas of three bytes a pixel, red, green, blue, row by row from the top left, white at the
// start. The drawing methods all end in Set, which does the clipping.
struct Image {
    int w, h;
    std::vector<unsigned char> px;
    Image(int width, int height)
        : w(width), h(height), px(static_cast<std::size_t>(w * h * 3), 255) {}
    void Set(int x, int y, std::uint32_t rgb) {
        // Points outside are dropped, so callers may draw shapes that reach over the edge without
        // checking.
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        unsigned char* p = &px[static_cast<std::size_t>((y * w + x) * 3)];
        // The casts keep the low eight bits: 0x2f6fd0 is stored as 0x2f, 0x6f, 0xd0.
        p[0] = static_cast<unsigned char>(rgb >> 16);
        p[1] = static_cast<unsigned char>(rgb >> 8);
        p[2] = static_cast<unsigned char>(rgb);
    }
    void Rect(int x0, int y0, int x1, int y1, std::uint32_t rgb) {
        // The corners may come in either order and both are painted, so a Rect from 0 to 16 is 17
        // pixels wide.
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Set(x, y, rgb);
    }
    void Line(int x0, int y0, int x1, int y1, std::uint32_t rgb, int thick = 1) {
        // One step more than the longer side leaves no gaps along the line and keeps the divisor
        // from being 0 when both ends are the same point.
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1;
        for (int i = 0; i <= steps; ++i) {
            const int x = x0 + (x1 - x0) * i / steps, y = y0 + (y1 - y0) * i / steps;
            // Each step stamps a square of side 2 * (thick / 2) + 1, so thickness 1 gives one
            // pixel, and 2 and 3 both give three.
            Rect(x - thick / 2, y - thick / 2, x + thick / 2, y + thick / 2, rgb);
        }
    }
    // A 3x5 font, scaled.
    void Text(int x, int y, const std::string& s, std::uint32_t rgb, int scale = 2) {
        // Each character takes four cells of advance, three for the glyph and one for the gap.
        // Letters are raised to capitals first because the font has no small ones.
        for (char ch : s) {
            const char* g = Glyph(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
            for (int r = 0; r < 5; ++r)
                for (int c = 0; c < 3; ++c)
                    if (g[r * 3 + c] == '#')
                        Rect(x + c * scale, y + r * scale, x + c * scale + scale - 1,
                             y + r * scale + scale - 1, rgb);
            x += 4 * scale;
        }
    }
    // Text reading upward from (x, y), its baseline to the left.
    void TextUp(int x, int y, const std::string& s, std::uint32_t rgb, int scale = 2) {
        // The glyph is turned a quarter: its columns run up from y and its rows run right from x,
        // with the top of the letter at x. y is the lower end of the text, so a caller has to
        // start below by TextWidth.
        for (char ch : s) {
            const char* g = Glyph(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
            for (int r = 0; r < 5; ++r)
                for (int c = 0; c < 3; ++c)
                    if (g[r * 3 + c] == '#')
                        Rect(x + r * scale, y - c * scale - scale + 1, x + r * scale + scale - 1,
                             y - c * scale, rgb);
            y -= 4 * scale;
        }
    }
    static int TextWidth(const std::string& s, int scale = 2) {
        // The gap after the last character does not count: three characters at scale 2 take 3 * 8
        // - 2 = 22 pixels. The length is in bytes.
        return s.empty() ? 0 : static_cast<int>(s.size()) * 4 * scale - scale;
    }
    static const char* Glyph(char c) {
        // Each glyph is fifteen cells, five rows of three, with '#' for ink. Text and TextUp index
        // all fifteen unchecked, so a new entry must have exactly that many.
        static const std::map<char, const char*> font = {
            {'0', "####.##.##.####"}, {'1', ".#.##..#..#.###"}, {'2', "###..#####..###"},
            {'3', "###..####..####"}, {'4', "#.##.####..#..#"}, {'5', "####..###..####"},
            {'6', "####..####.####"}, {'7', "###..#..#..#..#"}, {'8', "####.#####.####"},
            {'9', "####.####..####"}, {'A', ".#.#.#####.##.#"}, {'B', "##.#.###.#.###."},
            {'C', "####..#..#..###"}, {'D', "##.#.##.##.###."}, {'E', "####..####..###"},
            {'F', "####..####..#.."}, {'G', "####..#.##.####"}, {'H', "#.##.#####.##.#"},
            {'I', "###.#..#..#.###"}, {'K', "#.##.###.#.##.#"}, {'L', "#..#..#..#..###"},
            {'M', "#.########.##.#"}, {'N', "##.#.##.##.##.#"}, {'O', "####.##.##.####"},
            {'P', "####.#####..#.."}, {'R', "##.#.###.#.##.#"}, {'S', "####..###..####"},
            {'T', "###.#..#..#..#."}, {'U', "#.##.##.##.####"}, {'W', "#.##.########.#"},
            {'Y', "#.##.#.#..#..#."}, {'%', "#.#..#.#.#..#.#"}, {'.', ".............#."},
            {':', "....#.....#...."}, {'-', "......###......"}, {' ', "..............."},
            {'J', "..#..#..##.####"}, {'Q', "####.##.####..#"}, {'V', "#.##.##.##.#.#."},
            {'X', "#.##.#.#.#.##.#"}, {'Z', "###..#.#.#..###"}, {'_', "............###"},
            {'(', ".#.#..#..#...#."}, {')', ".#...#..#..#.#."}, {'/', "..#..#.#.#..#.."},
            {'+', "....#.###.#...."}, {'#', "#.####.#.####.#"}, {'?', "###..#.#.....#."}};
        auto it = font.find(c);
        // A character the font lacks becomes a blank of full size, so the text after it keeps its
        // place.
        return it == font.end() ? "..............." : it->second;
    }
    bool Save(const std::string& path, std::string* why) const {
        // The PNG is built in memory first, so a failed encoding never touches the path. why may
        // be null when the caller does not want the reason.
        std::string png;
        // The encoder may hand over the data in pieces, hence the append. The lambda captures
        // nothing because it has to convert to a plain function pointer; the target string travels
        // through the context argument.
        const auto append = [](void* to, void* data, int size) {
            static_cast<std::string*>(to)->append(static_cast<const char*>(data),
                                                  static_cast<std::size_t>(size));
        };
        std::string reason;
        if (!stbi_write_png_to_func(append, &png, w, h, 3, px.data(), w * 3))
            reason = "the picture could not be encoded";
        else if (WriteWhole(path, png, reason))
            return true;
        if (why) *why = reason;
        return false;
    }
};

constexpr std::uint32_t kIdeal = 0x2f6fd0, kHuman = 0xe07020, kHold = 0x30a050, kGrid = 0xdddddd,
                        kInk = 0x222222;

// A platform kind's colour on the maps (the player's lane; the computer lanes paler).
std::uint32_t KindColour(const std::string& kind) {
    static const std::map<std::string, std::uint32_t, std::less<>> colours = {
        {"StartPlatform", 0x2f9a48},   {"CheckPointPlatform", 0x2f6fd0}, {"Portal", 0x8a3fc0},
        {"FinishPlatform", 0x1c1c1c},  {"MovementPlatform", 0x1aa3a3},   {"ShitPlatform", 0x946432},
        {"CrusheblPlatform", 0xe8962a}};
    const auto it = colours.find(kind);
    // Kinds without an entry share one colour, the plain "Platform" among them; the legend's first
    // swatch depends on that.
    return it == colours.end() ? 0x5a6478 : it->second;
}
std::uint32_t Paler(std::uint32_t rgb) {
    std::uint32_t out = 0;
    // Mixes each channel with two parts of white: (c + 511) / 3 turns 0 into 170, 90 into 200, and
    // leaves 255 at 255. No channel can exceed 255, so none spills into its neighbour.
    for (int shift : {16, 8, 0}) out |= ((((rgb >> shift) & 0xff) + 0x1ff) / 3) << shift;
    return out;
}
// The letter an obstacle kind is marked with on the maps.
const char* KillerLetter(const std::string& kind) {
    // Matches the strings KillerKind returns. A new obstacle kind needs an entry in both, and a
    // swatch in WriteMap's legend, or it shows as "?".
    if (kind == "Pendulum") return "P";
    if (kind == "Spikes") return "S";
    if (kind == "PusherPlatform") return "U";
    if (kind == "RotatableCiller") return "R";
    if (kind == "Cannon") return "C";
    return "?";
}

}  // namespace

bool WriteChart(const std::string& path, const std::vector<PlayStats>& ideal,
                const std::vector<PlayStats>& human, std::string* why,
                const std::vector<PlayStats>& hold) {
    const std::size_t n = std::max({ideal.size(), human.size(), hold.size()});
    // All in pixels: the win rate panel on top, the time panel gap below it, and one column of
    // width col for each level.
    const int col = 64, left = 70, top = 40, panel = 220, gap = 60;
    // Each level by its whole name: across its column when it fits, else reading upward.
    int labels = 30;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& name = (i < ideal.size() ? ideal[i] : human[i]).level;
        // A column has 60 pixels for a name: seven characters take 54 and fit, eight take 62 and
        // are turned upright. The bottom strip grows to the longest upright name, counted up to
        // 400 pixels.
        if (Image::TextWidth(name) > col - 4)
            labels = std::max(labels, std::min(Image::TextWidth(name), 400) + 20);
    }
    // With no levels the picture still gets one column, so the grid and the titles have room.
    Image img(left + col * static_cast<int>(std::max<std::size_t>(n, 1)) + 30,
              top + 2 * panel + gap + 20 + labels);
    // Starting at 10 keeps the scale from being 0, as it is a divisor below. The tenth added
    // leaves headroom over the slowest median.
    double maxTime = 10;
    for (const auto* l : {&ideal, &human})
        for (const PlayStats& s : *l) maxTime = std::max(maxTime, s.MedianTime() * 1.1);
    const int winBase = top + panel, timeBase = top + 2 * panel + gap;
    // Five lines a panel, from 0 to 100% and from 0 to maxTime. The time labels are cut to whole
    // seconds, while the points are placed by the exact scale.
    for (int k = 0; k <= 4; ++k) {
        const int y = winBase - panel * k / 4, yt = timeBase - panel * k / 4;
        img.Line(left, y, img.w - 20, y, kGrid);
        img.Line(left, yt, img.w - 20, yt, kGrid);
        img.Text(8, y - 5, std::to_string(25 * k) + "%", kInk);
        img.Text(8, yt - 5, std::to_string(static_cast<int>(maxTime * k / 4)) + " S", kInk);
    }
    img.Text(left, 10, "WIN RATE", kInk, 3);
    img.Text(left + 200, 14, "IDEAL", kIdeal, 2);
    img.Text(left + 260, 14, "HUMAN", kHuman, 2);
    if (!hold.empty()) img.Text(left + 320, 14, "HOLD", kHold, 2);
    img.Text(left, winBase + gap / 2 - 2, "MEDIAN TIME", kInk, 3);
    // The last point drawn for each bot, by x and y. A negative x means none yet, which no real
    // column can have, so the first level draws a mark without a line.
    int prev[2][2] = {{-1, -1}, {-1, -1}};
    int holdPrev[2] = {-1, -1};
    for (std::size_t i = 0; i < n; ++i) {
        const int x = left + col * static_cast<int>(i);
        if (i < hold.size()) {  // the hold bot's win rate: a line over the bars
            const int hx = x + col / 2;
            // Heights are measured up from the base line: a win rate of 0.75 on a 220 pixel panel
            // is 165 pixels.
            const int hy = winBase - static_cast<int>(panel * hold[i].WinRate());
            if (holdPrev[0] >= 0) img.Line(holdPrev[0], holdPrev[1], hx, hy, kHold, 2);
            img.Rect(hx - 3, hy - 3, hx + 3, hy + 3, kHold);
            holdPrev[0] = hx;
            holdPrev[1] = hy;
        }
        // k picks the colour, the bar's offset and the previous point together. It must advance
        // even when a list has no entry here, or the human bot would be drawn as the ideal one.
        int k = 0;
        for (const auto* l : {&ideal, &human}) {
            const std::uint32_t colour = k == 0 ? kIdeal : kHuman;
            if (i < l->size()) {
                const PlayStats& s = (*l)[i];
                const int h = static_cast<int>(panel * s.WinRate());
                const int bx = x + 10 + k * 22;
                img.Rect(bx, winBase - h, bx + 18, winBase, colour);
                const int ty = timeBase - static_cast<int>(panel * s.MedianTime() / maxTime);
                const int tx = x + col / 2;
                // A level missing from one list leaves prev as it was, so the line runs on from
                // the last level that had figures.
                if (prev[k][0] >= 0) img.Line(prev[k][0], prev[k][1], tx, ty, colour, 2);
                img.Rect(tx - 3, ty - 3, tx + 3, ty + 3, colour);
                prev[k][0] = tx;
                prev[k][1] = ty;
            }
            ++k;
        }
        const PlayStats& any = i < ideal.size() ? ideal[i] : i < human.size() ? human[i] : hold[i];
        std::string label = any.level;
        // Fifty characters measure 398 pixels and still fit; a longer name is cut to 48 plus two
        // dots, which is 398 again and stays within the strip reserved above.
        if (Image::TextWidth(label) > 400) label = label.substr(0, 48) + "..";
        if (Image::TextWidth(label) <= col - 4)
            img.Text(x + (col - Image::TextWidth(label)) / 2, timeBase + 12, label, kInk);
        else
            img.TextUp(x + col / 2 - 5, timeBase + 12 + Image::TextWidth(label), label, kInk);
    }
    return img.Save(path, why);
}

bool WriteMap(const std::string& path, const PlayStats& s, std::string* why) {
    float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
    for (const MapItem& m : s.map) {
        // Uses the full size on each side, not the half, so the outermost platforms get some space
        // around them.
        x0 = std::min(x0, m.position.x - m.size.x);
        x1 = std::max(x1, m.position.x + m.size.x);
        z0 = std::min(z0, m.position.z - m.size.z);
        z1 = std::max(z1, m.position.z + m.size.z);
    }
    // An empty map would leave the bounds inverted at 1e9; one square unit gives the picture real
    // dimensions.
    if (s.map.empty()) x0 = z0 = 0, x1 = z1 = 1;
    const float scale = 24;  // pixels per unit
    const int margin = 30, title = 30, numbers = 16, legend = 84;
    // The scale is fixed, so the picture grows with the level: 100 units give 2460 pixels. The
    // width stays between 1000, which leaves room for the legend, and 8000, so what lies beyond
    // about 330 units is cut at the right edge.
    const int w = std::max(1000, std::min(8000, static_cast<int>((x1 - x0) * scale) + 2 * margin));
    const int mapH = std::min(2000, static_cast<int>((z1 - z0) * scale));
    const int h = title + mapH + numbers + 2 * margin + legend;
    Image img(w, h);
    // x along the picture, +z up; each kind its colour, the computer lanes paler.
    const int bottom = title + margin + mapH;
    auto px = [&](float x) { return margin + static_cast<int>((x - x0) * scale); };
    // Picture rows count downward while z counts up, so z is subtracted from the bottom line.
    auto py = [&](float z) { return bottom - static_cast<int>((z - z0) * scale); };
    // Drawn in list order, later over earlier. MapOfLevel puts a lane's obstacles after its
    // platforms, which keeps the marks visible.
    for (const MapItem& m : s.map) {
        const std::uint32_t kind = m.obstacle ? 0xc03030 : KindColour(m.kind);
        const int l = px(m.position.x - m.size.x / 2), r = px(m.position.x + m.size.x / 2);
        const int t = py(m.position.z + m.size.z / 2), b = py(m.position.z - m.size.z / 2);
        img.Rect(l, t, r, b, m.player ? kind : Paler(kind));
        if (m.obstacle) {
            img.Text((l + r) / 2 - 2, (t + b) / 2 - 4, KillerLetter(m.kind), 0xffffff, 2);
        } else if (m.player) {
            // The platform's name just below it, as the table cites it ("platform P13").
            const std::string name = m.name.substr(0, m.name.find(' '));
            // The name drops to the smaller scale when it is more than 6 pixels wider than its
            // platform, so neighbours are less likely to run into each other.
            const int big = Image::TextWidth(name, 2) <= r - l + 6 ? 2 : 1;
            const int tw = Image::TextWidth(name, big);
            img.Text((l + r - tw) / 2, b + 3, name, kInk, big);
        }
    }
    // The deaths of all the races come after the platforms and obstacles, so the crosses lie on
    // top.
    for (const Vector3& d : s.deathSpots) {
        const int cx = px(d.x), cy = py(d.z);
        img.Line(cx - 6, cy - 6, cx + 6, cy + 6, 0x000000, 3);
        img.Line(cx - 6, cy + 6, cx + 6, cy - 6, 0x000000, 3);
    }
    char heading[160];
    std::snprintf(heading, sizeof heading, "%s %s %d DEATHS IN %d RACES", s.level.c_str(),
                  s.group.c_str(), s.deaths, s.races);
    img.Text(margin, 8, heading, kInk);
    // The legend: platform kinds, obstacle letters, the death mark.
    int x = margin, y = h - legend + 8;
    // x and y are shared by reference and move on with each call, so the order of the calls is the
    // order of the legend. An entry that would cross the right margin starts a new row.
    auto swatch = [&](std::uint32_t rgb, const char* letter, const std::string& what) {
        const int need = 24 + Image::TextWidth(what) + 18;
        if (x + need > w - margin) {
            x = margin;
            y += 24;
        }
        img.Rect(x, y, x + 16, y + 16, rgb);
        if (letter) img.Text(x + 6, y + 3, letter, 0xffffff, 2);
        img.Text(x + 24, y + 3, what, kInk, 2);
        x += need;
    };
    swatch(KindColour("Platform"), nullptr, "platform");
    swatch(KindColour("StartPlatform"), nullptr, "start");
    swatch(KindColour("CheckPointPlatform"), nullptr, "checkpoint");
    swatch(KindColour("Portal"), nullptr, "portal");
    swatch(KindColour("FinishPlatform"), nullptr, "finish");
    swatch(KindColour("MovementPlatform"), nullptr, "moving");
    swatch(KindColour("ShitPlatform"), nullptr, "door");
    swatch(KindColour("CrusheblPlatform"), nullptr, "crumbling");
    swatch(0xc03030, "P", "pendulum");
    swatch(0xc03030, "S", "spikes");
    swatch(0xc03030, "U", "pusher");
    swatch(0xc03030, "R", "rotating killer");
    swatch(0xc03030, "C", "cannon");
    swatch(0xffffff, nullptr, "death");
    // Draws the cross into the swatch just made. x has already moved past it by 24 + text + 18, so
    // x - text - 40 is 2 pixels inside its left edge. These lines must directly follow the "death"
    // call.
    img.Line(x - Image::TextWidth("death") - 40, y + 2, x - Image::TextWidth("death") - 28, y + 14,
             0x000000, 3);
    img.Line(x - Image::TextWidth("death") - 40, y + 14, x - Image::TextWidth("death") - 28, y + 2,
             0x000000, 3);
    swatch(Paler(KindColour("Platform")), nullptr, "paler: computer lanes");
    return img.Save(path, why);
}

// --- command line --------------------------------------------------------------------

namespace {

// A value CLI11 hands over as text, checked here so the mistake reads in the tool's words.
CLI::Validator WholeNumber(long lo, long hi) {
    // CLI11 takes an empty string as accepted and any other as the error text.
    return CLI::Validator(
        [lo, hi](std::string& s) -> std::string {
            char* end = nullptr;
            // strtol sets errno on overflow but never clears it, so an old value would refuse a
            // good number. The test of end refuses trailing text such as "12x".
            errno = 0;
            const long v = std::strtol(s.c_str(), &end, 10);
            const bool ok = !s.empty() && end && *end == '\0' && errno == 0 && v >= lo && v <= hi;
            return ok ? ""
                      : "takes a whole number " + std::to_string(lo) + ".." + std::to_string(hi);
        },
        "");
}

CLI::Validator OneOf(std::vector<std::string> names) {
    // Joins the names for the message: three of them read "ideal, human or hold". The validator
    // keeps its own copies of both, since it is called long after this function has returned.
    std::string shown;
    for (std::size_t i = 0; i < names.size(); ++i)
        shown += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return CLI::Validator(
        [names, shown](std::string& s) -> std::string {
            return std::find(names.begin(), names.end(), s) != names.end() ? "" : "takes " + shown;
        },
        "");
}

// One line for a usage error: "--races takes a whole number 1..10000".
std::string OneLine(const CLI::ParseError& e) {
    // Rewrites the two commonest errors and cuts the rest to their first line. "--races: 1
    // required N missing" becomes "--races needs a value", and in a validation error the ": "
    // after the option's name becomes a space.
    std::string what = e.what();
    // "--races: 1 required N missing"
    if (e.get_name() == "ArgumentMismatch" && what.find(" missing") != std::string::npos)
        return what.substr(0, what.find(':')) + " needs a value";
    if (e.get_name() == "ValidationError")
        if (const auto colon = what.find(": "); colon != std::string::npos)
            what.replace(colon, 2, " ");
    if (const auto nl = what.find('\n'); nl != std::string::npos) what.resize(nl);
    return what;
}

// The racing commands run the game headless, quietly (the figures are the output).
int Headless(const std::function<int()>& run) {
    eng::Log::SetConsole(false);
    eng::PlatformOptions platform;
    platform.headless = true;
    // run needs the platform up, and the world is torn down while it still is, hence ResetWorld
    // before Shutdown.
    eng::Platform::Init(platform);
    const int rc = run();
    eng::FrameLoop::ResetWorld();
    eng::Platform::Shutdown();
    return rc;
}

int PlayFiles(const std::vector<std::string>& files, const PlayOptions& opt, std::ostream& out,
              std::ostream& err) {
    int rc = 0;
    for (const std::string& f : files) {
        PlayStats s;
        std::string why;
        if (!Play(f, opt, s, why)) {
            err << "hoplane-levels: " << why << "\n";
            // A level that cannot be raced is reported and the next one still gets its turn; the
            // exit code stays 1 whatever follows.
            rc = 1;
            continue;
        }
        PrintStats(s, out);
        // A walker that stood on nothing, alive, past the limit could never step on.
        if (!s.strands.empty()) {
            err << "hoplane-levels: " << s.level << ": " << s.strands.size()
                << " walkers stranded on nothing for more than " << StrandWatch::kLimit << " s\n";
            rc = 1;
        }
    }
    return rc;
}

}  // namespace

// The callbacks keep references to cl, out and err, so all three must outlive both the parse and
// the later call of cl.run. They start no work themselves, because CLI11 calls them while parsing.
void Describe(CLI::App& app, CommandLine& cl, std::ostream& out, std::ostream& err) {
    helpformat::Use(app);
    app.description(
        "The designers' level tool: checks level files, races levels with a bot and reports "
        "the catalogue's difficulty ramp (assets/levels/README.md).");
    app.set_version_flag("--version", std::string("hoplane-levels ") + HOPLANE_VERSION,
                         "print the version and exit");
    app.require_subcommand(1);
    // The options the racing commands share.
    auto raceOptions = [&cl](CLI::App* c, std::vector<std::string> bots, const char* bot) {
        // Shared by play, report and the worker, all writing to the same cl fields. The defaults
        // in the help are plain text, bot included; the values in force are those cl starts with,
        // so a change has to be made in both.
        c->add_option("--races", cl.play.races, "races a level (default 10)")
            ->type_name("N")
            ->check(WholeNumber(1, 10000));
        c->add_option("--seed", cl.play.seed, "race i plays with seed S + i (default 1)")
            ->type_name("S")
            ->check(WholeNumber(0, 4294967295L));
        std::string names;
        for (const std::string& b : bots) names += (names.empty() ? "" : "|") + b;
        c->add_option("--bot", cl.bots,
                      "how the bot races: " + names + " (default " + std::string(bot) + ")")
            ->type_name(names)
            ->check(OneOf(bots));
    };

    CLI::App* check = app.add_subcommand(
        "check", "validate level files: the format, what the game reads, and that they can be won");
    check->add_option("FILE", cl.files, "level files (assets/levels/*.json)")
        ->type_name("")
        ->required();
    check->callback([&cl, &out] {
        cl.run = [&cl, &out] {
            // The findings are the lines: the log's own copies of them would be said twice.
            eng::Log::SetConsole(false);
            // The console is silenced only around the check and then switched back on.
            const int rc = Check(cl.files, out);
            eng::Log::SetConsole(true);
            return rc;
        };
    });

    CLI::App* play =
        app.add_subcommand("play", "race each level N times with the bot and print its figures");
    play->add_option("FILE", cl.files, "catalogue levels, by name or file")
        ->type_name("")
        ->required();
    raceOptions(play, {"ideal", "human", "hold"}, "ideal");
    play->callback([&cl, &out, &err] {
        // cl.bots is turned into a profile here for the commands that race a single bot. A name
        // that does not parse would leave the profile as it was.
        if (auto p = ParseBotProfile(cl.bots)) cl.play.profile = *p;
        cl.run = [&cl, &out, &err] {
            return Headless([&] { return PlayFiles(cl.files, cl.play, out, err); });
        };
    });

    CLI::App* report = app.add_subcommand(
        "report", "race the catalogue; write report.md, ramp.png and a map per level");
    // "both" and "all" stand for several bots, so this command passes the text on to Report
    // instead of parsing it into one profile.
    raceOptions(report, {"ideal", "human", "hold", "both", "all"}, "all");
    report->add_option("--out", cl.outDir, "the report's folder (default level-report)")
        ->type_name("DIR")
        ->check(CLI::Validator(
            [](std::string& s) { return s.empty() ? std::string("needs a directory") : ""; }, ""));
    report
        ->add_option("--levels", cl.levels,
                     "only these levels, by name or glob (Easy0*), comma-separated, in "
                     "catalogue order (default: every level)")
        ->type_name("NAME|GLOB,...")
        ->delimiter(',');
    report
        ->add_option("--jobs", cl.jobs,
                     "races at once, one worker process each (default: one per core)")
        ->type_name("N")
        ->check(WholeNumber(1, 256));
    report->callback([&cl, &out, &err] {
        cl.run = [&cl, &out, &err] {
            ReportOptions ro;
            ro.play = cl.play;
            ro.bots = cl.bots;
            ro.outDir = cl.outDir;
            ro.levels = cl.levels;
            ro.jobs = cl.jobs;
            return Headless([&] { return Report(ro, out, err); });
        };
    });

    // A report's worker: one level, one bot, the figures as exact text on stdout.
    CLI::App* worker = app.add_subcommand("race-stats", "");
    worker->group("");  // not for people: left out of the help
    worker->add_option("FILE", cl.files, "")->required();
    raceOptions(worker, {"ideal", "human", "hold"}, "ideal");
    worker->callback([&cl, &out, &err] {
        if (auto p = ParseBotProfile(cl.bots)) cl.play.profile = *p;
        cl.run = [&cl, &out, &err] {
            return Headless([&]() -> int {
                // The output is one record of figures, so exactly one level is taken; more count
                // as a usage error, exit code 2. Failures go to err, so out carries nothing but a
                // complete record.
                if (cl.files.size() != 1) return 2;
                PlayStats st;
                std::string why;
                if (!Play(cl.files.front(), cl.play, st, why)) {
                    err << "hoplane-levels: " << why << "\n";
                    return 1;
                }
                out << SerializeStats(st);
                return 0;
            });
        };
    });

    CLI::App* view = app.add_subcommand(
        "view", "show a level in a window with a free camera, reloaded when the file changes");
    view->add_option("FILE", cl.files, "a level file")->type_name("")->required()->expected(1);
    view->add_option("--frames", cl.frames, "close after N frames (default: when closed)")
        ->type_name("N")
        ->check(WholeNumber(1, 100000000));
    view->add_option("--screenshot", cl.screenshot, "write the last frame as PNG")
        ->type_name("PNG");
    view->callback([&cl, &out, &err] {
        cl.run = [&cl, &out, &err] {
            ViewOptions vo;
            vo.file = cl.files.front();
            vo.frames = cl.frames;
            vo.screenshot = cl.screenshot;
            eng::Log::SetConsole(false);  // the viewer says the check's lines itself
            return View(vo, out, err);
        };
    });

    CLI::App* schema =
        app.add_subcommand("schema", "write the JSON Schemas of the level and template formats");
    schema
        ->add_option("DIR", cl.outDir,
                     "where (default docs): level.schema.json, template.schema.json")
        ->type_name("");
    schema->callback([&cl, &out, &err] {
        // outDir is shared with report, and its starting value here means that no DIR was given.
        // If report's default changes, this comparison has to change with it.
        if (cl.outDir == "level-report") cl.outDir = "docs";
        cl.run = [&cl, &out, &err] { return WriteSchemas(cl.outDir, out, err); };
    });

    // Set last: the commands would take it for their own help too.
    app.footer(
        "Run hoplane-levels COMMAND --help for a command's options.\n"
        "Exit: 0 all well, 1 a fault found (or a file not written), 2 a usage error.");
}

// Builds the whole command line just to print its help: nothing is parsed, so no callback runs. A
// command must be one that Describe declares, as CLI11 throws on an unknown name.
std::string Help(const std::string& command) {
    CLI::App app{"", "hoplane-levels"};
    CommandLine cl;
    std::ostringstream none;
    Describe(app, cl, none, none);
    if (command.empty()) return app.help();
    return app.get_subcommand(command)->help("hoplane-levels");
}

int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"", "hoplane-levels"};
    CommandLine cl;
    Describe(app, cl, out, err);
    try {
        std::vector<std::string> args;  // CLI11 reads them from the end
        // Filled from the last argument back to the first, leaving out argv[0].
        for (int i = argc - 1; i >= 1; --i) args.emplace_back(argv[i]);
        // Help and version requests arrive as exceptions derived from ParseError, so their
        // handlers must come before the general one, or they would end as usage errors with code
        // 2.
        app.parse(args);
    } catch (const CLI::CallForHelp&) {
        // The help of the command asked about, or of the tool.
        const auto asked = app.get_subcommands();
        out << (asked.empty() ? app.help() : asked.front()->help("hoplane-levels"));
        return 0;
    } catch (const CLI::CallForVersion&) {
        out << "hoplane-levels " << HOPLANE_VERSION << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        std::string line = OneLine(e);
        // Two common mistakes get a clearer line than the parser's: no arguments at all, and a
        // first word that is neither an option nor a known command.
        if (argc < 2)
            line = "give a command: check, view, schema, play or report";
        else if (app.get_subcommands().empty() && argv[1][0] != '-')
            line = "unknown command " + std::string(argv[1]);
        err << "hoplane-levels: " << line << " (hoplane-levels --help lists the commands)\n";
        return 2;
    }
    // Runs outside the try block, after the whole line has been accepted, so no work starts on a
    // command line with an error in it.
    return cl.run ? cl.run() : 2;
}

}  // namespace leveltool

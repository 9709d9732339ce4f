#include "apps/levels/LevelTool.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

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
#include "game/core/Level.h"
#include "game/core/LevelCasher.h"
#include "game/core/LevelCheck.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"
#include "game/core/Road.h"
#include "game/core/Services.h"
#include "game/tools/HeadlessPlay.h"
#include "game/world/CheckPointPlatform.h"
#include "game/world/FinishPlatform.h"
#include "game/world/Platform.h"

namespace leveltool {
namespace {

using eng::TemplateNode;

constexpr std::int64_t kRaceBudget = 7200;  // two minutes of frames: a stuck race is lost

}  // namespace

std::vector<Finding> CheckFile(const std::string& path) {
    std::vector<Finding> out;
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(path, ec);
    if (ec) return {{"file", "cannot be read: " + ec.message()}};
    if (bytes > eng::Assets::kMaxAssetBytes) return {{"file", "larger than 32 MB"}};
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) return {{"file", "cannot be read"}};
    Services::ResetAll();
    eng::LogCapture log;
    std::shared_ptr<const Template> tmpl = Templates::Parse(text.str(), path);
    auto logged = [&](const char* field) {
        for (const std::string& e : log.Errors()) out.push_back({field, e});
    };
    if (!tmpl || !tmpl->root) {
        logged("format");
        if (out.empty()) out.push_back({"format", "not a level template"});
        return out;
    }
    // The checks the game runs before it plays a level, every fault of them; one that
    // stops the reading is the only one.
    LevelCheck::Problem problem;
    if (!LevelCheck::CheckReadable(*tmpl, problem)) {
        out.push_back({problem.where, problem.reason});
        return out;
    }
    for (const LevelCheck::Problem& p : LevelCheck::CheckAll(*tmpl))
        out.push_back({p.where, p.reason});
    // What building it says (values refused, defaults kept).
    GameObject* copy = Templates::Instantiate(tmpl);
    logged("build");
    if (copy) Scene::DestroyImmediate(copy);
    Services::ResetAll();
    return out;
}

int Check(const std::vector<std::string>& files, std::ostream& out) {
    int bad = 0;
    for (const std::string& f : files) {
        const auto found = CheckFile(f);
        for (const Finding& x : found) out << f << ":" << x.field << ": " << x.message << "\n";
        bad += !found.empty();
    }
    return bad ? 1 : 0;
}

// --- play -----------------------------------------------------------------------------

double PlayStats::MedianTime() const {
    if (times.empty()) return 0;
    std::vector<double> t = times;
    std::sort(t.begin(), t.end());
    const std::size_t n = t.size();
    return n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
}

double PlayStats::TimeSpread() const {
    if (times.size() < 2) return 0;
    std::vector<double> t = times;
    std::sort(t.begin(), t.end());
    auto q = [&](double p) {
        const double at = p * static_cast<double>(t.size() - 1);
        const auto lo = static_cast<std::size_t>(at);
        const std::size_t hi = std::min(lo + 1, t.size() - 1);
        return t[lo] + (t[hi] - t[lo]) * (at - static_cast<double>(lo));
    };
    return (q(0.75) - q(0.25)) / 2;
}

std::vector<std::pair<std::string, std::string>> Catalogue() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const LevelConfig& g : LevelStorage::LevelConfig())
        for (const LevelRef& r : g.Levels) out.emplace_back(r.name, ToString(g.LevelComplexity));
    for (const LevelRef& r : LevelStorage::BonusLevels()) out.emplace_back(r.name, "Bonus");
    return out;
}

namespace {

// The level standing now, seen from above.
std::vector<MapItem> MapOfLevel() {
    std::vector<MapItem> out;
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
                const Vector3 s = p->GetTransform()->LossyScale();
                m.size = {box->Size().x * s.x, 0, box->Size().z * s.z};
            }
            m.name = p->GetGameObject()->Name();
            m.player = road->Type == RoadType::Player;
            if (std::string_view(p->TypeName()) != "Platform")
                m.name += std::string(" ") + p->TypeName();
            out.push_back(m);
        }
        if (Transform* obstacles = road->GetTransform()->Find("Obstacles"))
            for (int i = 0; i < obstacles->ChildCount(); ++i) {
                Transform* t = obstacles->GetChild(i);
                if (t->GetGameObject()->Name() == "KillZone") continue;
                MapItem m;
                m.position = t->Position();
                m.size = {0.8f, 0, 0.8f};
                m.obstacle = true;
                m.player = road->Type == RoadType::Player;
                m.name = t->GetGameObject()->Name();
                out.push_back(m);
            }
    }
    return out;
}

// What killed the walker at spot: the nearest obstacle of its lane, else a fall.
std::string Culprit(const std::vector<MapItem>& map, Vector3 spot) {
    const MapItem* best = nullptr;
    float bestD = 3.0f;
    float lowest = 1e9f;
    for (const MapItem& m : map) {
        if (!m.player) continue;  // the player's walker dies on its own lane
        if (!m.obstacle) {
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
    const std::string name = std::filesystem::path(levelArg).stem().string();
    Services::ResetAll();
    // A file is raced as it is now, in its catalogue place (a level outside the
    // catalogue as the second level of the Easy list); a bare name from the catalogue.
    std::shared_ptr<const Template> file;
    std::error_code ec;
    if (std::filesystem::is_regular_file(levelArg, ec)) {
        std::ifstream in(levelArg, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        eng::LogCapture log;
        file = Templates::Parse(text.str(), levelArg);
        LevelCheck::Problem problem;
        if (!file || !file->root || !LevelCheck::Check(*file, problem)) {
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
            if (g.Levels[i].name == name && !number) {
                number = n;
                generator = static_cast<int>(i);
                complexity = g.LevelComplexity;
                group = ToString(g.LevelComplexity);
            }
        }
    const auto& bonus = LevelStorage::BonusLevels();
    for (std::size_t i = 0; i < bonus.size() && !number && !file; ++i)
        if (bonus[i].name == name) {
            bonusIndex = static_cast<int>(i);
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
        for (const LevelConfig& g : LevelStorage::LevelConfig())
            for (const LevelRef& r : g.Levels) playable = playable || (r.name == name && r);
        for (const LevelRef& r : bonus) playable = playable || (r.name == name && r);
        if (!playable) {
            error = name + " does not pass its checks (run hoplane-levels check on it)";
            return false;
        }
    }
    stats = PlayStats{};
    stats.level = name;
    stats.group = group;
    std::map<std::string, int> culprits;
    for (int race = 0; race < options.races; ++race) {
        Services::ResetAll();
        const std::uint32_t seed = options.seed + static_cast<std::uint32_t>(race);
        eng::Random::InitState(seed);
        Prefs::SetInt(PlayerData::KeyCurrentLevel, number);
        Prefs::SetInt(PlayerData::KeyCurrentLevelIndexGenerator, generator);
        if (bonusIndex >= 0) {
            Prefs::SetInt(PlayerData::KeyBonusLevelIndexGenerated, bonusIndex);
            Prefs::SetInt(LevelGenerator::KeyLastIndexBonusGenerated, -1);
        } else {
            Prefs::SetInt(LevelGenerator::KeyLastIndexBonusGenerated, number);  // no bonus now
        }
        if (bonusIndex < 0) {
            // The race flow plays its Easy list: the level stands alone in it, at the
            // level number it has in the catalogue.
            LevelCasher::Init();
            std::shared_ptr<const Template> tmpl = file;
            for (const LevelConfig& g : LevelStorage::LevelConfig())
                if (!tmpl && g.LevelComplexity == complexity &&
                    generator < static_cast<int>(g.Levels.size()))
                    tmpl = g.Levels[static_cast<std::size_t>(generator)].Get();
            LevelCasher::Levels[LevelComplexity::Easy].assign(1, LevelRef{name, tmpl});
            Prefs::SetInt(PlayerData::KeyCurrentLevelIndexGenerator, 0);
        }
        GameScene::Register();
        eng::Scene::LoadSceneImmediate(GameScene::kMain);
        bool raced = false;
        HeadlessPlay::Run(
            1, true, kRaceBudget,
            [&](const RaceResult& r) {
                raced = true;
                if (stats.map.empty()) stats.map = MapOfLevel();
                ++stats.races;
                stats.wins += r.playerWon;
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
        eng::FrameLoop::ResetWorld();
        if (!raced) {
            error = name + ": race " + std::to_string(race + 1) + " did not start";
            Services::ResetAll();
            return false;
        }
    }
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
    for (std::size_t i = 0; i < n; ++i)
        for (const auto* list : {&ideal, &human, &hold}) {
            if (i >= list->size()) continue;
            const PlayStats& s = (*list)[i];
            char row[320];
            const std::string worst = s.deathsByObstacle.empty()
                                          ? "-"
                                          : s.deathsByObstacle.front().first + " ×" +
                                                std::to_string(s.deathsByObstacle.front().second);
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
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
    if (!ok) why = std::strerror(errno);
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    if (!ok) std::remove(path.c_str());
    return ok;
}

// --- pictures --------------------------------------------------------------------------

namespace {

struct Image {
    int w, h;
    std::vector<unsigned char> px;
    Image(int width, int height)
        : w(width), h(height), px(static_cast<std::size_t>(w * h * 3), 255) {}
    void Set(int x, int y, std::uint32_t rgb) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        unsigned char* p = &px[static_cast<std::size_t>((y * w + x) * 3)];
        p[0] = static_cast<unsigned char>(rgb >> 16);
        p[1] = static_cast<unsigned char>(rgb >> 8);
        p[2] = static_cast<unsigned char>(rgb);
    }
    void Rect(int x0, int y0, int x1, int y1, std::uint32_t rgb) {
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Set(x, y, rgb);
    }
    void Line(int x0, int y0, int x1, int y1, std::uint32_t rgb, int thick = 1) {
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1;
        for (int i = 0; i <= steps; ++i) {
            const int x = x0 + (x1 - x0) * i / steps, y = y0 + (y1 - y0) * i / steps;
            Rect(x - thick / 2, y - thick / 2, x + thick / 2, y + thick / 2, rgb);
        }
    }
    // A 3x5 font, scaled.
    void Text(int x, int y, const std::string& s, std::uint32_t rgb, int scale = 2) {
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
    static const char* Glyph(char c) {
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
            {':', "....#.....#...."}, {'-', "......###......"}, {' ', "..............."}};
        auto it = font.find(c);
        return it == font.end() ? "..............." : it->second;
    }
    bool Save(const std::string& path, std::string* why) const {
        std::string png;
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

std::string ShortName(const std::string& level) {
    // Easy01 -> E01, Bonus02 -> B02.
    std::string digits;
    for (char c : level)
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    return std::string(1, level.empty() ? '?' : level[0]) + digits;
}

}  // namespace

bool WriteChart(const std::string& path, const std::vector<PlayStats>& ideal,
                const std::vector<PlayStats>& human, std::string* why,
                const std::vector<PlayStats>& hold) {
    const std::size_t n = std::max({ideal.size(), human.size(), hold.size()});
    const int col = 64, left = 70, top = 40, panel = 220, gap = 60;
    Image img(left + col * static_cast<int>(std::max<std::size_t>(n, 1)) + 30,
              top + 2 * panel + gap + 50);
    double maxTime = 10;
    for (const auto* l : {&ideal, &human})
        for (const PlayStats& s : *l) maxTime = std::max(maxTime, s.MedianTime() * 1.1);
    const int winBase = top + panel, timeBase = top + 2 * panel + gap;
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
    int prev[2][2] = {{-1, -1}, {-1, -1}};
    int holdPrev[2] = {-1, -1};
    for (std::size_t i = 0; i < n; ++i) {
        const int x = left + col * static_cast<int>(i);
        if (i < hold.size()) {  // the hold bot's win rate: a line over the bars
            const int hx = x + col / 2;
            const int hy = winBase - static_cast<int>(panel * hold[i].WinRate());
            if (holdPrev[0] >= 0) img.Line(holdPrev[0], holdPrev[1], hx, hy, kHold, 2);
            img.Rect(hx - 3, hy - 3, hx + 3, hy + 3, kHold);
            holdPrev[0] = hx;
            holdPrev[1] = hy;
        }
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
                if (prev[k][0] >= 0) img.Line(prev[k][0], prev[k][1], tx, ty, colour, 2);
                img.Rect(tx - 3, ty - 3, tx + 3, ty + 3, colour);
                prev[k][0] = tx;
                prev[k][1] = ty;
            }
            ++k;
        }
        const PlayStats& any = i < ideal.size() ? ideal[i] : i < human.size() ? human[i] : hold[i];
        img.Text(x + 12, timeBase + 12, ShortName(any.level), kInk);
    }
    return img.Save(path, why);
}

bool WriteMap(const std::string& path, const PlayStats& s, std::string* why) {
    float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
    for (const MapItem& m : s.map) {
        x0 = std::min(x0, m.position.x - m.size.x);
        x1 = std::max(x1, m.position.x + m.size.x);
        z0 = std::min(z0, m.position.z - m.size.z);
        z1 = std::max(z1, m.position.z + m.size.z);
    }
    if (s.map.empty()) x0 = z0 = 0, x1 = z1 = 1;
    const float scale = 24;  // pixels per unit
    const int margin = 30;
    const int w = std::min(8000, static_cast<int>((x1 - x0) * scale) + 2 * margin);
    const int h = std::min(2000, static_cast<int>((z1 - z0) * scale) + 2 * margin + 30);
    Image img(w, h);
    // x along the picture, +z up; the player's lane darker than the computer lanes.
    auto px = [&](float x) { return margin + static_cast<int>((x - x0) * scale); };
    auto py = [&](float z) { return h - margin - static_cast<int>((z - z0) * scale); };
    for (const MapItem& m : s.map) {
        const std::uint32_t c = m.obstacle ? 0xc03030 : m.player ? 0x5a6478 : 0xb4bcc8;
        img.Rect(px(m.position.x - m.size.x / 2), py(m.position.z - m.size.z / 2),
                 px(m.position.x + m.size.x / 2), py(m.position.z + m.size.z / 2), c);
    }
    for (const Vector3& d : s.deathSpots) {
        const int cx = px(d.x), cy = py(d.z);
        img.Line(cx - 6, cy - 6, cx + 6, cy + 6, 0x000000, 3);
        img.Line(cx - 6, cy + 6, cx + 6, cy - 6, 0x000000, 3);
    }
    char title[160];
    std::snprintf(title, sizeof title, "%s %s %d DEATHS IN %d RACES", s.level.c_str(),
                  s.group.c_str(), s.deaths, s.races);
    img.Text(margin, 8, title, kInk);
    return img.Save(path, why);
}

// --- command line --------------------------------------------------------------------

namespace {

const char* kUsage =
    "usage: hoplane-levels check FILE...\n"
    "       hoplane-levels play FILE... [--races N] [--bot ideal|human|hold] [--seed S]\n"
    "       hoplane-levels report [--races N] [--bot ideal|human|hold|both|all]\n"
    "                              [--seed S] [--out DIR]\n";

bool Number(std::string_view s, long& out, long lo, long hi) {
    char* end = nullptr;
    const std::string t(s);
    out = std::strtol(t.c_str(), &end, 10);
    return !t.empty() && end && *end == '\0' && out >= lo && out <= hi;
}

}  // namespace

int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    if (argc < 2) {
        err << kUsage;
        return 2;
    }
    const std::string mode = argv[1];
    std::vector<std::string> files;
    PlayOptions opt;
    std::string outDir = "level-report", bots = "all";
    bool botGiven = false;
    for (int i = 2; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&]() -> std::string_view { return i + 1 < argc ? argv[++i] : ""; };
        long v = 0;
        if (a == "--races") {
            if (!Number(value(), v, 1, 10000)) {
                err << "hoplane-levels: --races takes a whole number 1..10000\n";
                return 2;
            }
            opt.races = static_cast<int>(v);
        } else if (a == "--seed") {
            if (!Number(value(), v, 0, 4294967295L)) {
                err << "hoplane-levels: --seed takes a whole number 0..4294967295\n";
                return 2;
            }
            opt.seed = static_cast<std::uint32_t>(v);
        } else if (a == "--bot") {
            bots = std::string(value());
            botGiven = true;
            if (!ParseBotProfile(bots) &&
                !(mode == "report" && (bots == "both" || bots == "all"))) {
                err << "hoplane-levels: --bot takes ideal, human or hold"
                    << (mode == "report" ? " (or both: ideal and human; all: the three)" : "")
                    << "\n";
                return 2;
            }
        } else if (a == "--out") {
            outDir = std::string(value());
            if (outDir.empty()) {
                err << "hoplane-levels: --out needs a directory\n";
                return 2;
            }
        } else if (a.rfind("--", 0) == 0) {
            err << "hoplane-levels: unknown option " << a << "\n" << kUsage;
            return 2;
        } else {
            files.emplace_back(a);
        }
    }
    if (mode == "check") {
        if (files.empty()) {
            err << kUsage;
            return 2;
        }
        return Check(files, out);
    }
    eng::Log::SetConsole(false);
    eng::PlatformOptions platform;
    platform.headless = true;
    eng::Platform::Init(platform);
    int rc = 0;
    if (mode == "play") {
        if (files.empty()) {
            err << kUsage;
            rc = 2;
        }
        if (botGiven) opt.profile = *ParseBotProfile(bots);
        for (const std::string& f : files) {
            PlayStats s;
            std::string why;
            if (!Play(f, opt, s, why)) {
                err << "hoplane-levels: " << why << "\n";
                rc = 1;
                continue;
            }
            PrintStats(s, out);
            // A walker that stood on nothing, alive, past the limit could never step on.
            if (!s.strands.empty()) {
                err << "hoplane-levels: " << s.level << ": " << s.strands.size()
                    << " walkers stranded on nothing for more than " << StrandWatch::kLimit
                    << " s\n";
                rc = 1;
            }
        }
    } else if (mode == "report") {
        // The folder is made (or found) before the long play, so a wrong --out is said at once.
        std::error_code ec;
        std::filesystem::create_directories(outDir, ec);
        if (!ec && !std::filesystem::is_directory(outDir, ec) && !ec)
            ec = std::make_error_code(std::errc::not_a_directory);
        if (ec) {
            err << "hoplane-levels: cannot write the report to " << outDir << ": " << ec.message()
                << "\n";
            eng::FrameLoop::ResetWorld();
            eng::Platform::Shutdown();
            return 1;
        }
        std::vector<PlayStats> ideal, human, hold;
        for (const auto& [name, group] : Catalogue())
            for (BotProfile p : {BotProfile::Ideal, BotProfile::Human, BotProfile::Hold}) {
                const bool wanted = bots == "all" || ParseBotProfile(bots) == p ||
                                    (bots == "both" && p != BotProfile::Hold);
                if (!wanted) continue;
                PlayOptions o = opt;
                o.profile = p;
                PlayStats s;
                std::string why;
                if (!Play(name, o, s, why)) {
                    err << "hoplane-levels: " << why << "\n";
                    rc = 1;
                    continue;
                }
                err << BotProfileName(p) << ": ";
                PrintStats(s, err);
                (p == BotProfile::Ideal   ? ideal
                 : p == BotProfile::Human ? human
                                          : hold)
                    .push_back(std::move(s));
            }
        const std::string table = MarkdownTable(ideal, human, hold);
        out << table;
        // Every file whole, or one line naming the first that is not and why.
        std::string failed, why;
        auto wrote = [&](const std::string& path, bool ok) {
            if (!ok && failed.empty()) failed = path;
            return ok && failed.empty();
        };
        const std::string md = outDir + "/report.md";
        if (wrote(md, WriteWhole(md, "# Level report\n\n" + table, why))) {
            const std::string ramp = outDir + "/ramp.png";
            wrote(ramp, WriteChart(ramp, ideal, human, &why, hold));
        }
        // One map per level, with the deaths of both bots.
        for (std::size_t i = 0; failed.empty() && i < std::max(ideal.size(), human.size()); ++i) {
            PlayStats both = i < ideal.size() ? ideal[i] : human[i];
            if (i < ideal.size() && i < human.size()) {
                both.deathSpots.insert(both.deathSpots.end(), human[i].deathSpots.begin(),
                                       human[i].deathSpots.end());
                both.deaths += human[i].deaths;
                both.races += human[i].races;
            }
            const std::string map = outDir + "/map-" + both.level + ".png";
            wrote(map, WriteMap(map, both, &why));
        }
        if (!failed.empty()) {
            err << "hoplane-levels: cannot write " << failed << ": " << why << "\n";
            rc = 1;
        } else {
            out << "\nwritten: " << outDir
                << "/report.md, ramp.png and one map-<level>.png per level\n";
        }
    } else {
        err << "hoplane-levels: unknown command " << mode << "\n" << kUsage;
        rc = 2;
    }
    eng::FrameLoop::ResetWorld();
    eng::Platform::Shutdown();
    return rc;
}

}  // namespace leveltool

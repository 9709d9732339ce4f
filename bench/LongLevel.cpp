/*
 * Writes a generated three-lane level as JSON text into a private copy of the assets, so that
 * benchmarks can load levels of a chosen length. LongLevelAssets prepares the folder, then stores
 * the text from Level and a level list naming just that level. Level places the platforms lane by
 * lane and has PlatformNode write each one. Nodes refer to each other by "#Lane/Platform" paths,
 * so the names in a road's list and on the nodes must be formatted alike.
 */
#include "bench/LongLevel.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace bench {

namespace {

std::string Num(double v) {
    char buf[32];
    // Enough digits for a lane thousands of units long: with four, 10,002 read as 10,000.
    std::snprintf(buf, sizeof buf, "%.7g", v);
    return buf;
}

std::string Vec(double x, double y, double z) {
    return "[" + Num(x) + "," + Num(y) + "," + Num(z) + "]";
}

// One platform node like the level generator writes: anchors at the top face and a
// look child that undoes the scale, carrying the rounded box and the markers.
std::string PlatformNode(const std::string& lane, int i, int count, double x, double y) {
    const bool start = i == 0, finish = i == count - 1;
    // Checkpoints stay clear of the last four platforms: with 80 a lane they fall on 15, 30, 45,
    // 60 and 75, with 79 the one at 75 is dropped.
    const bool check = !start && !finish && i % 15 == 0 && i < count - 4;
    const char* kind =
        start ? "StartPlatform"
              : (finish ? "FinishPlatform" : (check ? "CheckPointPlatform" : "Platform"));
    const double sx = finish ? 3.0 : (start ? 1.6 : 1.2), sy = 0.4, sz = finish ? 2.4 : 1.6;
    const char* eats[] = {"Apple", "None", "Crystal", "Apple", "None", "Shit", "None", "Apple"};
    // Start and finish carry nothing, and platform 5 is cleared too, so entry 5 of the table first
    // appears on platform 13.
    const std::string eat = (start || finish || (i <= 6 && i % 8 == 5)) ? "None" : eats[i % 8];
    char name[16];
    std::snprintf(name, sizeof name, "P%03d", i);
    const std::string path = "#" + lane + "/" + name;
    std::ostringstream o;
    o << R"({"name":")" << name << R"(","layer":8,"position":)" << Vec(x, y, 0) << R"(,"scale":)"
      << Vec(sx, sy, sz) << R"(,"components":[{"type":")" << kind << R"(","_finishTarget":")"
      << path << R"(/Target","LeftBoots":")" << path << R"(/L","RightBoots":")" << path
      << R"(/R","_eat":")" << eat << '"';
    // The optional references here pair with child nodes written below under the same conditions;
    // change both together or a path points at no node.
    if (start || check) o << R"(,"_startPosition":")" << path << R"(/Start")";
    if (check) o << R"(,"_pointStatus":"Default")";
    if (finish)
        o << R"(,"_finishPosition":")" << path << R"(/Stand","_salut":")" << path
          << R"(/Salut","_finishCaremaTransform":")" << path << R"(/Camera")";
    o << R"(},{"type":"BoxCollider","size":[1,1,1]}],"children":[)";
    // Children inherit the platform's scale, so offsets in world units are divided by it: 0.3 / sz
    // ends up 0.3 from the middle whatever the depth.
    o << R"({"name":"L","position":)" << Vec(0, 0.5, 0.3 / sz) << "},";
    o << R"({"name":"R","position":)" << Vec(0, 0.5, -0.3 / sz) << "},";
    o << R"({"name":"Target","position":[0.5,0.5,0]},)";
    if (start || check) o << R"({"name":"Start","position":)" << Vec(0, 0.5 + 0.6 / sy, 0) << "},";
    if (check)
        o << R"({"name":"Trigger","tag":"CheckPoint","layer":0,"position":[0,1.5,0],)"
             R"("components":[{"type":"BoxCollider","isTrigger":true,"size":[1,2,1]},)"
             R"({"type":"CheckPointTrigger"}]},)";
    // The zone is two units tall and stands on the top face: with sy 0.4 its centre is 3 and its
    // height 5, so it starts at local 0.5.
    if (finish)
        o << R"({"name":"Stand","position":[0,0.5,0]},{"name":"Camera","position":)"
          << Vec(-6 / sx, 5 / sy, 0) << R"(,"rotation":[30,90,0]},)"
          << R"({"name":"Salut","active":false,"position":)" << Vec(1.5 / sx, 3 / sy, 0) << "},"
          << R"({"name":"FinishZone","tag":"Finish","layer":0,"position":)"
          << Vec(0, 0.5 + 1 / sy, 0)
          << R"(,"components":[{"type":"BoxCollider","isTrigger":true,"size":)" << Vec(1, 2 / sy, 1)
          << "}]},";
    // Look comes last because each child before it ends with a comma.
    o << R"({"name":"Look","scale":)" << Vec(1 / sx, 1 / sy, 1 / sz)
      << R"(,"components":[{"type":"MeshRenderer","mesh":"RoundedBox","size":)" << Vec(sx, sy, sz)
      << R"(,"radius":0.1,"material":")" << (check ? "CheckPointPlatform" : "Platform") << R"("}])";
    // Inside Look the scale is cancelled, so the top face is at sy / 2 = 0.2 here, not at 0.5 as
    // for its siblings.
    const double top = sy / 2;
    if (start)
        o << R"(,"children":[{"name":"StartMarker","template":"StartMarker","position":)"
          << Vec(0, top, 0) << "}]";
    if (check)
        o << R"(,"children":[{"name":"Flag","template":"CheckPointFlag","position":)"
          << Vec(0, top, sz / 2 - 0.12) << "}]";
    if (finish)
        o << R"(,"children":[{"name":"Band","template":"FinishBand","position":)"
          << Vec(-sx / 2 + 0.3, top, 0) << R"(},{"name":"Arch","template":"FinishArch","position":)"
          << Vec(sx / 4, top, 0) << "}]";
    o << "}]}";
    return o.str();
}

std::string Level(const std::string& name, int count) {
    std::ostringstream o;
    o << R"({"name":")" << name
      << R"(","components":[{"type":"Level","Roads":["#Lane0","#Lane1","#Lane2"]}],"children":[)";
    const double offsets[] = {0.0, 3.5, -3.5};
    double end = 0;
    for (int lane = 0; lane < 3; ++lane) {
        const std::string ln = "Lane" + std::to_string(lane);
        o << (lane ? "," : "") << R"({"name":")" << ln << R"(","position":)"
          << Vec(0, 0, offsets[lane]) << R"(,"components":[{"type":"Road","Type":")"
          << (lane ? "AI" : "Player") << R"(","Platforms":[)";
        for (int i = 0; i < count; ++i) {
            char n[16];
            std::snprintf(n, sizeof n, "P%03d", i);
            o << (i ? "," : "") << "\"#" << ln << "/" << n << '"';
        }
        o << R"(]}],"children":[)";
        double x = 0, y = 0;
        for (int i = 0; i < count; ++i) {
            if (i) {
                const double size = (i == 1 ? 1.6 : 1.2);
                // Half the previous platform, a gap of 0.6 to 1.05, then half of this one (1.5 for
                // the wide finish). For i = 1 that is 0.8 + 0.6 + 0.35 + 0.6 = 2.35. The widths
                // repeat those in PlatformNode and must follow them.
                x += size * 0.5 + 0.6 + 0.5 * ((i * 7) % 10) / 10.0 + (i == count - 1 ? 1.5 : 0.6);
            }
            // Rises and falls of at most 0.4, within what one step may take.
            y = (i > 4 && i < count - 4) ? 0.2 * ((i / 9) % 3) : 0.0;
            o << (i ? "," : "") << PlatformNode(ln, i, count, x, y);
        }
        end = x;
        // Centred on the lane and scaled by its length plus 8, so the zone grows with the platform
        // count.
        o << R"(,{"name":"Obstacles","children":[{"name":"KillZone","template":"KillZone",)"
          << R"("position":)" << Vec(end / 2, -4, 0) << R"(,"scale":)" << Vec(end + 8, 2, 9)
          << "}]}]}";
    }
    o << "]}";
    return o.str();
}

}  // namespace

std::filesystem::path LongLevelAssets(const std::string& name, int platforms) {
    namespace fs = std::filesystem;
    const fs::path from = HOPLANE_SOURCE_DIR "/assets";
    const fs::path to =
        fs::temp_directory_path() / ("hoplane-bench-" + name + "-" + std::to_string(::getpid()));
    // The process id keeps concurrent runs apart; a leftover folder of the same name is cleared
    // first, since the copy below fails on files that already exist.
    fs::remove_all(to);
    fs::create_directories(to / "levels");
    for (const char* kind : {"configs", "templates", "materials"})
        fs::copy(from / kind, to / kind, fs::copy_options::recursive);
    std::ofstream(to / "levels" / (name + ".json"), std::ios::trunc) << Level(name, platforms);
    // Must follow the copy of configs, whose own level list it replaces.
    std::ofstream(to / "configs" / "LevelStorage.json", std::ios::trunc)
        << R"({"_levelConfig":[{"LevelComplexity":"Easy","Levels":[")" << name
        << R"("]}],"_bonusLevels":[],"_xBonusLevel":0,"_complexity":"Easy"})";
    return to;
}

}  // namespace bench

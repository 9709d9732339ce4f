// hoplane-levels: check on the shipped levels and on broken ones, and play with both bots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "apps/levels/LevelTool.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "game/flow/Services.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Gives each test the source tree's assets, a scratch directory and freshly reset services. The
// asset root, the console log and the services are global to the process, so TearDown has to put
// them back or a later test would inherit them.
class LevelToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be read before SetRoot replaces it, since TearDown restores this value.
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
        eng::Log::SetConsole(false);
        // The process id keeps test processes that run side by side out of each other's files.
        _dir = fs::temp_directory_path() / ("hoplane-leveltool-" + std::to_string(::getpid()));
        fs::create_directories(_dir);
        Services::ResetAll();
    }
    void TearDown() override {
        Services::ResetAll();
        eng::Assets::SetRoot(_savedRoot);
        eng::Log::SetConsole(true);
        fs::remove_all(_dir);
    }
    // Returns a fresh copy of a shipped level for a test to damage; the file in the source tree is
    // only read. A missing or malformed file makes json::parse throw, which fails the test.
    static json Shipped(const char* name) {
        std::ifstream in(std::string(HOPLANE_SOURCE_DIR "/assets/levels/") + name + ".json");
        return json::parse(in);
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (_dir / (name + ".json")).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete when the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Returns a reference into the tree, so callers edit the level in place, and nested calls walk
    // down from lane to platform. The first child of that name wins.
    static json& Child(json& node, const std::string& name) {
        for (json& c : node["children"])
            if (c["name"] == name) return c;
        // Throwing makes a renamed node fail the test; otherwise the edit would miss its target
        // and the level would stay unbroken.
        throw std::runtime_error("no child " + name);
    }

    std::string _savedRoot;
    fs::path _dir;
};

TEST_F(LevelToolTest, CheckPassesOnEveryShippedLevel) {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(HOPLANE_SOURCE_DIR "/assets/levels"))
        if (e.path().extension() == ".json") files.push_back(e.path().string());
    // An empty list would pass the check below without testing anything.
    ASSERT_GE(files.size(), 10u);
    std::ostringstream out;
    EXPECT_EQ(leveltool::Check(files, out), 0);
    // Even a remark that leaves the exit code at 0 counts as a failure here.
    EXPECT_EQ(out.str(), "");
}

// Each row takes a shipped level, breaks one thing in memory and names the message it must cause.
// The messages start with the path of the written file but then use the node names inside the
// level, so a file called step-too-far still reports Easy01.
TEST_F(LevelToolTest, CheckNamesTheFileAndFieldOfEachFault) {
    struct Case {
        const char* name;
        const char* base;
        std::function<void(json&)> breakIt;
        const char* line;            // the start of the expected line, after "file:"
        const char* rest = nullptr;  // and what follows the platform's index, if it varies
    } cases[] = {
        {"step-too-far", "Easy01",
         [](json& l) {
             // Only P03 moves, so the step from the platform before it grows by 6 and the fault is
             // laid at index 3 of the lane's list.
             Child(Child(l, "Lane0"), "P03")["position"][0] =
                 Child(Child(l, "Lane0"), "P03")["position"][0].get<double>() + 6;
         },
         "Easy01/Lane0:Road.Platforms[3]: step of"},
        {"step-too-high", "Easy01",
         [](json& l) {
             Child(Child(l, "Lane1"), "P05")["position"][1] =
                 Child(Child(l, "Lane1"), "P05")["position"][1].get<double>() + 1;
         },
         "Easy01/Lane1:Road.Platforms[5]: height change of"},
        {"no-finish", "Easy01",
         [](json& l) {
             // Takes the finish out of the lane's list while its node stays among the children, so
             // the rule is tested on Platforms and not on the tree.
             json& road = Child(l, "Lane0")["components"][0];
             road["Platforms"].erase(road["Platforms"].size() - 1);
         },
         "Easy01/Lane0:Road.Platforms: lane does not end with a finish platform"},
        {"missing-reference", "Easy01", [](json& l) { l["components"][0]["Roads"][2] = "#Lane7"; },
         "Easy01:Level.Roads[2]: reference not found: #Lane7"},
        {"finish-untagged", "Easy01",
         [](json& l) {
             json& lane = Child(l, "Lane2");
             // The entry is a reference such as "#Lane2/P13"; what follows the last slash, here
             // P13, is the name of the child to look up.
             const std::string last = lane["components"][0]["Platforms"].back();
             for (json& c : Child(lane, last.substr(last.rfind('/') + 1))["children"])
                 if (c.value("tag", "") == "Finish") c["tag"] = "Untagged";
         },
         "Easy01/Lane2:Road.Platforms[", "]: finish platform without a trigger tagged \"Finish\""},
        {"respawn-in-another-lane", "Easy11",
         [](json& l) {
             // Points the start of each checkpoint in Lane0 at the node of the same name in Lane1.
             // The target must exist there, or the fault would be a reference not found instead of
             // one into another lane.
             json& lane = Child(l, "Lane0");
             for (json& c : lane["children"])
                 if (c["components"].size() && c["components"][0]["type"] == "CheckPointPlatform")
                     c["components"][0]["_startPosition"] =
                         "#Lane1/" + c["name"].get<std::string>() + "/Start";
         },
         "Easy11/Lane0/P14:CheckPointPlatform._startPosition: reference into another lane "
         "(Lane1): #Lane1/P14/Start"},
        {"killer-untagged", "ShowObstacles",
         [](json& l) {
             // The tag belongs to the moving part two levels below the Obstacles node, and the
             // message has to give that full path.
             Child(Child(Child(Child(l, "Lane0"), "Obstacles"), "Pendulum04"), "Swing")["tag"] =
                 "Untagged";
         },
         "ShowObstacles/Lane0/Obstacles/Pendulum04/Swing.tag: Pendulum trigger volume tagged"},
        {"killer-off-layer", "ShowObstacles",
         [](json& l) {
             Child(Child(Child(Child(l, "Lane0"), "Obstacles"), "Spikes08"), "Bed")["layer"] = 0;
         },
         "ShowObstacles/Lane0/Obstacles/Spikes08/Bed.layer: SpikesChildren trigger volume on "
         "layer 0"},
    };
    for (const Case& c : cases) {
        // Loaded anew for each row, so one row's damage does not carry over into the next.
        json level = Shipped(c.base);
        c.breakIt(level);
        const std::string path = Write(c.name, level.dump());
        std::ostringstream out;
        EXPECT_EQ(leveltool::Check({path}, out), 1) << c.name;
        // Looks for the line anywhere in the output, because one edit may cause further faults
        // besides the one named.
        EXPECT_NE(out.str().find(path + ":" + c.line), std::string::npos) << c.name << ":\n"
                                                                          << out.str();
    }
    // Not JSON at all: one line placed at the line and column where it breaks.
    std::ostringstream out;
    const std::string bad = Write("not-json", "{\"name\": \"Level\", ");
    EXPECT_EQ(leveltool::Check({bad}, out), 1);
    // rfind with position 0 matches only at the very start, which makes it a starts-with test.
    EXPECT_EQ(out.str().rfind(bad + ":1:19: syntax error", 0), 0u) << out.str();
    // Empties the stream, or the search below would also run over the previous file's output.
    out.str("");
    EXPECT_EQ(leveltool::Check({(_dir / "absent.json").string()}, out), 1);
    EXPECT_NE(out.str().find("absent.json:file: cannot be read"), std::string::npos) << out.str();
}

// Compares the whole output line by line, so an extra, repeated or reordered line fails as well as
// a missing one. The unknown key comes first, although the test sets the bad lane type before it.
TEST_F(LevelToolTest, CheckReportsEveryFaultOnceByNodeNameWithTheValidValues) {
    json level = Shipped("Easy04");
    json& lane = Child(level, "Lane0");
    lane["components"][0]["Type"] = "Robo";
    json& p03 = Child(lane, "P03")["components"][0];
    p03["_eat"] = "Aple";
    p03["_eatt"] = "None";  // a misspelt key, said once (the reader and the builder both see it)
    // Lane0 and P05 both exist and only the last part of the path does not, so the reference has
    // to be followed to its end to find the fault.
    Child(lane, "P05")["components"][0]["LeftBoots"] = "#Lane0/P05/Left";
    const std::string path = Write("three", level.dump());
    std::ostringstream out;
    EXPECT_EQ(leveltool::Check({path}, out), 1);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    const std::vector<std::string> want = {
        path + ":Easy04/Lane0/P03:Platform._eatt: unknown key, ignored; did you mean \"_eat\"?",
        path + ":Easy04/Lane0:Road.Type: unknown lane type \"Robo\" (one of Player, AI or 0..1)",
        path +
            ":Easy04/Lane0/P03:Platform._eat: unknown slot value \"Aple\" (one of None, "
            "Apple, Shit, Key, Crystal or 0..4); did you mean \"Apple\"?",
        path + ":Easy04/Lane0/P05:Platform.LeftBoots: reference not found: #Lane0/P05/Left",
    };
    // Comparing vectors checks count, order and text at once.
    EXPECT_EQ(lines, want) << out.str();
}

TEST_F(LevelToolTest, TheShippedLevelsHoldOneNodeALineSoASyntaxErrorNamesItsNode) {
    for (const char* name : {"Easy04", "Medium03", "ShowObstacles"}) {
        std::ifstream in(std::string(HOPLANE_SOURCE_DIR "/assets/levels/") + name + ".json");
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        // Counts a node and everything below it: a leaf gives 1, a lane with two leaf platforms
        // gives 3. It is a std::function because the lambda has to call itself by name.
        std::function<std::size_t(const json&)> count = [&](const json& n) {
            std::size_t k = 1;
            for (const json& c : n.value("children", json::array())) k += count(c);
            return k;
        };
        std::size_t opening = 0;
        // Adds 1 for a line whose first text after the indent is the nine characters {"name":".
        // The npos test comes first because compare would throw on a blank line.
        for (const std::string& l : lines)
            opening += l.find_first_not_of(' ') != std::string::npos &&
                       l.compare(l.find_first_not_of(' '), 9, "{\"name\":\"") == 0;
        EXPECT_EQ(opening, count(Shipped(name))) << name << ": a line for each node";
    }
    // A comma lost on the line of Lane0's P03: the error names that line and that node.
    std::ifstream in(HOPLANE_SOURCE_DIR "/assets/levels/Easy04.json");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::size_t at = 0;
    while (at < lines.size() && lines[at].find("{\"name\":\"P03\"") == std::string::npos) ++at;
    // Without this check a level that lost its P03 would index past the end of lines.
    ASSERT_LT(at, lines.size());
    const std::size_t comma = lines[at].find(",\"position\"");
    ASSERT_NE(comma, std::string::npos);
    // Removes just the comma before "position". The parser then meets that key where it expects a
    // comma or a brace, still on the same line.
    lines[at].erase(comma, 1);
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    const std::string path = Write("syntax", text);
    std::ostringstream out;
    EXPECT_EQ(leveltool::Check({path}, out), 1);
    // at counts from 0 and the message counts lines from 1, hence the 1 added.
    EXPECT_EQ(out.str().rfind(path + ":" + std::to_string(at + 1) + ":", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("(in node \"P03\")"), std::string::npos) << out.str();
}

TEST_F(LevelToolTest, CheckSaysACheckpointOutOfItsLaneCannotBeReached) {
    json level = Shipped("Easy05");
    json& lane = Child(level, "Lane0");
    json& list = lane["components"][0]["Platforms"];
    std::string name;
    for (std::size_t i = 0; i < list.size() && name.empty(); ++i) {
        // Drops the seven characters of "#Lane0/", which leaves the platform's name.
        const std::string n = list[i].get<std::string>().substr(7);
        if (Child(lane, n)["components"][0]["type"] == "CheckPointPlatform") {
            name = n;
            // Only the reference goes; the checkpoint's node stays in the lane. Erasing inside the
            // loop does no harm, since name is now set and the loop ends before i is used again.
            list.erase(i);
        }
    }
    // Fails if the level has no checkpoint in Lane0, because then nothing was broken.
    ASSERT_FALSE(name.empty());
    std::ostringstream out;
    EXPECT_EQ(leveltool::Check({Write("cp", level.dump())}, out), 1);
    EXPECT_NE(out.str().find("Easy05/Lane0/" + name +
                             ":CheckPointPlatform: checkpoint in no lane's Platforms"),
              std::string::npos)
        << out.str();
}

TEST_F(LevelToolTest, TheHumanBotIsSeededAndSlowerThanTheIdealBot) {
    // Uses EXPECT and not ASSERT because the lambda returns a value, while ASSERT leaves by a
    // plain return. If the play fails, the tests below still see the stats it left.
    auto play = [](BotProfile profile, std::uint32_t seed) {
        leveltool::PlayOptions o;
        o.races = 3;
        o.profile = profile;
        o.seed = seed;
        leveltool::PlayStats s;
        std::string why;
        EXPECT_TRUE(leveltool::Play("Easy06", o, s, why)) << why;
        return s;
    };
    const leveltool::PlayStats ideal = play(BotProfile::Ideal, 5);
    const leveltool::PlayStats human = play(BotProfile::Human, 5);
    const leveltool::PlayStats again = play(BotProfile::Human, 5);
    // Makes sure there are races to compare; two empty lists of times would count as equal.
    ASSERT_EQ(human.races, 3);
    EXPECT_EQ(human.times, again.times) << "same seed, same races";
    EXPECT_EQ(human.wins, again.wins);
    EXPECT_EQ(human.deaths, again.deaths);
    // Compares medians, so one unlucky race does not decide the result, and asks for a gap of 0.2
    // so that a tiny difference is not taken for slower play.
    EXPECT_GT(human.MedianTime(), ideal.MedianTime() + 0.2);
    const leveltool::PlayStats other = play(BotProfile::Human, 99);
    EXPECT_NE(other.times, human.times) << "another seed, other reactions";
}

// Both bots run the same level for the same number of races, so the profile is the only thing that
// differs between them.
TEST_F(LevelToolTest, TheIdealBotLetsGoWhereHoldingThroughDies) {
    // Easy05's rotors lie across the way half their beat: holding through meets them, the
    // ideal bot waits for them to lie along the lane and passes.
    auto play = [](BotProfile profile) {
        leveltool::PlayOptions o;
        o.races = 3;
        o.profile = profile;
        leveltool::PlayStats s;
        std::string why;
        EXPECT_TRUE(leveltool::Play("Easy05", o, s, why)) << why;
        return s;
    };
    const leveltool::PlayStats ideal = play(BotProfile::Ideal);
    const leveltool::PlayStats hold = play(BotProfile::Hold);
    EXPECT_EQ(ideal.wins, 3);
    EXPECT_EQ(ideal.deaths, 0);
    // Three deaths in three races is an average of at least one a race. Together with the limit of
    // one win, it shows that the level punishes walking on, so the ideal bot's clean result means
    // something.
    EXPECT_GE(hold.deaths, 3) << "holding through never met the rotors";
    EXPECT_LE(hold.wins, 1);
}

TEST_F(LevelToolTest, TheIdealBotDoesNotStopHalfwayPastARotorForTheNext) {
    // Easy22's rotors stand in pairs a few platforms apart. Setting off past the first in
    // its rest, the ideal bot stopped for the second while the first still swept its
    // walker, and died there again and again (1 win in 8).
    leveltool::PlayOptions o;
    o.races = 4;
    o.profile = BotProfile::Ideal;
    leveltool::PlayStats s;
    std::string why;
    ASSERT_TRUE(leveltool::Play("Easy22", o, s, why)) << why;
    // All four races must be won; the old behaviour described above won only one in eight, so a
    // return to it would show.
    EXPECT_EQ(s.wins, 4) << s.deaths << " deaths";
}

TEST_F(LevelToolTest, TheHumanBotWalksPastARotorLyingAlongTheLane) {
    // Easy05's traps are rotors. Read as a danger while they lie along the lane, they kept
    // the human-like bot waiting until its patience ran out, and it walked on as they
    // turned across: it won 4 of 8. Seen as the free way they are, it waits for the turn.
    leveltool::PlayOptions o;
    o.races = 8;
    o.profile = BotProfile::Human;
    leveltool::PlayStats s;
    std::string why;
    ASSERT_TRUE(leveltool::Play("Easy05", o, s, why)) << why;
    // Asks for 6 of 8, clearly above the 4 of the old behaviour, yet leaves room for the
    // human-like bot to lose a race or two.
    EXPECT_GE(s.wins, 6) << s.deaths << " deaths";
}

TEST_F(LevelToolTest, PlayPrintsTheFiguresAndCountsDeathsPerObstacle) {
    leveltool::PlayOptions o;
    o.races = 2;
    leveltool::PlayStats s;
    std::string why;
    // Play takes a path to a level file here, where the other tests pass a catalogue name.
    ASSERT_TRUE(leveltool::Play(HOPLANE_SOURCE_DIR "/assets/levels/ShowObstacles.json", o, s, why))
        << why;
    EXPECT_EQ(s.races, 2);
    EXPECT_EQ(s.times.size(), 2u);
    // Needed for what follows: without deaths the sums below would be 0 on both sides, and no line
    // for Pendulum04 would be printed.
    EXPECT_GT(s.deaths, 0) << "the showcase's obstacles kill";
    int counted = 0;
    for (const auto& [what, n] : s.deathsByObstacle) counted += n;
    // Each death is counted under exactly one obstacle, and has one spot on the map as well.
    EXPECT_EQ(counted, s.deaths);
    EXPECT_EQ(s.deathSpots.size(), static_cast<std::size_t>(s.deaths));
    std::ostringstream out;
    leveltool::PrintStats(s, out);
    for (const char* part :
         {"ShowObstacles", "won ", " of 2 races", "median", "spread", "deaths per race",
          "deaths at Pendulum04", "0 stranded walkers", "longest on nothing"})
        EXPECT_NE(out.str().find(part), std::string::npos) << part << "\n" << out.str();
    // A name that is neither in the catalogue nor a file is refused.
    EXPECT_FALSE(leveltool::Play("Nowhere99", o, s, why));
    EXPECT_NE(why.find("not in the catalogue"), std::string::npos) << why;
}

TEST_F(LevelToolTest, PlayRefusesACatalogueLevelThatCannotBeRead) {
    // The catalogue names its levels without reading them: a broken one is refused when
    // asked for, not raced as no level at all.
    fs::create_directories(_dir / "assets" / "configs");
    fs::create_directories(_dir / "assets" / "levels");
    std::ofstream(_dir / "assets" / "configs" / "LevelStorage.json")
        << R"({"_levelConfig":[{"LevelComplexity":"Easy","Levels":["Broken"]}]})";
    // The text breaks off after the colon, so the file exists and can be opened but does not
    // parse.
    std::ofstream(_dir / "assets" / "levels" / "Broken.json") << "{\"name\": ";
    // From here on the scratch catalogue, with its one level, replaces the shipped one; TearDown
    // puts the old root back.
    eng::Assets::SetRoot((_dir / "assets").string());
    leveltool::PlayOptions o;
    o.races = 1;
    leveltool::PlayStats s;
    std::string why;
    EXPECT_FALSE(leveltool::Play("Broken", o, s, why));
    EXPECT_NE(why.find("Broken does not pass its checks"), std::string::npos) << why;
}

}  // namespace

namespace {

// report on a catalogue of one level, writing to a place that may not take it.
class LevelReportTest : public LevelToolTest {
protected:
    void SetUp() override {
        // The base class has to run first: it creates _dir, which everything below is built in.
        LevelToolTest::SetUp();
        const fs::path assets = _dir / "assets";
        fs::create_directories(assets / "configs");
        for (const char* kind : {"levels", "templates", "materials", "textures"})
            fs::create_directory_symlink(fs::path(HOPLANE_SOURCE_DIR "/assets") / kind,
                                         assets / kind);
        // The configs are copied, not linked like the folders above, because one is overwritten
        // next. Writing through a link would change the source tree.
        for (const auto& e : fs::directory_iterator(HOPLANE_SOURCE_DIR "/assets/configs"))
            fs::copy_file(e.path(), assets / "configs" / e.path().filename());
        std::ofstream(assets / "configs" / "LevelStorage.json", std::ios::trunc)
            << R"({"_levelConfig":[{"LevelComplexity":"Easy","Levels":["Easy01"]}],)"
               R"("_bonusLevels":[]})";
        eng::Assets::SetRoot(assets.string());
        // Drops what was loaded under the earlier root, so the report reads the one-level
        // catalogue.
        eng::Assets::ClearCache();
    }
    void TearDown() override {
        // Has to come before the base TearDown, which deletes _dir: a mount point cannot be
        // removed while something is mounted on it. MNT_DETACH lets go even if a file there is
        // still open.
        if (_mounted) ::umount2(_disk.c_str(), MNT_DETACH);
        LevelToolTest::TearDown();
    }
    // Runs the tool's Main inside the test process and returns its exit code. The streams are
    // emptied first, so each call is judged on its own output.
    int Report(const fs::path& out) {
        // Named, not a temporary, because argv holds a pointer into it until Main returns.
        const std::string dir = out.string();
        const char* argv[] = {"hoplane-levels", "report", "--races", "1",
                              "--bot",          "ideal",  "--out",   dir.c_str()};
        _out.str("");
        _err.str("");
        return leveltool::Main(8, argv, _out, _err);
    }
    // The lines the tool says of itself (the per-level figures go to the same stream).
    std::vector<std::string> ToolLines() const {
        std::vector<std::string> lines;
        std::istringstream in(_err.str());
        for (std::string l; std::getline(in, l);)
            if (l.rfind("hoplane-levels:", 0) == 0) lines.push_back(l);
        return lines;
    }
    std::ostringstream _out, _err;
    // Where the small disk is mounted; TearDown uses it only when _mounted is set.
    fs::path _disk;
    bool _mounted = false;
};

TEST_F(LevelReportTest, WritesEveryFileWhole) {
    ASSERT_EQ(Report(_dir / "report"), 0) << _err.str();
    EXPECT_TRUE(ToolLines().empty()) << _err.str();
    EXPECT_NE(_out.str().find("written: "), std::string::npos);
    for (const char* f : {"report.md", "ramp.png", "map-Easy01.png"})
        EXPECT_GT(fs::file_size(_dir / "report" / f), 100u) << f;
}

TEST_F(LevelReportTest, AnOutThatIsAFileIsOneLineAndExit1) {
    std::ofstream(_dir / "taken") << "a file";
    // The second path lies below a regular file, so the directory cannot be created at all; the
    // first exists but is no directory.
    for (const fs::path& out : {_dir / "taken", _dir / "taken" / "report"}) {
        ASSERT_EQ(Report(out), 1) << out;
        const auto lines = ToolLines();
        // Also guards lines[0] below, which needs at least one line.
        ASSERT_EQ(lines.size(), 1u) << _err.str();
        EXPECT_EQ(
            lines[0].rfind("hoplane-levels: cannot write the report to " + out.string() + ": ", 0),
            0u)
            << lines[0];
        EXPECT_EQ(_out.str().find("written"), std::string::npos);
    }
}

TEST_F(LevelReportTest, AFullDiskIsOneLineAndExit1WithNoEmptyFileLeft) {
    _disk = _dir / "disk";
    fs::create_directories(_disk);
    if (::mount("tmpfs", _disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
        // Saved at once, since building the skip message may itself change errno.
        const int e = errno;
        GTEST_SKIP() << "cannot mount a tmpfs at " << _disk << " (" << std::strerror(e)
                     << "); the full-disk report case is skipped";
    }
    // Set straight after the mount, so that the disk is released even if a later check ends the
    // test early.
    _mounted = true;
    // Made before the disk is filled, so the failure comes from writing the report's files and not
    // from making their folder.
    fs::create_directories(_disk / "report");
    {
        // Fill it to the last byte.
        std::ofstream f(_disk / "filler", std::ios::binary);
        const std::string block(1024, 'x');
        // Flushing after each block makes a full disk show at once, and the failed stream ends the
        // loop. The limit of 1024 blocks is 1 MiB, far above the 64 KiB of the disk, so the loop
        // ends in any case.
        for (int i = 0; i < 1024 && f.write(block.data(), block.size()); ++i) f.flush();
        f.close();
        std::ofstream tail(_disk / "filler-tail", std::ios::binary);
        // Single bytes use up what was too small for a whole block.
        for (int i = 0; i < 1024 && tail.put('x'); ++i) tail.flush();
    }
    EXPECT_EQ(Report(_disk / "report"), 1);
    const auto lines = ToolLines();
    ASSERT_EQ(lines.size(), 1u) << _err.str();
    EXPECT_EQ(lines[0].rfind("hoplane-levels: cannot write " + (_disk / "report").string(), 0), 0u)
        << lines[0];
    // The system's own reason must reach the user, not just the fact that writing failed.
    EXPECT_NE(lines[0].find(std::strerror(ENOSPC)), std::string::npos) << lines[0];
    EXPECT_EQ(_out.str().find("written"), std::string::npos);
    // A file cut short by the full disk may stay, but one of zero bytes may not.
    for (const auto& e : fs::directory_iterator(_disk / "report"))
        EXPECT_GT(fs::file_size(e.path()), 0u) << e.path() << " left empty";
}

}  // namespace

namespace {

TEST_F(LevelToolTest, ReportSelectsLevelsByNameOrPatternInCatalogueOrder) {
    std::vector<std::string> unmatched;
    const auto picked = leveltool::Select({"Bonus01", "Easy0[12]", "Nope*"}, unmatched);
    std::vector<std::string> names;
    for (const auto& [name, group] : picked) names.push_back(name);
    // Bonus01 was asked for first but comes last, so the catalogue sets the order. The pattern
    // Easy0[12] stands for Easy01 and Easy02.
    EXPECT_EQ(names, (std::vector<std::string>{"Easy01", "Easy02", "Bonus01"}));
    EXPECT_EQ(unmatched, std::vector<std::string>{"Nope*"});
    // No patterns at all means the whole catalogue, not an empty choice.
    EXPECT_EQ(leveltool::Select({}, unmatched).size(), leveltool::Catalogue().size());
}

// Sends a filled-in PlayStats through text and back. The values are picked to be awkward: names
// with spaces and brackets, negative coordinates, and a map item left at its defaults, whose empty
// name and kind must survive.
TEST_F(LevelToolTest, AWorkersFiguresComeBackExactly) {
    leveltool::PlayStats s;
    s.level = "My Level";
    s.group = "outside the catalogue";
    s.races = 3;
    s.wins = 2;
    s.finished = 3;
    s.deaths = 4;
    // The first time needs 17 significant digits to come back as the same double; printing fewer
    // would fail the exact comparison below.
    s.times = {12.345678901234567, 0.1, 1e-9};
    s.deathsByObstacle = {{"Pendulum04 (x 12)", 3}, {"platform P13 CrusheblPlatform", 1}};
    s.deathSpots = {{1.5f, -2.25f, 0.1f}};
    s.strands = {{true, {3, 0, 1}, 2.5}};
    s.longestOnNothing = 2.5;
    leveltool::MapItem m;
    m.position = {4.1f, 0.2f, -3};
    m.size = {1.6f, 0, 1.2f};
    m.player = true;
    m.name = "P13";
    m.kind = "CrusheblPlatform";
    s.map = {m, {}};
    leveltool::PlayStats back;
    ASSERT_TRUE(leveltool::DeserializeStats(leveltool::SerializeStats(s), back));
    // Comparing the two texts covers every field the serializer writes, without an equality
    // operator for each struct.
    EXPECT_EQ(leveltool::SerializeStats(back), leveltool::SerializeStats(s));
    EXPECT_EQ(back.times, s.times);
    EXPECT_EQ(back.deathsByObstacle, s.deathsByObstacle);
    EXPECT_EQ(back.map[0].name, "P13");
    EXPECT_EQ(back.map[1].kind, "");
    // Starts properly but stops early, as the output of a worker that died might; it must be
    // refused, not taken as a result with few figures.
    EXPECT_FALSE(leveltool::DeserializeStats("hoplane-level-stats 1\nlevel X\n", back));
    EXPECT_FALSE(leveltool::DeserializeStats("garbage", back));
}

// The report of two levels on two worker processes is the report made in one process.
TEST_F(LevelToolTest, AReportOnWorkersEqualsTheReportInOneProcess) {
    // Easy04 has traps, so a worker racing the wrong bot for the hold rows shows.
    std::string tables[2];
    // One job first, then two, each with its own output folder; jobs - 1 is the index of its
    // table.
    for (int jobs : {1, 2}) {
        const fs::path out = _dir / ("report-" + std::to_string(jobs));
        // The quotes keep the shell from expanding the pattern itself. Easy0[14] picks Easy01 and
        // Easy04, so a map for Easy03 would mean that too much was selected.
        const std::string cmd = std::string(HOPLANE_BINARY_DIR) +
                                "/hoplane-levels report --levels 'Easy0[14]' --races 2 --jobs " +
                                std::to_string(jobs) + " --out " + out.string() + " >" +
                                (_dir / "stdout").string() + " 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(out / "report.md");
        std::stringstream text;
        text << in.rdbuf();
        tables[jobs - 1] = text.str();
        for (const char* f : {"ramp.png", "map-Easy01.png", "map-Easy04.png"})
            EXPECT_TRUE(fs::exists(out / f)) << f;
        EXPECT_FALSE(fs::exists(out / "map-Easy03.png"));
    }
    // Equal tables could both be wrong in the same way, so the hold and ideal rows are also pinned
    // to 0 and 2 wins out of 2.
    EXPECT_NE(tables[0].find("| Easy04 | Easy | hold | 0/2"), std::string::npos) << tables[0];
    EXPECT_NE(tables[0].find("| Easy04 | Easy | ideal | 2/2"), std::string::npos) << tables[0];
    EXPECT_EQ(tables[0], tables[1]);
}

}  // namespace

namespace {

// Level 4 is followed by a bonus level, which stands by the time a race's result comes:
// the map (and the obstacles deaths are laid at) must still be level 4's.
TEST_F(LevelToolTest, TheMapIsOfTheLevelRacedNotOfTheNextOne) {
    leveltool::PlayOptions o;
    o.races = 1;
    leveltool::PlayStats s;
    std::string why;
    ASSERT_TRUE(leveltool::Play("Easy04", o, s, why)) << why;
    json level = Shipped("Easy04");
    const double x = Child(Child(level, "Lane0"), "P07")["position"][0].get<double>();
    bool found = false;
    for (const leveltool::MapItem& m : s.map)
        if (m.player && m.name == "P07") {
            found = true;
            EXPECT_NEAR(m.position.x, x, 0.01);
        }
    // Without this, a map with no such platform would pass, since the comparison above would never
    // run.
    EXPECT_TRUE(found);
}

}  // namespace

namespace {

std::string LevelsTool() {
    return std::string(HOPLANE_BINARY_DIR) + "/hoplane-levels";
}

TEST_F(LevelToolTest, ViewWithoutAWindowSaysSoAndExits1) {
    // The dummy driver makes SDL start without a screen. Error output is joined to standard output
    // because popen reads only the latter.
    const std::string cmd = "SDL_VIDEODRIVER=dummy " + LevelsTool() + " view " +
                            HOPLANE_SOURCE_DIR "/assets/levels/Easy01.json --frames 5 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string said;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) said += buf;
    // Called only after the output was read to its end, so the tool is not cut off while still
    // writing; it returns the wait status.
    const int status = ::pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << said;
    EXPECT_NE(said.find("hoplane-levels: view needs a window"), std::string::npos) << said;
}

// In a window (under Xvfb): the level and its check lines, and when the file changes on
// disk the viewer reads it again and says the new fault.
TEST_F(LevelToolTest, ViewReadsTheFileAgainWhenItChanges) {
    // Skips rather than fails where the virtual display is not installed.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    json level = Shipped("Easy01");
    const std::string path = Write("live", level.dump());
    const std::string shot = (_dir / "view.png").string();
    // The GL driver and D-Bus keep a few blocks to the end (as for the look check): the
    // sanitizer build's leak check would blame them on the tool.
    const std::string cmd =
        "env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 xvfb-run -a -s "
        "'-screen 0 1280x800x24' " +
        LevelsTool() + " view " + path + " --frames 420 --screenshot " + shot + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string said;
    char buf[512];
    bool changed = false;
    // fgets returns at most 511 characters, so a line may come in pieces; searching all the text
    // gathered so far finds it anyway.
    while (std::fgets(buf, sizeof buf, p)) {
        said += buf;
        // Waits until the intact level has been checked, so the fault reported later can only come
        // from reading the file again. The flag keeps the edit to one time.
        if (!changed && said.find(path + ": no fault") != std::string::npos) {
            // A platform moved out of reach, written whole in one go as an editor would.
            Child(Child(level, "Lane0"), "P03")["position"][0] =
                Child(Child(level, "Lane0"), "P03")["position"][0].get<double>() + 6;
            const std::string next = (_dir / "live.next").string();
            std::ofstream(next, std::ios::binary) << level.dump();
            // The rename swaps in the finished file in one step, so the viewer cannot catch it
            // half written.
            fs::rename(next, path);
            changed = true;
        }
    }
    const int status = ::pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    // Tells a viewer that never reported the first check from one that missed the change.
    EXPECT_TRUE(changed) << said;
    EXPECT_NE(said.find("Easy01/Lane0:Road.Platforms[3]: step of"), std::string::npos) << said;
    EXPECT_GT(fs::file_size(shot), 1000u);
}

}  // namespace

// hoplane-levels: check on the shipped levels and on broken ones, and play with both bots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include <unistd.h>

#include "apps/levels/LevelTool.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "game/core/Services.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class LevelToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
        eng::Log::SetConsole(false);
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
    static json Shipped(const char* name) {
        std::ifstream in(std::string(HOPLANE_SOURCE_DIR "/assets/levels/") + name + ".json");
        return json::parse(in);
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (_dir / (name + ".json")).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static json& Child(json& node, const std::string& name) {
        for (json& c : node["children"])
            if (c["name"] == name) return c;
        throw std::runtime_error("no child " + name);
    }

    std::string _savedRoot;
    fs::path _dir;
};

TEST_F(LevelToolTest, CheckPassesOnEveryShippedLevel) {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(HOPLANE_SOURCE_DIR "/assets/levels"))
        if (e.path().extension() == ".json") files.push_back(e.path().string());
    ASSERT_GE(files.size(), 10u);
    std::ostringstream out;
    EXPECT_EQ(leveltool::Check(files, out), 0);
    EXPECT_EQ(out.str(), "");
}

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
             json& road = Child(l, "Lane0")["components"][0];
             road["Platforms"].erase(road["Platforms"].size() - 1);
         },
         "Easy01/Lane0:Road.Platforms: lane does not end with a finish platform"},
        {"missing-reference", "Easy01", [](json& l) { l["components"][0]["Roads"][2] = "#Lane7"; },
         "Easy01:Level.Roads[2]: reference not found: #Lane7"},
        {"finish-untagged", "Easy01",
         [](json& l) {
             json& lane = Child(l, "Lane2");
             const std::string last = lane["components"][0]["Platforms"].back();
             for (json& c : Child(lane, last.substr(last.rfind('/') + 1))["children"])
                 if (c.value("tag", "") == "Finish") c["tag"] = "Untagged";
         },
         "Easy01/Lane2:Road.Platforms[", "]: finish platform without a trigger tagged \"Finish\""},
        {"killer-untagged", "ShowObstacles",
         [](json& l) {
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
        json level = Shipped(c.base);
        c.breakIt(level);
        const std::string path = Write(c.name, level.dump());
        std::ostringstream out;
        EXPECT_EQ(leveltool::Check({path}, out), 1) << c.name;
        EXPECT_NE(out.str().find(path + ":" + c.line), std::string::npos) << c.name << ":\n"
                                                                          << out.str();
    }
    // Not a level at all: one line naming the format.
    std::ostringstream out;
    const std::string bad = Write("not-json", "{\"name\": \"Level\", ");
    EXPECT_EQ(leveltool::Check({bad}, out), 1);
    EXPECT_EQ(out.str().rfind(bad + ":format: ", 0), 0u) << out.str();
    out.str("");
    EXPECT_EQ(leveltool::Check({(_dir / "absent.json").string()}, out), 1);
    EXPECT_NE(out.str().find("absent.json:file: cannot be read"), std::string::npos) << out.str();
}

TEST_F(LevelToolTest, CheckSaysACheckpointOutOfItsLaneCannotBeReached) {
    json level = Shipped("Easy05");
    json& lane = Child(level, "Lane0");
    json& list = lane["components"][0]["Platforms"];
    std::string name;
    for (std::size_t i = 0; i < list.size() && name.empty(); ++i) {
        const std::string n = list[i].get<std::string>().substr(7);
        if (Child(lane, n)["components"][0]["type"] == "CheckPointPlatform") {
            name = n;
            list.erase(i);
        }
    }
    ASSERT_FALSE(name.empty());
    std::ostringstream out;
    EXPECT_EQ(leveltool::Check({Write("cp", level.dump())}, out), 1);
    EXPECT_NE(out.str().find("Easy05/Lane0/" + name +
                             ":CheckPointPlatform: checkpoint in no lane's Platforms"),
              std::string::npos)
        << out.str();
}

TEST_F(LevelToolTest, TheHumanBotIsSeededAndSlowerThanTheIdealBot) {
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
    ASSERT_EQ(human.races, 3);
    EXPECT_EQ(human.times, again.times) << "same seed, same races";
    EXPECT_EQ(human.wins, again.wins);
    EXPECT_EQ(human.deaths, again.deaths);
    EXPECT_GT(human.MedianTime(), ideal.MedianTime() + 0.2);
    const leveltool::PlayStats other = play(BotProfile::Human, 99);
    EXPECT_NE(other.times, human.times) << "another seed, other reactions";
}

TEST_F(LevelToolTest, PlayPrintsTheFiguresAndCountsDeathsPerObstacle) {
    leveltool::PlayOptions o;
    o.races = 2;
    leveltool::PlayStats s;
    std::string why;
    ASSERT_TRUE(leveltool::Play(HOPLANE_SOURCE_DIR "/assets/levels/ShowObstacles.json", o, s, why))
        << why;
    EXPECT_EQ(s.races, 2);
    EXPECT_EQ(s.times.size(), 2u);
    EXPECT_GT(s.deaths, 0) << "the showcase's obstacles kill";
    int counted = 0;
    for (const auto& [what, n] : s.deathsByObstacle) counted += n;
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
    std::ofstream(_dir / "assets" / "levels" / "Broken.json") << "{\"name\": ";
    eng::Assets::SetRoot((_dir / "assets").string());
    leveltool::PlayOptions o;
    o.races = 1;
    leveltool::PlayStats s;
    std::string why;
    EXPECT_FALSE(leveltool::Play("Broken", o, s, why));
    EXPECT_NE(why.find("Broken does not pass its checks"), std::string::npos) << why;
}

}  // namespace

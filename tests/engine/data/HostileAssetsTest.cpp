// Designer files as a hostile tester writes them: every case gives its error line, naming
// the file and the field, and either loads with the default kept or is refused whole,
// never a crash, a hang or a flood of lines.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

// Has one field of each shape the cases attack: number, vector, list, reference and list of
// references. Speed and Offset default to values other than zero, so a kept default can be told
// from a value that was zeroed.
class HostileProbe : public Component {
public:
    const char* TypeName() const override { return "HostileProbe"; }
    float Speed = 2;  // world units per second
    Vector3 Offset{1, 2, 3};
    std::vector<Vector3> Points;
    Ref<Transform> Target;
    std::vector<Ref<Transform>> Targets;
    static void Reflect(FieldList<HostileProbe>& f) {
        f.Field("Speed", &HostileProbe::Speed)
            .Field("Offset", &HostileProbe::Offset)
            .Field("Points", &HostileProbe::Points)
            .Field("Target", &HostileProbe::Target)
            .Field("Targets", &HostileProbe::Targets);
    }
};

}  // namespace

// Makes the class available to templates under the "type" string that Probe writes.
HOPLANE_REGISTER_COMPONENT(HostileProbe)

namespace {

// The separator goes before each copy but the first, so the result can stand inside a JSON array:
// Repeat("{}", 3, ",") gives {},{},{} with no trailing comma. A count of 0 gives an empty string.
std::string Repeat(const std::string& s, std::size_t n, const std::string& sep = "") {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += (i ? sep : "") + s;
    return out;
}

// Wraps the given fields in a component on a child called Node, which is why the expected lines
// read Root/Node:HostileProbe. The text follows a comma after "type", so it must not be empty, or
// the JSON would be malformed.
std::string Probe(const std::string& fields) {
    return R"({"name":"Root","children":[{"name":"Node","components":[{"type":"HostileProbe",)" +
           fields + "}]}]}";
}

class HostileAssetsTest : public ::testing::Test {
protected:
    // Clears the world, the folder and the template cache, so a test sees only the files it writes
    // itself.
    void SetUp() override {
        FrameLoop::ResetWorld();
        _old = Assets::Root();
        _dir = std::filesystem::temp_directory_path() /
               ("hoplane-hostile-" + std::to_string(::getpid()));
        // A process id can come round again, so a folder left by an earlier run that was cut short
        // is removed before use.
        std::filesystem::remove_all(_dir);
        for (const char* kind : {"templates", "levels", "configs"})
            std::filesystem::create_directories(_dir / kind);
        Assets::SetRoot(_dir.string());
        Templates::ClearCache();
        Log::SetConsole(false);
    }
    void TearDown() override {
        FrameLoop::ResetWorld();
        Templates::ClearCache();
        Assets::SetRoot(_old);
        Log::SetConsole(true);
        std::filesystem::remove_all(_dir);
    }
    // The kind must be one of the three folders made in SetUp; with another one the stream would
    // not open and the text would be lost without a sign.
    void Put(const std::string& kind, const std::string& name, const std::string& text) {
        std::ofstream(_dir / kind / (name + ".json"), std::ios::binary) << text;
    }
    std::string _old;
    std::filesystem::path _dir;
};

// What a case must do: load (with the defaults where values were refused) or be refused.
enum class Outcome { Loads, Refused };

// One row of the table: the fragment must occur in exactly one error line, while the lines field
// gives the total, so extra lines fail the case even when the expected one is there.
struct Case {
    const char* what;
    std::string text;
    const char* line;  // a fragment of the one expected error line
    Outcome outcome = Outcome::Loads;
    int lines = 1;  // error lines in all
};

}  // namespace

TEST_F(HostileAssetsTest, EachCaseGivesItsLineAndLoadsWithDefaultsOrIsRefused) {
    // 80 wrappers around an empty node are well-formed JSON but pass the limit of 64 node levels,
    // so the node check has to refuse them, not the syntax check.
    const std::string deepNodes =
        Repeat(R"({"name":"N","children":[)", 80) + "{}" + Repeat("]}", 80);
    // 300 nested arrays pass the general limit of 256. They sit under "tag", outside the node
    // tree, so the limit on node levels does not come into play.
    const std::string deepJson =
        R"({"name":"X","tag":)" + Repeat("[", 300) + Repeat("]", 300) + "}";
    // The children alone are one more than kMaxNodes, before the root is counted.
    const std::string manyKids =
        R"({"name":"Big","children":[)" + Repeat("{}", TemplateLimits::kMaxNodes + 1, ",") + "]}";
    const std::string manyColliders =
        R"({"name":"Box","components":[)" + Repeat(R"({"type":"BoxCollider"})", 100000, ",") + "]}";
    // The numbers sit on either side of the float and double ranges. 1e39 fits a double but not a
    // float, whose largest value is about 3.4e38, so only that field is refused. 3e38 fits a float
    // but lies beyond the world bound of 100000. 1e400 does not even fit a double, so the parser
    // fails and the whole text is refused.
    const std::vector<Case> cases = {
        {"a position finite as a double, infinite as a float",
         R"({"name":"R","children":[{"name":"P","position":[1e39,0,0]}]})",
         "R.json: R.json/0.position: bad value, default kept (got an array of 3: not a finite "
         "float)"},
        {"its negative", R"({"name":"R","children":[{"name":"P","position":[0,-1e39,0]}]})",
         "R.json/0.position: bad value, default kept"},
        {"the largest float, far outside any level",
         R"({"name":"R","children":[{"name":"P","position":[3e38,0,0]}]})",
         "R.json/0.position: bad value, default kept (got an array of 3: beyond the world bound"},
        {"a position a race could never cross",
         R"({"name":"R","children":[{"name":"P","position":[0,0,1e10]}]})",
         "beyond the world bound of 100000"},
        {"a number beyond a double",
         R"({"name":"R","children":[{"name":"P","scale":[1e400,1,1]}]})",
         "number overflow parsing '1e400'", Outcome::Refused},
        {"a scale beyond the world", R"({"name":"R","children":[{"name":"P","scale":[1,2e5,1]}]})",
         "R.json/0.scale: bad value, default kept"},
        {"a rotation of no length",
         R"({"name":"R","children":[{"name":"P","rotation":[0,0,0,0]}]})", "not a rotation"},
        {"an Euler angle beyond a float",
         R"({"name":"R","children":[{"name":"P","rotation":[1e39,0,0]}]})", "not a finite float"},
        {"NaN is no JSON", R"({"name":"R","position":[NaN,0,0]})", "Malformed JSON in R.json",
         Outcome::Refused},
        {"a component float beyond a float", Probe(R"("Speed":1e39)"),
         "R.json: Root/Node:HostileProbe.Speed: bad value, default kept (got 1e+39: not a "
         "finite float)"},
        {"a component vector beyond the world", Probe(R"("Offset":[0,-2e5,0])"),
         "Root/Node:HostileProbe.Offset: bad value, default kept"},
        {"a huge list of bad points: three lines and a count, not a line each",
         Probe(R"("Points":[)" + Repeat("[1e39,0,0]", 50000, ",") + "]"),
         "Root/Node:HostileProbe.Points[0]: bad list element, skipped (not a finite float)",
         Outcome::Loads, 4},
        {"a wrong type", Probe(R"("Speed":"fast")"), "HostileProbe.Speed: bad value, default kept"},
        {"children that are no array", R"({"name":"R","children":5})",
         "\"children\" must be an array"},
        {"a missing reference", Probe(R"("Target":"#Nowhere/Else")"),
         "reference not found: #Nowhere/Else"},
        {"a missing nested template", R"({"name":"R","template":"NoSuchTemplate"})",
         "nested template not loaded: NoSuchTemplate", Outcome::Loads, 2},
        {"nodes nested too deep in one file", deepNodes, "nodes nested deeper than 64 levels",
         Outcome::Refused},
        {"arrays nested too deep for any walker", deepJson, "nested deeper than 256",
         Outcome::Refused},
        {"more objects than one asset may hold", manyKids, "more than 100000 objects",
         Outcome::Refused},
        {"100 000 colliders on one object", manyColliders, "more than 64 components on one object",
         Outcome::Refused},
        {"a megabyte name", R"({"name":")" + std::string(1 << 20, 'n') + R"("})",
         "name or tag longer than 256 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Templates::ClearCache();
        // Made anew for each case and before the parse, so the counts cover both Parse and
        // Instantiate and nothing from the case before.
        LogCapture log;
        // The clock runs over parsing and building together, since a case may be slow in either.
        const auto start = std::chrono::steady_clock::now();
        auto t = Templates::Parse(c.text, "R.json");
        // Parse gives null for a refused text, and then there is nothing to build.
        GameObject* made = t ? Templates::Instantiate(t) : nullptr;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 5.0) << "no hang";
        // Exactly one, not at least one. For the 50000 bad points the fragment names Points[0], so
        // it matches the first of the three element lines and neither the other two nor the count.
        EXPECT_EQ(log.Count(LogLevel::Error, c.line), 1)
            << (log.Errors().empty() ? "no error line" : log.Errors().front());
        EXPECT_EQ(static_cast<int>(log.Errors().size()), c.lines)
            << (log.Errors().empty() ? "" : log.Errors().back());
        if (c.outcome == Outcome::Refused) {
            EXPECT_EQ(t, nullptr);
            // A refused case has built no objects, so there is no tree to check or destroy.
            continue;
        }
        ASSERT_NE(made, nullptr);
        // A refused value leaves the default: everything in the scene stays finite.
        for (Transform* tr = made->GetTransform(); tr;
             tr = tr->Children().empty() ? nullptr : tr->Children().front()) {
            // The walk goes down through the first child only, which reaches each node here, as no
            // case that loads has more than one child per node.
            const Vector3 p = tr->Position();
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            // Three axes, each within kWorldBound, add up to at most three times the bound.
            EXPECT_LE(std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z), 3 * kWorldBound);
        }
        if (Transform* node = made->GetTransform()->Find("Node"))
            if (auto* probe = node->GetGameObject()->GetComponent<HostileProbe>()) {
                // Only the texts made by Probe have a child called Node. Each of them spoils at
                // most one field, so all three checks hold for each: the spoilt field was refused
                // and the others were never set.
                EXPECT_EQ(probe->Speed, 2.0f);
                EXPECT_TRUE(probe->Offset == Vector3(1, 2, 3));
                EXPECT_TRUE(probe->Points.empty());
            }
        // Destroyed at once, so the objects of one case do not stay in the world while the next
        // case is built and timed.
        Scene::DestroyImmediate(made);
    }
}

TEST_F(HostileAssetsTest, ATemplateNestingItselfIsOneLine) {
    Put("templates", "Loop", R"({"name":"Loop","children":[{"template":"Loop"}]})");
    LogCapture log;
    auto t = Templates::Load("Loop");
    // Only the inner reference is refused. The outer template still loads, and the Instantiate
    // below shows that a finite tree can be built from it.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "template includes itself: Loop"), 1);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(Templates::Instantiate(t), nullptr);
}

// Each file nests the next: the depth limit counts across files, so the chain is refused
// with one line where the depth ran out, and nothing overflows the stack.
TEST_F(HostileAssetsTest, AChainOfThirtyThousandNestedTemplatesIsRefusedCleanly) {
    // The last file, T29999, names T30000, which is not written. From T0 the depth runs out long
    // before that. The load near the end starts at T29980, 20 files from the missing one and well
    // within 64 levels; the missing nested template does not stop that load.
    constexpr int kChain = 30000;
    for (int i = 0; i < kChain; ++i)
        Put("templates", "T" + std::to_string(i),
            R"({"name":"N)" + std::to_string(i) + R"(","children":[{"template":"T)" +
                std::to_string(i + 1) + R"("}]})");
    LogCapture log;
    EXPECT_EQ(Templates::Load("T0"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "nested deeper than 64 levels"), 1)
        << (log.Errors().empty() ? "no error line" : log.Errors().front());
    // One line in all: the refusal deep in the chain must not be repeated by each of the files
    // around it as the load unwinds.
    EXPECT_EQ(log.Errors().size(), 1u) << log.Errors().back();
    // Loaded again, the refusal is remembered: no new line, no new parse.
    log.Clear();
    EXPECT_EQ(Templates::Load("T0"), nullptr);
    EXPECT_TRUE(log.Errors().empty());
    // The end of the chain fits on its own and still loads.
    EXPECT_NE(Templates::Load("T" + std::to_string(kChain - 20)), nullptr);
}

// Roots that are copies of the next file's root add no node depth, yet each file counts.
TEST_F(HostileAssetsTest, AChainOfRootsEachTheNextTemplateIsRefusedCleanly) {
    // No file here has a "children" key; the root object itself is the reference, as in
    // {"template":"R1"}. A count of child levels alone would stay at one, so the limit has to be
    // reached by counting files.
    for (int i = 0; i < 5000; ++i)
        Put("templates", "R" + std::to_string(i),
            R"({"template":"R)" + std::to_string(i + 1) + "\"}");
    LogCapture log;
    EXPECT_EQ(Templates::Load("R0"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "nested deeper than 64 levels"), 1);
    EXPECT_EQ(log.Errors().size(), 1u);
}

// A template that fits alone but not where it is nested is refused there, even when
// it was loaded (and cached) before.
TEST_F(HostileAssetsTest, TheDepthOfACachedTemplateCountsWhereItIsNested) {
    // Tall is 40 wrappers and an innermost node, 41 levels, which fits under 64. Holder puts it
    // below 30 wrappers of its own, and 30 + 41 = 71 does not fit.
    Put("templates", "Tall", Repeat(R"({"children":[)", 40) + "{}" + Repeat("]}", 40));
    Put("templates", "Holder",
        Repeat(R"({"children":[)", 30) + R"({"template":"Tall"})" + Repeat("]}", 30));
    // Loaded first on purpose, so that Holder meets a template that has already passed its own
    // depth check.
    ASSERT_NE(Templates::Load("Tall"), nullptr);
    LogCapture log;
    EXPECT_EQ(Templates::Load("Holder"), nullptr);
    // The longer fragment with "makes" sets this refusal, at the place of nesting, apart from the
    // one for a file that is too deep by itself.
    EXPECT_EQ(log.Count(LogLevel::Error, "makes nodes nested deeper than 64 levels"), 1);
}

TEST_F(HostileAssetsTest, AnAssetFileTooLargeIsNotRead) {
    const auto path = _dir / "levels" / "Huge.json";
    std::ofstream(path) << "{}";
    // One byte over the limit. The file begins with valid JSON, so a refusal has to come from its
    // size.
    std::filesystem::resize_file(path, Assets::kMaxAssetBytes + 1);  // sparse: no disk used
    LogCapture log;
    EXPECT_EQ(Templates::LoadLevel("Huge"), nullptr);
    // The two fragments are matched separately, so the test does not depend on how the temporary
    // path between them is written.
    EXPECT_EQ(log.Count(LogLevel::Error, "Asset too large: "), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Huge.json"), 1);
}

/*
 * Parses JSON node trees into templates, instantiates them into the scene and checks fields,
 * references, hook order and error lines. Some problems are reported by Templates::Parse as the
 * text loads, others by Templates::Instantiate for each copy, and the tests pin down which is
 * which. Marker writes its hooks to gLog, which the fixture clears together with the world before
 * each test, while a LogCapture collects the error lines logged during its lifetime. A component
 * type has to be registered under its name before a copy can be given one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/Template.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

// Hook calls of all Markers in the order they ran. It outlives a single test, hence the clearing
// in SetUp.
std::vector<std::string> gLog;

enum class Kind { None = 0, Apple = 1, Key = 2 };

}  // namespace

template <>
struct eng::EnumNames<Kind> {
    // Listed in the order of the enumerators, since a value is also its index here: JSON may say
    // "Key" or give the number 1 for Apple.
    static constexpr const char* names[] = {"None", "Apple", "Key"};
};

namespace {

// Carries one field of each kind the templates are tested with. Speed and Count have nonzero
// defaults, so a default that was kept can be told from a value that was zeroed.
class Marker : public Component {
public:
    const char* TypeName() const override { return "Marker"; }
    float Speed = 1.5f;  // world units per second
    int Count = 3;
    Kind What = Kind::None;
    Color Tint = Color::White();
    std::vector<Vector3> Points;
    Ref<Transform> Target;
    Ref<Marker> Peer;
    Ref<GameObject> Root;

    // These strings are the JSON keys and are matched by case: "count" is reported as an unknown
    // key and leaves Count alone.
    static void Reflect(FieldList<Marker>& f) {
        f.Field("Speed", &Marker::Speed)
            .Field("Count", &Marker::Count)
            .Field("What", &Marker::What)
            .Field("Tint", &Marker::Tint)
            .Field("Points", &Marker::Points)
            .Field("Target", &Marker::Target)
            .Field("Peer", &Marker::Peer)
            .Field("Root", &Marker::Root);
    }
    // An empty Peer logs as "-", so a reference resolved too late would show up in the expected
    // text.
    void Awake() override {
        // Node references are already resolved when creation hooks run.
        gLog.push_back(GetGameObject()->Name() +
                       ".Awake peer=" + (Peer ? Peer->GetGameObject()->Name() : "-"));
    }
    void Start() override { gLog.push_back(GetGameObject()->Name() + ".Start"); }
};

}  // namespace

HOPLANE_REGISTER_COMPONENT(Marker)

namespace {

// References start with "#" and are paths from the root of the template, not from the node that
// holds them: the "#" on Body means Walker. A part after ":" picks a component by type. Without
// it, a component field takes the first fitting component on the node.
const char* kTree = R"({
  "name": "Walker", "tag": "Player", "layer": 8, "position": [1, 2, 3],
  "components": [ { "type": "Marker", "Speed": 4, "What": "Key", "Tint": "#FF000080",
                    "Points": [[0,0,0],[1,1,1]], "Target": "#Body/Head", "Peer": "#Body:Marker", "Root": "#" } ],
  "children": [
    { "name": "Body", "rotation": [0, 90, 0],
      "components": [ { "type": "Marker", "Count": 7, "What": 1, "Peer": "#" } ],
      "children": [ { "name": "Head", "active": false } ] }
  ]
})";

class TemplateTest : public ::testing::Test {
protected:
    // Resetting both before and after keeps objects from one test out of the next, even if
    // something else ran first.
    void SetUp() override {
        FrameLoop::ResetWorld();
        gLog.clear();
    }
    void TearDown() override { FrameLoop::ResetWorld(); }
};

}  // namespace

TEST_F(TemplateTest, BuildsTheTreeWithFieldsAndResolvedReferences) {
    auto t = Templates::Parse(kTree, "walker.json");
    ASSERT_TRUE(t);
    GameObject* root = Templates::Instantiate(t);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Tag(), "Player");
    EXPECT_EQ(root->Layer(), 8);
    // The root has no parent, so its world position equals the local one in the text.
    EXPECT_NEAR(root->GetTransform()->Position().z, 3, 1e-6f);
    auto* m = root->GetComponent<Marker>();
    EXPECT_EQ(m->Speed, 4.0f);
    EXPECT_EQ(m->Count, 3);  // code default kept
    EXPECT_EQ(m->What, Kind::Key);
    // The last two hex digits are alpha: 80 is 128, so about 0.502.
    EXPECT_NEAR(m->Tint.a, 128.0f / 255, 1e-6f);
    ASSERT_EQ(m->Points.size(), 2u);
    GameObject* body = root->GetTransform()->Find("Body")->GetGameObject();
    EXPECT_EQ(m->Target.Get(), root->GetTransform()->Find("Body/Head"));
    EXPECT_EQ(m->Peer.Get(), body->GetComponent<Marker>());
    EXPECT_EQ(m->Root.Get(), root);
    // Body gave What as the number 1, where the root used a name.
    EXPECT_EQ(body->GetComponent<Marker>()->What, Kind::Apple);
    // Find also reaches inactive nodes, or this would dereference null.
    EXPECT_FALSE(root->GetTransform()->Find("Body/Head")->GetGameObject()->ActiveSelf());
    // All creation hooks of the instantiation, then (next frame) the first-frame hooks.
    EXPECT_EQ(gLog, (std::vector<std::string>{"Walker.Awake peer=Body", "Body.Awake peer=Walker"}));
    FrameLoop::RunFrame(1.0f / 60);
    // Two Awake lines from the instantiation plus two Start lines from this frame, the parent's
    // first.
    EXPECT_EQ(gLog.size(), 4u);
    EXPECT_EQ(gLog[2], "Walker.Start");
}

TEST_F(TemplateTest, CopyingALiveObjectRebuildsItsTemplateWithTheCurrentPose) {
    auto t = Templates::Parse(kTree, "walker.json");
    GameObject* a = Templates::Instantiate(t);
    // Moves the live object away from the template's x of 1, so the copy shows which of the two it
    // follows.
    a->GetTransform()->SetLocalPosition({7, 0, 0});
    GameObject* parent = GameObject::Create("Parent");
    GameObject* b = Templates::Instantiate(a, parent->GetTransform());
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->GetTransform()->Parent(), parent->GetTransform());
    EXPECT_NEAR(b->GetTransform()->LocalPosition().x, 7, 1e-6f);
    // References are resolved again inside the copy: its Peer is its own Body's Marker, not the
    // one under the object copied.
    EXPECT_EQ(b->GetComponent<Marker>()->Peer.Get(),
              b->GetTransform()->Find("Body")->GetGameObject()->GetComponent<Marker>());
    // Made after the successful copies, so the count covers just the refused one. With the console
    // off the expected error stays out of the test output but is still captured.
    LogCapture cap;
    Log::SetConsole(false);
    EXPECT_EQ(Templates::Instantiate(parent), nullptr);  // made in code: nothing to copy
    Log::SetConsole(true);
    EXPECT_EQ(cap.Count(LogLevel::Error), 1);
}

TEST_F(TemplateTest, BadInputGivesOneErrorLineAndDefaults) {
    // Every text has one fault. Some stop the parse, others surface only when a copy is made.
    struct Case {
        const char* text;
        const char* fragment;
    } cases[] = {
        {R"({"name": "X", )", "Malformed JSON in bad.json at byte"},
        {"\xff\xfe garbage", "Malformed JSON in bad.json"},
        {R"([1, 2])", "a node must be a JSON object"},
        {R"({"components": [{"type": "NoSuchThing"}]})", "unknown component type"},
        {R"({"components": [{"type": "Marker", "Speed": "fast"}]})",
         "Speed: bad value, default kept"},
        {R"({"components": [{"type": "Marker", "Peer": "#Nope"}]})", "reference not found: #Nope"},
        {R"({"layer": 99})", "layer out of range"},
    };
    Log::SetConsole(false);
    for (const auto& c : cases) {
        LogCapture cap;
        auto t = Templates::Parse(c.text, "bad.json");
        // The capture spans both steps, so the single error line may come from either. When
        // parsing does yield a template, a copy must still come out, faulty parts and all.
        if (t) {
            GameObject* g = Templates::Instantiate(t);
            ASSERT_NE(g, nullptr);
            if (auto* m = g->GetComponent<Marker>()) {
                // Neither "fast" nor the failed Peer reference may disturb the default speed.
                EXPECT_EQ(m->Speed, 1.5f);
            }
        }
        ASSERT_EQ(cap.Count(LogLevel::Error), 1) << c.text;
        EXPECT_TRUE(cap.HasError(c.fragment)) << c.text << " -> " << cap.Errors()[0];
    }
    Log::SetConsole(true);
}

TEST_F(TemplateTest, EachUnknownKeyIsOneLineAtLoadAndTheKnownFieldsStillApply) {
    // A line names the file, then the place: "odd.json" is the root node, "/0" its first child,
    // ":Marker" a component on the node, and the key follows the dot. A key on the node itself has
    // no component part, as in "odd.json.postion".
    struct Case {
        const char* text;
        std::vector<std::string> lines;  // the error lines expected, in order
        int count;                       // Marker.Count after instantiation
        int layer;
    } cases[] = {
        // "type" and "enabled" belong to the component entry, not to its fields.
        {R"({"components": [{"type": "Marker", "enabled": false, "Count": 7}]})", {}, 7, 0},
        {R"({"components": [{"type": "Marker", "Sped": 4, "Count": 7}]})",
         {"odd.json: odd.json:Marker.Sped: unknown key"},
         7,
         0},
        {R"({"postion": [1, 2, 3], "layer": 8, "components": [{"type": "Marker", "Count": 5}]})",
         {"odd.json: odd.json.postion: unknown key"},
         5,
         8},
        // A child's component, by its node path.
        {R"({"components": [{"type": "Marker"}],
             "children": [{"name": "C", "components": [{"type": "Marker", "count": 2}]}]})",
         {"odd.json: odd.json/0:Marker.count: unknown key"},
         3,
         0},
    };
    Log::SetConsole(false);
    for (const Case& c : cases) {
        LogCapture cap;
        auto t = Templates::Parse(c.text, "odd.json");
        ASSERT_TRUE(t) << c.text;
        // Reported as the template loads, never again for the copies made of it.
        for (int copy = 0; copy < 3; ++copy) {
            GameObject* g = Templates::Instantiate(t);
            ASSERT_NE(g, nullptr);
            // This is the root's Marker. In the last case the misspelt key sits on the child, so
            // the root keeps the default count of 3.
            const Marker* m = g->GetComponent<Marker>();
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->Count, c.count) << c.text;
            EXPECT_EQ(g->Layer(), c.layer) << c.text;
        }
        // Read after three copies, so a line repeated per copy would make the list too long.
        const std::vector<std::string> errors = cap.Errors();
        // Equal sizes are required before the loop indexes c.lines by the position in errors.
        ASSERT_EQ(errors.size(), c.lines.size()) << c.text;
        for (std::size_t i = 0; i < errors.size(); ++i)
            EXPECT_NE(errors[i].find(c.lines[i]), std::string::npos) << errors[i];
    }
    Log::SetConsole(true);
}

TEST_F(TemplateTest, AnIndexPicksTheNthComponentOfAType) {
    // An empty path before ":" means the root. The index counts from zero among the components of
    // that type, so [0] is the Marker with Count 1. Probe uses the same form from a child and
    // still reaches the root's third Marker.
    auto t = Templates::Parse(R"({"name": "Two",
        "components": [ { "type": "Marker", "Count": 1 }, { "type": "Marker", "Count": 2, "Peer": "#:Marker[0]" },
                        { "type": "Marker", "Count": 3, "Peer": "#:Marker[1]" } ],
        "children": [ { "name": "Probe", "components": [ { "type": "Marker", "Peer": "#:Marker[2]" } ] } ] })",
                              "two.json");
    GameObject* root = Templates::Instantiate(t);
    ASSERT_NE(root, nullptr);
    std::vector<Marker*> markers;
    // Filled in the order the components are listed, which the index relies on.
    root->GetComponents(markers);
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[1]->Peer.Get(), markers[0]);
    EXPECT_EQ(markers[2]->Peer.Get(), markers[1]);
    EXPECT_EQ(
        root->GetTransform()->Find("Probe")->GetGameObject()->GetComponent<Marker>()->Peer.Get(),
        markers[2]);
    // Past the last one: the reference is refused with one error line.
    LogCapture log;
    // The node has one Marker, so [1] is one past the end, and Peer stays empty rather than
    // falling back to [0].
    auto bad = Templates::Parse(
        R"({"name": "One", "components": [ { "type": "Marker", "Peer": "#:Marker[1]" } ]})",
        "one.json");
    GameObject* one = Templates::Instantiate(bad);
    ASSERT_NE(one, nullptr);
    EXPECT_FALSE(one->GetComponent<Marker>()->Peer);
    EXPECT_EQ(log.Errors().size(), 1u);
}

namespace {
// Registered only once a template naming it has loaded (see below).
class LateMarker : public Component {
public:
    const char* TypeName() const override { return "LateMarker"; }
    int Count = 1;
    Ref<Transform> Target;
    static void Reflect(FieldList<LateMarker>& f) {
        f.Field("Count", &LateMarker::Count).Field("Target", &LateMarker::Target);
    }
};
}  // namespace

// A template keeps what it found as it loaded; every copy of it must still come out as
// one made by reading the file afresh: the same fields, the same error lines, each copy.
TEST_F(TemplateTest, EveryCopyReadsTheComponentsAsTheFileGivesThem) {
    Log::SetConsole(false);
    LogCapture cap;
    // Three entries with different fates: a known type with one bad value, an entry without a
    // type, and a type not registered until after the parse.
    auto t = Templates::Parse(R"({"name": "Kit", "components": [
          { "type": "Marker", "enabled": false, "Speed": "fast", "Count": 9, "Target": "#Far/Away/Tip" },
          { "Count": 2 },
          { "type": "LateMarker", "Count": 4, "Target": "#Far" } ],
        "children": [ { "name": "Far", "children": [ { "name": "Away",
          "children": [ { "name": "Tip" } ] } ] } ] })",
                              "kit.json");
    ASSERT_TRUE(t);
    EXPECT_EQ(cap.Errors().size(), 1u);  // the typeless component, as it loads
    // Has to come after Parse and before the first copy, or the late lookup would not be
    // exercised.
    ComponentRegistry::Register<LateMarker>("LateMarker");
    for (int copy = 0; copy < 2; ++copy) {
        // A new capture for each copy: both must log the same two lines, so the first copy may not
        // use the errors up.
        LogCapture each;
        GameObject* g = Templates::Instantiate(t);
        ASSERT_NE(g, nullptr);
        const auto* m = g->GetComponent<Marker>();
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->Enabled());
        EXPECT_EQ(m->Speed, 1.5f);  // refused, the default kept
        EXPECT_EQ(m->Count, 9);
        // The target is three levels below the root, so the whole tree must exist before the
        // reference is resolved.
        EXPECT_EQ(m->Target.Get(), g->GetTransform()->Find("Far/Away/Tip"));
        // A type unknown as the template loaded is found when a copy is made.
        const auto* late = g->GetComponent<LateMarker>();
        ASSERT_NE(late, nullptr) << "copy " << copy;
        EXPECT_EQ(late->Count, 4);
        EXPECT_EQ(late->Target.Get(), g->GetTransform()->Find("Far"));
        // Per copy, as before: the refused value and the typeless component.
        const std::vector<std::string> errors = each.Errors();
        ASSERT_EQ(errors.size(), 2u) << "copy " << copy;
        EXPECT_NE(errors[0].find("kit.json: Kit:Marker.Speed: bad value, default kept"),
                  std::string::npos)
            << errors[0];
        // The type between the two colons is empty, because the entry has none.
        EXPECT_NE(errors[1].find("kit.json: Kit:: unknown component type, skipped"),
                  std::string::npos)
            << errors[1];
    }
    Log::SetConsole(true);
}

namespace {

// Holds the same reference twice: read with the type at hand, and by the type's name (as
// a file that only declares the type reads it).
class RefHolder : public Component {
public:
    const char* TypeName() const override { return "RefHolder"; }
    Ref<Marker> Typed;
    Ref<Marker> Named;
    Ref<Marker> Unregistered;
    // Field knows the type from the member, while RefByName is given a string that is looked up
    // among the registered types. The last name is deliberately one that nothing registers.
    static void Reflect(FieldList<RefHolder>& f) {
        f.Field("Typed", &RefHolder::Typed)
            .RefByName("Named", &RefHolder::Named, "Marker")
            .RefByName("Unregistered", &RefHolder::Unregistered, "NoSuchMarker");
    }
};

// Registered under its own name but still a Marker, so a Ref<Marker> must accept it by either
// route. It inherits the fields and hooks.
class SubMarker : public Marker {
public:
    const char* TypeName() const override { return "SubMarker"; }
};

}  // namespace

// Both names appear as "type" in the test's JSON, and SubMarker also in a reference.
HOPLANE_REGISTER_COMPONENT(RefHolder)
HOPLANE_REGISTER_COMPONENT(SubMarker)

TEST_F(TemplateTest, AReferenceByTypeNameFindsWhatATypedOneFinds) {
    // Two kinds of failure are kept apart. A node that exists but has no fitting component leaves
    // the field empty without a word, as with "#" or "#Body:RefHolder". A missing node, or a
    // component name not found there, also logs an error.
    struct Case {
        const char* ref;     // the value of both fields
        const char* target;  // the node whose first Marker they hold, or null
        const char* error;   // the one error line per field, or null
    } cases[] = {
        {R"("#Body")", "Body", nullptr},  // the node's first Marker, past the holder
        {R"("#Body:Marker")", "Body", nullptr},
        {R"("#Sub")", "Sub", nullptr},  // a type derived from Marker
        {R"("#Sub:SubMarker")", "Sub", nullptr},
        {R"("#Body:RefHolder")", nullptr, nullptr},  // not a Marker: empty
        {R"("#")", nullptr, nullptr},                // no Marker on the node
        {"null", nullptr, nullptr},
        {R"("#Nope")", nullptr, "reference not found: #Nope"},
        {R"("#Body:Ghost")", nullptr, "no component Ghost on #Body"},
    };
    Log::SetConsole(false);
    for (const auto& c : cases) {
        // The ref is pasted in as raw JSON with its own quotes, which lets the same table hold a
        // real null.
        const std::string text =
            std::string(R"({"name": "Root", "components": [{"type": "RefHolder", "Typed": )") +
            c.ref + R"(, "Named": )" + c.ref +
            R"(}], "children": [
              {"name": "Body", "components": [{"type": "RefHolder"}, {"type": "Marker"}]},
              {"name": "Sub", "components": [{"type": "SubMarker"}]}]})";
        LogCapture cap;
        GameObject* g = Templates::Instantiate(Templates::Parse(text, "refs.json"));
        ASSERT_NE(g, nullptr) << c.ref;
        const auto* h = g->GetComponent<RefHolder>();
        ASSERT_NE(h, nullptr);
        // Stays null for the cases without a target, so both fields are then expected to be empty.
        const Marker* want = nullptr;
        if (c.target)
            want = g->GetTransform()->Find(c.target)->GetGameObject()->GetComponent<Marker>();
        EXPECT_EQ(h->Typed.Get(), want) << c.ref;
        EXPECT_EQ(h->Named.Get(), want) << c.ref;
        const std::vector<std::string> errors = cap.Errors();
        // Typed and Named each report the failure, hence two lines for one bad reference.
        ASSERT_EQ(errors.size(), c.error ? 2u : 0u) << c.ref;
        for (const std::string& e : errors) EXPECT_NE(e.find(c.error), std::string::npos) << e;
    }
    // A name no component type was registered under is an error line, the field empty.
    LogCapture cap;
    // The root does hold a Marker here, so the field stays empty because of the unregistered name
    // and not for want of a component.
    GameObject* g = Templates::Instantiate(Templates::Parse(
        R"({"components": [{"type": "RefHolder", "Unregistered": "#"}, {"type": "Marker"}]})",
        "refs.json"));
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->GetComponent<RefHolder>()->Unregistered);
    ASSERT_EQ(cap.Count(LogLevel::Error), 1);
    EXPECT_TRUE(cap.HasError("reference to unregistered type NoSuchMarker: #")) << cap.Errors()[0];
    Log::SetConsole(true);
}

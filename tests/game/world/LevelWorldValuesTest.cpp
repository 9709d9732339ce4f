// Designer numbers of the moving, door and crumbling platforms and the cannon: a value
// that is not a finite float, or a time below zero, is refused with one error line
// naming the node and the field, and the code default is kept.
#include "game/world/Cannon.h"
#include "game/world/CrusheblPlatform.h"
#include "game/world/MovementPlatform.h"
#include "game/world/ShitPlatform.h"
#include "tests/game/GameTestEnv.h"

namespace {

class LevelWorldValuesTest : public gametest::GameTest {};

TEST_F(LevelWorldValuesTest, BadNumbersAreRefusedOnceWithTheirPlaceAndTheDefaultKept) {
    struct Case {
        const char* type;
        const char* field;
        const char* value;
    } cases[] = {
        {"MovementPlatform", "_duration", "-1"},
        {"MovementPlatform", "_pause", "1e39"},  // finite as a double, not as a float
        {"ShitPlatform", "_pauseAfterAnimation", "-0.5"},
        {"ShitPlatform", "_durationMovePlatform", "-3e38"},
        {"CrusheblPlatform", "_maxForce", "1e300"},
        {"Cannon", "_animationDuration", "-2"},
        {"Cannon", "_subdivisionsXSegment", "100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        const std::string text =
            std::string(R"({"name":"Lvl","children":[{"name":"Node","components":[{"type":")") +
            c.type + R"(",")" + c.field + R"(":)" + c.value + "}]}]}";
        auto tmpl = Templates::Parse(text, "Lvl.json");
        ASSERT_NE(tmpl, nullptr);
        LogCapture log;
        GameObject* root = Templates::Instantiate(tmpl);
        ASSERT_NE(root, nullptr);
        std::size_t lines = 0;
        for (const std::string& e : log.Errors())
            if (e.find(std::string("Lvl/Node:") + c.type + "." + c.field + ": bad value") !=
                std::string::npos)
                ++lines;
        EXPECT_EQ(lines, 1u) << (log.Errors().empty() ? "no error line" : log.Errors()[0]);
        Scene::DestroyImmediate(root);
    }
    // The default stands in: refused a negative duration, a moving platform still takes 1 s a way.
    auto tmpl = Templates::Parse(
        R"({"name":"Lvl","children":[{"name":"Node","components":[{"type":"MovementPlatform",)"
        R"("_duration":-1,"_pause":0,"_startOffset":0,"_finishTransform":"#Node/Far"}],)"
        R"("children":[{"name":"Far","position":[0,1,0]}]}]})",
        "Lvl.json");
    GameObject* root = Templates::Instantiate(tmpl);
    Transform* node = root->GetTransform()->Find("Node");
    ASSERT_NE(node->GetGameObject()->GetComponent<MovementPlatform>(), nullptr);
    gametest::Frames(32);  // the offset, the tween's first frame, then half a second
    EXPECT_GT(node->Position().y, 0.3f);
    EXPECT_LT(node->Position().y, 0.95f);
    // It reaches the far end about a second after it set off, and turns back.
    float highest = 0;
    int framesToTop = 0;
    for (int i = 1; i <= 40; ++i) {
        gametest::Frames(1);
        if (node->Position().y > highest) {
            highest = node->Position().y;
            framesToTop = i;
        }
    }
    EXPECT_NEAR(highest, 1.0f, 1e-3f);
    EXPECT_GE(framesToTop, 25);
    EXPECT_LE(framesToTop, 32);
    Scene::DestroyImmediate(root);
}

}  // namespace

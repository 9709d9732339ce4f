/*
 * Checks which pairs of boxes hear trigger enter and exit, and when, by stepping a small physics
 * scene and comparing the text lines its recorders gathered. Most cases build the pair with
 * ZoneAndBall, advance with Steps and read a log with Take, which also empties it, so a comparison
 * covers only what came since the last Take. Cases that loop over a table reset the frame loop's
 * world and then Physics before a row, so that objects of one row cannot meet those of the next.
 */
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using TriggerTest = PhysicsTest;

// A zone at the origin and a body that starts outside it on the left.
struct Scene2 {
    GameObject* zone;
    GameObject* ball;
    // A line names the other side, not the owner: the zone's log reads "enter:Ball", the ball's
    // "enter:Zone".
    Recorder* zoneLog;
    Recorder* ballLog;
};

// The recorders are in place before the first step, so an overlap that exists from the start is
// logged too. The expected lines depend on the object names given here.
Scene2 ZoneAndBall(BoxDef zone, BoxDef ball) {
    Scene2 s;
    s.zone = MakeBox("Zone", zone);
    s.ball = MakeBox("Ball", ball);
    s.zoneLog = s.zone->AddComponent<Recorder>();
    s.ballLog = s.ball->AddComponent<Recorder>();
    return s;
}

TEST_F(TriggerTest, EnterOnceAndExitOnceWhenCrossed) {
    Scene2 s = ZoneAndBall(
        {.size = {2, 2, 2}, .trigger = true},
        {.position = {-3, 0, 0}, .size = {0.5f, 0.5f, 0.5f}, .body = true, .gravity = false});
    s.ball->GetComponent<RigidBody>()->SetVelocity({5, 0, 0});  // 0.1 per step, 60 steps crosses it
    Lines zone, ball;
    // The ball's edge meets the zone when its centre is at x = -1.25, after about 18 steps, and
    // leaves at 1.25, after about 43, so 60 steps take it well clear, to x = 3. Gathering the
    // lines step by step would show an enter repeated while the ball stays inside.
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        for (auto& l : Take(s.zoneLog)) zone.push_back(l);
        for (auto& l : Take(s.ballLog)) ball.push_back(l);
    }
    EXPECT_EQ(zone, (Lines{"enter:Ball", "exit:Ball"}));
    EXPECT_EQ(ball, (Lines{"enter:Zone", "exit:Zone"}));
}

struct RuleCase {
    const char* name;
    BoxDef zone, other;
    // Holds for both sides alike: either both logs have the enter or neither has.
    bool events;
};

TEST_F(TriggerTest, WhoGetsTriggerEventsTable) {
    const BoxDef trigger{.trigger = true};
    // Taken together the rows say that one of the two must be a trigger and one must have a body,
    // kinematic or not. No row sets a position, so the boxes overlap from the first step.
    const RuleCase cases[] = {
        {"trigger + dynamic", trigger, {.body = true, .gravity = false}, true},
        {"trigger + static collider", trigger, {}, false},
        {"trigger + kinematic", trigger, {.body = true, .kinematic = true}, true},
        {"two static triggers", trigger, {.trigger = true}, false},
        {"trigger + kinematic trigger",
         trigger,
         {.body = true, .kinematic = true, .trigger = true},
         true},
        {"solid + dynamic: collision, not trigger", {}, {.body = true, .gravity = false}, false},
    };
    for (const RuleCase& c : cases) {
        FrameLoop::ResetWorld();
        Physics::Reset();
        Scene2 s = ZoneAndBall(c.zone, c.other);
        Steps(2);
        const Lines zone = Take(s.zoneLog);
        const Lines other = Take(s.ballLog);
        // Searches the whole log instead of comparing it, so the solid + dynamic row does not
        // depend on what else the recorder writes.
        auto has = [](const Lines& l, const std::string& what) {
            return std::find(l.begin(), l.end(), what) != l.end();
        };
        EXPECT_EQ(has(zone, "enter:Ball"), c.events) << c.name;
        EXPECT_EQ(has(other, "enter:Zone"), c.events) << c.name;
    }
}

// A collider that vanishes while inside leaves silently, and the pair is forgotten: coming back to
// the same place counts as a new enter.
TEST_F(TriggerTest, NoExitWhenRemovedInsideAndFreshEnterOnReEnable) {
    struct Case {
        const char* name;
        void (*remove)(GameObject* ball);
        // Null where the removal cannot be undone; the row then ends after the no-exit check.
        void (*restore)(GameObject* ball);
    };
    const Case cases[] = {
        {"collider disabled",
         [](GameObject* b) { b->GetComponent<BoxCollider>()->SetEnabled(false); },
         [](GameObject* b) { b->GetComponent<BoxCollider>()->SetEnabled(true); }},
        {"object deactivated", [](GameObject* b) { b->SetActive(false); },
         [](GameObject* b) { b->SetActive(true); }},
        {"body destroyed", [](GameObject* b) { Scene::Destroy(b); }, nullptr},
    };
    for (const Case& c : cases) {
        FrameLoop::ResetWorld();
        Physics::Reset();
        Scene2 s =
            ZoneAndBall({.size = {4, 4, 4}, .trigger = true}, {.body = true, .gravity = false});
        Steps(1);
        EXPECT_EQ(Take(s.zoneLog), (Lines{"enter:Ball"})) << c.name;
        c.remove(s.ball);
        // Three steps rather than one, so an exit that came late would be caught too.
        Steps(3);
        EXPECT_EQ(Take(s.zoneLog), Lines{}) << c.name << ": no exit";
        if (!c.restore) continue;
        c.restore(s.ball);
        Steps(1);
        EXPECT_EQ(Take(s.zoneLog), (Lines{"enter:Ball"})) << c.name << ": fresh enter";
    }
}

TEST_F(TriggerTest, RotatedTriggerFiresOnTheShapeNotItsBounds) {
    // A unit box turned 45 degrees: a diamond reaching 0.707 along x and z.
    Scene2 s = ZoneAndBall(
        {.euler = {0, 45, 0}, .trigger = true},
        {.position = {0.6f, 0, 0.6f}, .size = {0.2f, 0.2f, 0.2f}, .body = true, .kinematic = true});
    // The ball's nearest corner is at (0.5, 0.5). Both values are below 0.707, so the bounds
    // overlap, but the diamond ends where x + z = 0.707 and the corner sums to 1.0.
    Steps(3);
    EXPECT_EQ(Take(s.zoneLog), Lines{}) << "inside the bounding box but outside the diamond";
    // The nearest corner is now (0.2, 0.2), which sums to 0.4 and lies inside the diamond.
    s.ball->GetComponent<RigidBody>()->MovePosition({0.3f, 0, 0.3f});
    Steps(2);
    EXPECT_EQ(Take(s.zoneLog), (Lines{"enter:Ball"}));
}

TEST_F(TriggerTest, BodyOwnerHearsChildTriggersAndDisabledComponentsHearToo) {
    GameObject* sneaker = MakeBox("Sneaker", {.body = true, .gravity = false});
    auto* sneakerLog = sneaker->AddComponent<Recorder>();
    GameObject* child = MakeBox("BootsTrigger", {.size = {0.5f, 0.5f, 0.5f}, .trigger = true},
                                sneaker->GetTransform());
    auto* childLog = child->AddComponent<Recorder>();
    // Disabled before the first step, so whatever its log holds reached it while disabled.
    childLog->SetEnabled(false);
    GameObject* apple = MakeBox("Apple", {.position = {0, 0, 5}, .trigger = true});
    Steps(1);
    // Empties only the sneaker's log. The child's is left alone, so its single line below also
    // shows that the first step gave it nothing.
    Take(sneakerLog);
    // Both colliders of the body arrive at the apple in one step. The child trigger counts against
    // the apple, unlike two static triggers, because it rides on a body.
    sneaker->GetTransform()->SetPosition({0, 0, 5});
    Steps(1);
    EXPECT_EQ(Take(childLog), (Lines{"enter:Apple"}));
    // Once per collider of the body: its own box and the child trigger.
    EXPECT_EQ(Take(sneakerLog), (Lines{"enter:Apple", "enter:Apple"}));
    (void)apple;
}

// Handlers that tear the scene down while events are still queued.
class Wrecker : public Component {
public:
    // Would exceed the number of balls if an event were still delivered for one already taken
    // down.
    int Calls = 0;
    bool Immediate = true;
    void OnTriggerEnter(Collider& other) override {
        ++Calls;
        GameObject* go = other.GetGameObject();
        if (Immediate)
            Scene::DestroyImmediate(go);
        else
            go->SetActive(false);
    }
};

TEST_F(TriggerTest, DeliverySurvivesHandlersDestroyingObjects) {
    for (bool immediate : {true, false}) {
        FrameLoop::ResetWorld();
        Physics::Reset();
        GameObject* zone = MakeBox("Zone", {.size = {10, 10, 10}, .trigger = true});
        auto* wrecker = zone->AddComponent<Wrecker>();
        wrecker->Immediate = immediate;
        std::vector<Recorder*> logs;
        // At x = 0 to 3 all four balls lie within the zone's reach of 5, so their enters are
        // pending together when the handler starts removing objects.
        for (int i = 0; i < 4; ++i) {
            GameObject* b = MakeBox("Ball" + std::to_string(i),
                                    {.position = {float(i), 0, 0}, .body = true, .gravity = false});
            // Each ball also carries a second collider so its events come in pairs.
            MakeBox("Part", {.size = {0.2f, 0.2f, 0.2f}}, b->GetTransform());
            logs.push_back(b->AddComponent<Recorder>());
        }
        Steps(3);
        // Four balls with two colliders each make eight possible enters. Part is a child of its
        // ball, so it goes when the ball goes.
        EXPECT_EQ(wrecker->Calls, 4) << "one call per ball; the second collider's event is dropped"
                                     << (immediate ? " (destroyed)" : " (deactivated)");
        EXPECT_EQ(Physics::BodyCount(), 0);
    }
}

TEST_F(TriggerTest, IgnoredLayersDoNotTrigger) {
    Physics::IgnoreLayerCollision(9, 10);
    Scene2 s =
        ZoneAndBall({.trigger = true, .layer = 9}, {.body = true, .gravity = false, .layer = 10});
    Steps(2);
    EXPECT_EQ(Take(s.zoneLog), Lines{});
    // The ball rests inside the zone throughout, so the enter must come from the changed rule
    // alone, without movement. The call also leaves the layer pair enabled again.
    Physics::IgnoreLayerCollision(9, 10, false);
    Steps(2);
    EXPECT_EQ(Take(s.zoneLog), (Lines{"enter:Ball"}));
}

TEST_F(TriggerTest, StaticTriggerCarriedByItsTransform) {
    Scene2 s =
        ZoneAndBall({.position = {10, 0, 0}, .trigger = true}, {.body = true, .kinematic = true});
    // The ball stays at the origin for the whole case, so an enter can come only from the zone
    // being carried there.
    Steps(2);
    EXPECT_EQ(Take(s.zoneLog), Lines{});
    GameObject* platform = GameObject::Create("Platform");
    // The platform stands exactly where the zone does before it becomes the parent, so moving it
    // to the origin brings the zone to the origin as well.
    platform->GetTransform()->SetPosition({10, 0, 0});
    s.zone->GetTransform()->SetParent(platform->GetTransform());
    platform->GetTransform()->SetPosition({0, 0, 0});  // a tween moving the parent
    Steps(2);
    EXPECT_EQ(Take(s.zoneLog), (Lines{"enter:Ball"}));
}

}  // namespace
}  // namespace physics_test

/*
 * Checks the object pool: which templates it accepts, how objects are handed out, placed, parked
 * and reused, and which hooks run at each step. The gem type counts its hook calls and records
 * where it stood, so a test can tell both that a hook ran and whether the object was already in
 * place. The pool is keyed by component type and parks returned objects under its own distant
 * root, first in and first out. The last two tests exercise the queue behind that order on its
 * own.
 */
#include "game/core/PoolObjects.h"

#include <deque>
#include <functional>
#include <vector>

#include "tests/game/GameTestEnv.h"

// Poolable test types, registered like the game's own.
class PoolTestGem final : public Component,
                          public IPoolable,
                          public IGetInPool,
                          public IReturnToPool,
                          public IPrepareInPool {
public:
    // The templates written in SetUp name their components by this string, so the two have to
    // match.
    const char* TypeName() const override { return "PoolTestGem"; }
    void OnPrepareInPool() override { ++prepares; }
    // Records the position at creation time, which shows whether a fresh copy was placed before
    // its creation hook or after it.
    void Awake() override { awakePosition = GetTransform()->Position(); }
    void OnGetInPool() override {
        ++gets;
        getPosition = GetTransform()->Position();
    }
    void OnReturnToPool() override { ++returns; }
    // The starting value is a place no test uses, so a hook that did not run cannot pass for a
    // correct position.
    Vector3 awakePosition{-1, -1, -1};
    Vector3 getPosition{-1, -1, -1};  // where it stood when handed out
    int gets = 0, returns = 0, prepares = 0;
};
HOPLANE_REGISTER_COMPONENT(PoolTestGem)

class PoolTestRock final : public Component, public IPoolable {
public:
    // Poolable but without any of the optional hooks, which shows that a type need not implement
    // them to be accepted.
    const char* TypeName() const override { return "PoolTestRock"; }
};
HOPLANE_REGISTER_COMPONENT(PoolTestRock)

class PoolTestPlain final : public Component {
public:
    // Registered like the others but not poolable. It serves as the leading component of the gem
    // and, alone in a template, as an entry the pool must refuse.
    const char* TypeName() const override { return "PoolTestPlain"; }
};
HOPLANE_REGISTER_COMPONENT(PoolTestPlain)

class PoolTestUnlisted final : public Component, public IPoolable {};

namespace {

using V = Vector3;

// Compares each axis with a small tolerance, since positions pass through parent transforms and
// pick up rounding. Near 1000 a float is still finer than this tolerance.
void ExpectNear(V a, V b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class PoolObjectsTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The poolable component comes second on the gem: the key is the first poolable, not the
        // first.
        Put("templates", "Gem", R"({"name":"Gem","position":[5,5,5],
            "components":[{"type":"PoolTestPlain"},{"type":"PoolTestGem"}]})");
        Put("templates", "Rock", R"({"name":"Rock","components":[{"type":"PoolTestRock"}]})");
        Put("templates", "Rock2", R"({"name":"Rock2","components":[{"type":"PoolTestRock"}]})");
        Put("templates", "Plain", R"({"name":"Plain","components":[{"type":"PoolTestPlain"}]})");
        // The list holds two valid entries, one empty one, a second template for the same type and
        // one without a poolable component.
        Put("configs", "PoolObjectsStorage",
            R"({"ObjectsInPool":["Gem",null,"Rock","Rock2","Plain"]})");
        LogCapture log;
        PoolObjects::Instance()->Init();
        // Start-up errors are copied out because the capture ends with this function. They leave
        // the tests free to capture their own messages.
        initErrors = log.Errors();
    }
    std::vector<std::string> initErrors;
};

TEST_F(PoolObjectsTest, PoolObjectIsAPersistentRootFarAway) {
    PoolObjects* pool = PoolObjects::Instance();
    GameObject* go = pool->GetGameObject();
    EXPECT_EQ(go->Name(), "PoolObjects");
    EXPECT_EQ(go->GetTransform()->Parent(), nullptr);
    EXPECT_TRUE(go->IsDontDestroyOnLoad());
    ExpectNear(go->GetTransform()->Position(), {1000, 1000, 1000});
    // Asking again returns the same pool and does not create a second root.
    EXPECT_EQ(PoolObjects::Instance(), pool);
}

TEST_F(PoolObjectsTest, InitSkipsEmptyKeepsFirstDuplicateAndRefusesNonPoolable) {
    // The gem and the first rock remain. The empty entry is skipped without an error, so the two
    // errors belong to Rock2 and Plain, in list order.
    EXPECT_EQ(PoolObjects::DefaultTemplatesInPool.size(), 2u);
    EXPECT_EQ(PoolObjects::DefaultTemplatesInPool.at(typeid(PoolTestRock))->name, "Rock");
    ASSERT_EQ(initErrors.size(), 2u);
    EXPECT_NE(initErrors[0].find("Rock2 repeats type = PoolTestRock"), std::string::npos);
    EXPECT_NE(initErrors[1].find("Plain has no poolable component"), std::string::npos);
}

TEST_F(PoolObjectsTest, FirstGetCopiesAtOriginThenRecyclesFromThePool) {
    Transform* poolT = PoolObjects::Instance()->GetTransform();
    PoolTestGem* gem = PoolObjects::Get<PoolTestGem>();
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->GetTransform()->Parent(), poolT);
    // The pool root stands at (1000, 1000, 1000) and is the gem's parent, so the origin here is a
    // world position, not a local one.
    ExpectNear(gem->GetTransform()->Position(), {0, 0, 0});
    ExpectNear(gem->awakePosition, {0, 0, 0});  // placed before its creation hook
    EXPECT_EQ(gem->gets, 1);

    PoolObjects::Release(gem, true);
    EXPECT_EQ(gem->returns, 1);
    ExpectNear(gem->GetTransform()->Position(), {1000, 1000, 1000});

    // Counting scene objects around the call shows that the gem was recycled, which the returned
    // pointer alone would not prove.
    const int objects = Scene::ObjectCount();
    EXPECT_EQ(PoolObjects::Get<PoolTestGem>(), gem);
    EXPECT_EQ(Scene::ObjectCount(), objects);  // no copy made
    EXPECT_EQ(gem->gets, 2);
    // A Get without a position leaves a recycled object where it was parked. Only a fresh copy
    // starts at the origin, so callers that care must pass a place.
    ExpectNear(gem->GetTransform()->Position(), {1000, 1000, 1000});
}

// Copies made ahead (walkers for a race's respawns): made and prepared now, hidden and
// untouched by the hand-out hook until a Get hands each out, in place, as new.
TEST_F(PoolObjectsTest, FreshCopiesPreparedAheadAreHandedOutAsNew) {
    PoolObjects::PrepareFresh(typeid(PoolTestGem), 2);
    const int objects = Scene::ObjectCount();
    // The number is a target, not an increment: two are ready already, so asking for two creates
    // nothing.
    PoolObjects::PrepareFresh(typeid(PoolTestGem), 2);  // topped up, not added to
    EXPECT_EQ(Scene::ObjectCount(), objects);
    std::vector<PoolTestGem*> handed;
    for (int i = 0; i < 2; ++i) {
        PoolTestGem* gem = PoolObjects::Get<PoolTestGem>(V{1, 2, 3});
        ASSERT_NE(gem, nullptr);
        EXPECT_TRUE(gem->GetGameObject()->ActiveSelf());
        // The preparation hook ran once, ahead of time, and the hand-out hook ran once, in this
        // Get. The return hook did not run, although the copy had been waiting in the pool.
        EXPECT_EQ(gem->prepares, 1);
        EXPECT_EQ(gem->gets, 1);
        EXPECT_EQ(gem->returns, 0);
        ExpectNear(gem->getPosition, {1, 2, 3});
        handed.push_back(gem);
    }
    EXPECT_NE(handed[0], handed[1]);
    EXPECT_EQ(Scene::ObjectCount(), objects) << "both came from the prepared ones";
    PoolTestGem* third = PoolObjects::Get<PoolTestGem>();
    ASSERT_NE(third, nullptr);
    // A copy made on demand skips the preparation hook, so a component must not depend on that
    // hook having run.
    EXPECT_EQ(third->prepares, 0) << "with none left, a copy is made at once";
    EXPECT_EQ(Scene::ObjectCount(), objects + 1);
}

TEST_F(PoolObjectsTest, CreateAlwaysCopies) {
    PoolTestGem* a = PoolObjects::Get<PoolTestGem>();
    PoolObjects::Release(a, true);
    PoolTestGem* b = PoolObjects::Create<PoolTestGem>();
    EXPECT_NE(a, b);
    // The released gem is still parked, so Create neither took it nor disturbed the queue.
    EXPECT_EQ(PoolObjects::ParkedCount(typeid(PoolTestGem)), 1);
}

TEST_F(PoolObjectsTest, HandsOutInReleaseOrder) {
    PoolTestGem* a = PoolObjects::Get<PoolTestGem>();
    PoolTestGem* b = PoolObjects::Get<PoolTestGem>();
    PoolObjects::Release(a, true);
    PoolObjects::Release(b, true);
    EXPECT_EQ(PoolObjects::Get<PoolTestGem>(), a);
    EXPECT_EQ(PoolObjects::Get<PoolTestGem>(), b);
}

TEST_F(PoolObjectsTest, ALevelsWorthOfReturnsAndHandOutsKeepsTheOrder) {
    // A restart's pattern at scale: each slot gives its object back and takes the oldest
    // parked one, so the parking place loses children from the front while gaining at the
    // back. The hand-out order and the parking place's child order both stay first in,
    // first out.
    constexpr int kSlots = 600;
    Transform* slots = GameObject::Create("Slots")->GetTransform();
    std::vector<PoolTestGem*> out;
    // The slots are filled before anything is parked, so these are 600 separate copies.
    for (int i = 0; i < kSlots; ++i) out.push_back(PoolObjects::Get<PoolTestGem>(slots));
    PoolObjects::ReserveParking(kSlots);
    std::deque<PoolTestGem*> parked;
    // These 300 extra gems stay parked throughout. Without them each release would be followed by
    // a Get of the very same object, and the order would not be tested.
    for (int i = 0; i < kSlots / 2; ++i) parked.push_back(PoolObjects::Create<PoolTestGem>());
    for (PoolTestGem* g : parked) PoolObjects::Release(g, true);
    // Each step parks one gem and takes one. On the first step the queue grows from 300 to 301 and
    // the oldest extra gem comes out, not the one just returned. Three rounds make 1800 exchanges,
    // enough to pass through the parked set several times.
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < kSlots; ++i) {
            PoolObjects::Release(out[i], true);
            parked.push_back(out[i]);
            PoolTestGem* got = PoolObjects::Get<PoolTestGem>(slots);
            ASSERT_EQ(got, parked.front()) << "round " << round << " slot " << i;
            parked.pop_front();
            out[i] = got;
        }
    std::vector<Transform*> expected;
    for (PoolTestGem* g : parked) expected.push_back(g->GetTransform());
    const auto& kids = PoolObjects::Instance()->GetTransform()->Children();
    std::vector<Transform*> gems;
    // Children without a gem component are left out, since the pool root may have others. The
    // remaining ones must stand in the same order as the model queue.
    for (Transform* t : kids)
        if (t->GetGameObject()->GetComponent<PoolTestGem>()) gems.push_back(t);
    EXPECT_EQ(gems, expected);
    EXPECT_EQ(PoolObjects::ParkedCount(typeid(PoolTestGem)), static_cast<int>(parked.size()));
}

TEST_F(PoolObjectsTest, DoubleReleaseParksOnceButCallsBackTwice) {
    PoolTestGem* a = PoolObjects::Get<PoolTestGem>();
    PoolObjects::Release(a, true);
    PoolObjects::Release(a, true);
    EXPECT_EQ(PoolObjects::ParkedCount(typeid(PoolTestGem)), 1);
    // The hook runs for both releases, so a return hook must cope with being called twice. The
    // object is parked just once; otherwise the next two Gets would hand the same gem to two
    // owners.
    EXPECT_EQ(a->returns, 2);
    EXPECT_EQ(PoolObjects::Get<PoolTestGem>(), a);
    EXPECT_NE(PoolObjects::Get<PoolTestGem>(), a);
}

TEST_F(PoolObjectsTest, ReleaseResetsScaleOnlyWhenAsked) {
    PoolTestGem* a = PoolObjects::Get<PoolTestGem>();
    PoolTestGem* b = PoolObjects::Get<PoolTestGem>();
    a->GetTransform()->SetLocalScale({2, 3, 4});
    b->GetTransform()->SetLocalScale({2, 3, 4});
    PoolObjects::Release(a, true);
    PoolObjects::Release(b, false);
    ExpectNear(a->GetTransform()->LocalScale(), {1, 1, 1});
    // With false the altered scale survives parking, so whoever takes the object next receives it
    // too.
    ExpectNear(b->GetTransform()->LocalScale(), {2, 3, 4});
}

TEST_F(PoolObjectsTest, PositioningOverloads) {
    GameObject* parent = GameObject::Create("Parent");
    // The parent is both moved and turned, so world and local values differ and a mix-up between
    // them shows.
    parent->GetTransform()->SetPosition({10, 0, 0});
    parent->GetTransform()->SetRotation(Quaternion::Euler({0, 90, 0}));
    Transform* poolT = PoolObjects::Instance()->GetTransform();

    PoolObjects::Release(PoolObjects::Create<PoolTestGem>(), true);
    PoolTestGem* atWorld = PoolObjects::Get<PoolTestGem>(V{1, 2, 3});
    EXPECT_EQ(atWorld->GetTransform()->Parent(), poolT);  // parent unchanged
    ExpectNear(atWorld->GetTransform()->Position(), {1, 2, 3});

    PoolObjects::Release(atWorld, true);
    PoolTestGem* kept = PoolObjects::Get<PoolTestGem>(parent->GetTransform());
    EXPECT_EQ(kept->GetTransform()->Parent(), parent->GetTransform());
    // A parent given without a position changes the hierarchy alone. The gem stays at the parking
    // place in the world and gets whatever local position that requires.
    ExpectNear(kept->GetTransform()->Position(), {1000, 1000, 1000});  // world position kept

    const Quaternion want = Quaternion::Euler({0, 0, 45});
    PoolTestGem* rotated = PoolObjects::Get<PoolTestGem>(parent->GetTransform(), V{0, 1, 0}, want);
    EXPECT_TRUE(rotated->GetTransform()->Rotation() == want);  // world, not relative to the parent
    // With a parent the position is local. The offset (0, 1, 0) lies along the axis the parent is
    // turned about, so the turn leaves it alone and the result is (10, 0, 0) plus (0, 1, 0).
    ExpectNear(rotated->GetTransform()->Position(), {10, 1, 0});

    // With a null parent the object becomes a scene root, and the same argument then amounts to a
    // world position.
    PoolTestGem* top = PoolObjects::Get<PoolTestGem>(nullptr, V{4, 5, 6});
    EXPECT_EQ(top->GetTransform()->Parent(), nullptr);
    ExpectNear(top->GetTransform()->Position(), {4, 5, 6});
}

// Handed out already in place, so its colliders enter the physics world where it stands;
// under an inactive parent it is handed out where it was and moved after, as before.
TEST_F(PoolObjectsTest, HandsOutAlreadyInPlace) {
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->GetTransform()->SetPosition({-10, 0, 0});
    hidden->SetActive(false);
    Transform* p = parent->GetTransform();
    // In this form the position is a world position: under a parent at x = 10 the gem still ends
    // at (3, 2, 1). The scale is local.
    const PoolPlacement slot = PoolPlacement::Under(p).At({3, 2, 1}).ScaledLocal({2, 2, 2});
    struct Case {
        const char* what;
        bool parked;
        std::function<PoolTestGem*()> get;
        // The first is where the gem stands after the call, the second where it stood when its
        // hand-out hook ran. They differ in the last case alone: the hook sees the parking place,
        // and the move to (-10, 1, 0) follows.
        V at, handedOutAt;
    } cases[] = {
        {"fresh, local",
         false,
         [&] {
             return PoolObjects::Get<PoolTestGem>(p, V{0, 1, 0});
         },
         {10, 1, 0},
         {10, 1, 0}},
        {"parked, local",
         true,
         [&] {
             return PoolObjects::Get<PoolTestGem>(p, V{0, 1, 0});
         },
         {10, 1, 0},
         {10, 1, 0}},
        {"parked, world",
         true,
         [&] {
             return PoolObjects::Get<PoolTestGem>(V{1, 2, 3});
         },
         {1, 2, 3},
         {1, 2, 3}},
        {"fresh, slot",
         false,
         [&] { return PoolObjects::Get<PoolTestGem>(slot); },
         {3, 2, 1},
         {3, 2, 1}},
        {"parked, slot",
         true,
         [&] { return PoolObjects::Get<PoolTestGem>(slot); },
         {3, 2, 1},
         {3, 2, 1}},
        {"parked, inactive parent",
         true,
         [&] {
             return PoolObjects::Get<PoolTestGem>(hidden->GetTransform(), V{0, 1, 0});
         },
         {-10, 1, 0},
         {1000, 1000, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Create followed by Release leaves exactly one gem parked. The other cases start with
        // none, which forces a new copy.
        if (c.parked) PoolObjects::Release(PoolObjects::Create<PoolTestGem>(), true);
        const int parked = PoolObjects::ParkedCount(typeid(PoolTestGem));
        PoolTestGem* gem = c.get();
        ASSERT_NE(gem, nullptr);
        EXPECT_EQ(PoolObjects::ParkedCount(typeid(PoolTestGem)), c.parked ? parked - 1 : 0);
        ExpectNear(gem->GetTransform()->Position(), c.at);
        ExpectNear(gem->getPosition, c.handedOutAt);
        if (!c.parked) ExpectNear(gem->awakePosition, c.at);  // its creation hooks too
        // A recycled gem counts two because Create ran the hand-out hook as well, before the
        // release.
        EXPECT_EQ(gem->gets, c.parked ? 2 : 1);
        // Destroyed at once and not released, so that no parked gem is left over to turn the next
        // fresh case into a recycled one.
        Scene::DestroyImmediate(gem->GetGameObject());
    }
    PoolTestGem* scaled = PoolObjects::Get<PoolTestGem>(slot);
    ExpectNear(scaled->GetTransform()->LocalScale(), {2, 2, 2});
}

TEST_F(PoolObjectsTest, UnknownTypeLogsAndYieldsNothing) {
    // The type asked for below is poolable but appears in no template, so the pool has nothing to
    // copy. Each of the four calls returns null and logs its own error, and the type name in the
    // message lets a maintainer find the missing entry.
    LogCapture log;
    EXPECT_EQ(PoolObjects::Get<PoolTestUnlisted>(), nullptr);
    EXPECT_EQ(PoolObjects::Create<PoolTestUnlisted>(), nullptr);
    EXPECT_EQ(PoolObjects::Get<PoolTestUnlisted>(V{1, 1, 1}), nullptr);
    EXPECT_EQ(PoolObjects::Get<PoolTestUnlisted>(nullptr, V{1, 1, 1}, Quaternion::Identity()),
              nullptr);
    ASSERT_EQ(log.Errors().size(), 4u);
    EXPECT_EQ(log.Errors()[0], "Prefab not found with type = PoolTestUnlisted");
}

TEST_F(PoolObjectsTest, AnObjectDestroyedWhileParkedIsSkipped) {
    PoolTestGem* a = PoolObjects::Get<PoolTestGem>();
    PoolTestGem* b = PoolObjects::Get<PoolTestGem>();
    PoolObjects::Release(a, true);
    PoolObjects::Release(b, true);
    // The queue still holds an entry for the destroyed gem. Get passes over it and returns the
    // next live one instead of null or a new copy.
    Scene::DestroyImmediate(a->GetGameObject());
    EXPECT_EQ(PoolObjects::Get<PoolTestGem>(), b);
}

TEST_F(PoolObjectsTest, HubStartUpInitialisesThePool) {
    // Drops what SetUp prepared, so the two templates found afterwards must come from the hub
    // component starting up.
    PoolObjects::Reset();
    GameObject::Create("Hub")->AddComponent<ApplicationObserver>();
    EXPECT_EQ(PoolObjects::DefaultTemplatesInPool.size(), 2u);
}

}  // namespace

TEST(ParkedQueueTest, FifoAcrossStorageReuse) {
    // These are plain tests without the fixture, so they reset the game themselves, before and
    // after, to keep their objects out of other tests.
    gametest::ResetGame();
    std::vector<GameObject*> objs;
    for (int i = 0; i < 100; ++i) objs.push_back(GameObject::Create("O" + std::to_string(i)));
    ParkedQueue q;
    // Keep 10 parked while 90 more pass through: order holds and storage is reused.
    int next = 0, expect = 0;
    // After this loop objects 0 to 9 are parked. The next one pops object 0 and pushes object 10,
    // and so on up to 99, which leaves 90 to 99 for the final drain and brings the count to 100.
    for (; next < 10; ++next) q.PushBack(objs[next]->GetTransform());
    for (; next < 100; ++next) {
        EXPECT_EQ(q.PopFront().Get(), objs[expect++]->GetTransform());
        q.PushBack(objs[next]->GetTransform());
        EXPECT_EQ(q.Size(), 10u);
    }
    while (!q.Empty()) EXPECT_EQ(q.PopFront().Get(), objs[expect++]->GetTransform());
    EXPECT_EQ(expect, 100);
    // Object 5 still exists but was handed out long ago, so a leftover in reused storage must not
    // count as parked.
    EXPECT_FALSE(q.Contains(objs[5]->GetTransform()));
    gametest::ResetGame();
}

// Whether an object is parked is asked of one queue: another queue's entries, entries
// handed out, and a new object in the handle slot of a destroyed parked one, are not in it.
TEST(ParkedQueueTest, ContainsOnlyWhatThisQueueHolds) {
    gametest::ResetGame();
    ParkedQueue a, b;
    Transform* x = GameObject::Create("X")->GetTransform();
    Transform* y = GameObject::Create("Y")->GetTransform();
    a.PushBack(x);
    b.PushBack(y);
    EXPECT_TRUE(a.Contains(x));
    EXPECT_FALSE(a.Contains(y));
    EXPECT_FALSE(b.Contains(x));
    EXPECT_TRUE(b.Contains(y));
    // An empty reference is a valid question and is answered with no.
    EXPECT_FALSE(a.Contains(Ref<Component>()));
    EXPECT_EQ(a.PopFront().Get(), x);
    EXPECT_FALSE(a.Contains(x));
    EXPECT_TRUE(b.Contains(y));

    a.PushBack(x);
    // Destroying the object does not remove its entry. The queue keeps a dead one, which the
    // checks below must see as neither live nor the same as the new object.
    Scene::DestroyImmediate(x->GetGameObject());
    Transform* z = GameObject::Create("Z")->GetTransform();  // may take x's handle slot
    EXPECT_FALSE(a.Contains(z));
    EXPECT_EQ(a.LiveCount(), 0);
    // PopFront does hand out the dead entry, as an empty reference, and removes it. A caller
    // therefore has to test the result and pop again if it needs a live object.
    EXPECT_EQ(a.PopFront().Get(), nullptr);
    EXPECT_TRUE(a.Empty());
    gametest::ResetGame();
}

// The shared edible animation: edibles within reach of the camera or of a sneaker take
// the animators' pose every physics step; far ones keep theirs until they come in reach,
// and a race plays out the same as with every edible animated.
#include "game/world/VisibleController.h"

#include <cmath>
#include <cstring>

#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "game/core/GameScene.h"
#include "game/core/LevelGenerator.h"
#include "game/tools/HeadlessPlay.h"
#include "game/tools/RaceRecorder.h"
#include "game/walkers/CrystalPickaper.h"
#include "game/world/Apple.h"
#include "game/world/AppleChanger.h"
#include "game/world/Crystal.h"
#include "game/world/EdibleAnimators.h"
#include "game/world/Key.h"
#include "game/world/Shit.h"
#include "tests/game/RaceFixture.h"

using gametest::Frames;
using gametest::Lane;
using gametest::LevelJson;

namespace {

// Platforms are 2 units apart along x: the first four edibles stand by the start, the
// last four 70 units on, past the fog's end and far from every sneaker.
constexpr int kFar = 36;

// The part of a pose the animation writes, compared bit for bit.
struct Pose {
    Vector3 s;
    Quaternion q;
    bool operator==(const Pose& o) const {
        return s.x == o.s.x && s.y == o.s.y && s.z == o.s.z && q.x == o.q.x && q.y == o.q.y &&
               q.z == o.q.z && q.w == o.q.w;
    }
};
Pose PoseOf(const Transform* t) {
    return {t->LocalScale(), t->LocalRotation()};
}

class VisibleControllerTest : public gametest::RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        std::vector<std::string> eats(kFar + 4, "None");
        const char* kinds[] = {"Apple", "Shit", "Crystal", "Key"};
        for (int k = 0; k < 4; ++k) eats[1 + k] = eats[kFar + k] = kinds[k];
        Catalogue({LevelJson({Lane("Player", kFar + 4, eats)}, true)});
        StartScene();
        eng::RenderSettings::Fog = true;
        eng::RenderSettings::FogEndDistance = 20;
        GameController::StartGameplay();
        Frames(2);
    }
    void TearDown() override {
        eng::RenderSettings::Reset();
        RaceTest::TearDown();
    }
    static Platform* Slot(int i) { return PlatformOf(0, static_cast<std::size_t>(i)); }
    // The animated transform of each kind's edible at the slots from `first` on.
    static std::vector<Transform*> Edibles(int first) {
        return {Slot(first)->_appleChanger->GetApple()->GetTransform(),
                Slot(first + 1)->_shit->GetTransform(), Slot(first + 2)->_crystal->GetTransform(),
                Slot(first + 3)->_key->GetTransform()};
    }
    // Whether t carries the pose the animators had at the last step.
    static bool HasSharedPose(const Transform* t, std::size_t kind) {
        if (kind < 2) return t->LocalScale() == EatBouncer::GetScale();
        const Quaternion q = kind == 2 ? CrystalRotator::GetRotation() : KeyRotator::GetRotation();
        const Quaternion r = t->LocalRotation();
        return r.x == q.x && r.y == q.y && r.z == q.z && r.w == q.w;
    }
    static bool Unposed(const Transform* t) {
        const Quaternion r = t->LocalRotation();
        return t->LocalScale() == Vector3::One() && r.x == 0 && r.y == 0 && r.z == 0 && r.w == 1;
    }
};

TEST_F(VisibleControllerTest, NearEdiblesTakeTheSharedPoseFarOnesKeepTheirsUntilInReach) {
    const std::vector<Transform*> nearby = Edibles(1), far = Edibles(kFar);
    std::vector<Pose> farPoses, nearPoses;
    for (std::size_t k = 0; k < 4; ++k) {
        farPoses.push_back(PoseOf(far[k]));
        nearPoses.push_back(PoseOf(nearby[k]));
    }
    // Over a third of a second every pose moves near the start; none far off.
    std::vector<bool> moved(4, false);
    for (int f = 0; f < 20; ++f) {
        Frames(1);
        for (std::size_t k = 0; k < 4; ++k) {
            moved[k] = moved[k] || !(PoseOf(nearby[k]) == nearPoses[k]);
            EXPECT_TRUE(PoseOf(far[k]) == farPoses[k])
                << "far edible " << k << " moved in frame " << f;
        }
    }
    for (std::size_t k = 0; k < 4; ++k) EXPECT_TRUE(moved[k]) << "edible " << k << " never moved";

    // The step copies the pose it read onto the near ones.
    VisibleController::MonoFixedUpdate(0.02f);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_TRUE(HasSharedPose(nearby[k], k)) << k;

    // A sneaker walking up to the far ones brings them into reach on that very step.
    Transform* sneaker = Player()->_leftSneaker->GetTransform();
    sneaker->SetPosition({2.0f * kFar - 8, 1, 0});
    VisibleController::MonoFixedUpdate(0.02f);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_TRUE(HasSharedPose(far[k], k)) << k;
}

TEST_F(VisibleControllerTest, WithoutFogOrWhenAskedEveryEdibleIsInReach) {
    const std::vector<Transform*> far = Edibles(kFar);
    const struct {
        const char* what;
        void (*set)();
    } cases[] = {
        {"fog off", [] { eng::RenderSettings::Fog = false; }},
        {"fog end not finite", [] { eng::RenderSettings::FogEndDistance = INFINITY; }},
        {"everything asked for", [] { VisibleController::ReachEverything = true; }},
    };
    for (const auto& c : cases) {
        for (Transform* t : far) {
            t->SetLocalScale(Vector3::One());
            t->SetLocalRotation(Quaternion::Identity());
        }
        c.set();
        Frames(12);  // the pulse and the spins move within 0.2 s
        VisibleController::MonoFixedUpdate(0.02f);
        for (std::size_t k = 0; k < 4; ++k) EXPECT_TRUE(HasSharedPose(far[k], k)) << c.what << k;
        eng::RenderSettings::Fog = true;
        eng::RenderSettings::FogEndDistance = 20;
        VisibleController::ReachEverything = false;
    }
}

TEST_F(VisibleControllerTest, ASecondCameraLookingAtFarEdiblesBringsThemIntoReach) {
    const std::vector<Transform*> far = Edibles(kFar);
    for (Transform* t : far) {
        t->SetLocalScale(Vector3::One());
        t->SetLocalRotation(Quaternion::Identity());
    }
    GameObject* go = GameObject::Create("SideCamera");
    go->GetTransform()->SetPosition({2.0f * kFar - 10, 3, 0});
    go->GetTransform()->LookAt({2.0f * kFar + 3, 0.5f, 0});
    go->AddComponent<eng::Camera>();
    Frames(12);
    VisibleController::MonoFixedUpdate(0.02f);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_TRUE(HasSharedPose(far[k], k)) << k;
    // Switched off, it no longer counts.
    go->GetComponent<eng::Camera>()->SetEnabled(false);
    for (Transform* t : far) {
        t->SetLocalScale(Vector3::One());
        t->SetLocalRotation(Quaternion::Identity());
    }
    Frames(12);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_TRUE(Unposed(far[k])) << k;
}

TEST_F(VisibleControllerTest, EdiblesThatMayMoveAreFollowedWhereverTheyGo) {
    // Taken again under something that moves (a lift, a moving platform), or placed too
    // far out for the cells (hostile level data): looked at wherever it is, not where it
    // was filed.
    const struct {
        const char* what;
        bool onLift;
        float placedAt;  // x when taken
    } cases[] = {
        {"riding a lift", true, 2.0f * (kFar + 2)},
        {"placed past the cells' span", false, 20000.0f},
        {"placed past the filed range", false, 2e6f},
        {"placed at a non-finite x", false, NAN},
    };
    for (const auto& c : cases) {
        Crystal* crystal = Slot(kFar + 2)->_crystal.Get();
        Transform* t = crystal->GetTransform();
        GameObject* lift = GameObject::Create("Lift");
        lift->GetTransform()->SetPosition({c.placedAt, 0.5f, 0});
        if (c.onLift) t->SetParent(lift->GetTransform(), true);
        t->SetPosition({c.placedAt, 0.5f, 0});
        VisibleController::RemoveCrystal(crystal);
        VisibleController::AddCrystal(crystal);
        t->SetLocalRotation(Quaternion::Identity());
        VisibleController::MonoFixedUpdate(0.02f);
        if (std::isfinite(c.placedAt)) {
            EXPECT_TRUE(Unposed(t)) << c.what;
        }
        (c.onLift ? lift->GetTransform() : t)->SetPosition({4, 0.5f, 0});
        Frames(12);
        VisibleController::MonoFixedUpdate(0.02f);
        EXPECT_TRUE(HasSharedPose(t, 2)) << c.what;
        t->SetParent(ApplicationObserver::EatContainer(), true);
        Scene::DestroyImmediate(lift);
    }
}

TEST_F(VisibleControllerTest, RegistriesStayConsistentThroughRemovalsInAnyOrder) {
    // Removing from the middle moves the last edible of the list; each must still be
    // animated where it stands, and removing twice or an unknown edible is harmless.
    const std::vector<Transform*> nearby = Edibles(1);
    Apple* apple = Slot(1)->_appleChanger->GetApple();
    Shit* shit = Slot(2)->_shit.Get();
    const std::size_t apples = VisibleController::ApplesCount();
    const std::size_t shits = VisibleController::ShitsCount();
    VisibleController::RemoveShit(shit);
    VisibleController::RemoveShit(shit);
    VisibleController::RemoveApple(nullptr);
    VisibleController::AddedApple(apple);  // already there
    EXPECT_EQ(VisibleController::ShitsCount(), shits - 1);
    EXPECT_EQ(VisibleController::ApplesCount(), apples);
    shit->GetTransform()->SetLocalScale(Vector3::One());
    Frames(12);
    VisibleController::MonoFixedUpdate(0.02f);
    EXPECT_TRUE(Unposed(shit->GetTransform())) << "an unregistered edible is left alone";
    for (std::size_t k : {0u, 2u, 3u}) EXPECT_TRUE(HasSharedPose(nearby[k], k)) << k;
    VisibleController::AddedShit(shit);
    VisibleController::MonoFixedUpdate(0.02f);
    EXPECT_TRUE(HasSharedPose(shit->GetTransform(), 1));
}

TEST_F(VisibleControllerTest, AnEdibleMadeInADestroyedOnesPlaceIsNotTakenForIt) {
    // An edible destroyed while registered leaves an empty entry; whatever object takes
    // its place in the handle table next is a stranger to the registry.
    const std::size_t apples = VisibleController::ApplesCount();
    GameObject* first = GameObject::Create("Gone");
    Apple* gone = first->AddComponent<Apple>();
    VisibleController::AddedApple(gone);
    ASSERT_EQ(VisibleController::ApplesCount(), apples + 1);
    eng::Scene::DestroyImmediate(first);
    GameObject* second = GameObject::Create("New");
    Apple* made = second->AddComponent<Apple>();
    VisibleController::RemoveApple(made);  // not registered: nothing leaves
    EXPECT_EQ(VisibleController::ApplesCount(), apples + 1);
    VisibleController::AddedApple(made);
    EXPECT_EQ(VisibleController::ApplesCount(), apples + 2);
    VisibleController::RemoveApple(made);
    EXPECT_EQ(VisibleController::ApplesCount(), apples + 1);
    Frames(2);  // the empty entry is harmless to a step
}

// A seeded headless race of the shipped game, once with only the edibles in reach
// animated and once with all of them: every pick-up comes at the same frame, the walkers
// end where they end, and the edibles in view look the same in every frame.
struct RaceTrace {
    std::uint64_t hash = 0;
    std::vector<std::array<std::int64_t, 6>> pickups;  // frame and the counts after it
    int fewestAnimated = 1 << 30;
    std::size_t mostRegistered = 0;
    std::vector<std::uint64_t> seen;  // per frame: the poses of the edibles the camera shows
    int framesShowingEdibles = 0;
};

// Folds the animated poses of the edibles inside a camera's view and nearer than the
// fog's end (what the renderer draws of them) into one value.
std::uint64_t SeenPoses(int& shown) {
    if (!LevelGenerator::CurrentLevel) return 0;
    std::uint64_t h = 1469598103934665603ull;
    auto fold = [&h](float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    auto look = [&](const Component* edible) {
        if (!edible) return;
        const Transform* t = edible->GetTransform();
        bool inView = false;
        for (const eng::Camera* camera : eng::Camera::AllCameras()) {
            if (!camera->Enabled()) continue;
            const float depth = std::min(eng::RenderSettings::FogEndDistance, camera->FarClipPlane);
            const Vector3 v = camera->WorldToViewportPoint(t->Position());
            inView = inView || (v.z > 0 && v.z < depth + 1 && v.x > -0.1f && v.x < 1.1f &&
                                v.y > -0.1f && v.y < 1.1f);
        }
        if (!inView) return;
        ++shown;
        const Vector3 s = t->LocalScale();
        const Quaternion q = t->LocalRotation();
        for (float f : {s.x, s.y, s.z, q.x, q.y, q.z, q.w}) fold(f);
    };
    for (const Ref<Road>& road : LevelGenerator::CurrentLevel->Roads) {
        if (!road) continue;
        for (const Ref<Platform>& ref : road->Platforms) {
            const Platform* p = ref.Get();
            if (!p) continue;
            if (const AppleChanger* holder = p->_appleChanger.Get()) {
                look(holder->GetApple());
                look(holder->GetCrystal());
            }
            look(p->_shit.Get());
            look(p->_crystal.Get());
            look(p->_key.Get());
        }
    }
    return h;
}

class ReachRace : public gametest::GameTest {
protected:
    RaceTrace Play(bool everything) {
        gametest::ResetGame();
        eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
        eng::Random::InitState(20261224);
        eng::Input::Reset();
        eng::Screen::Reset();
        PointerSource::IsHeld = [] { return eng::Input::IsPointerHeld(); };
        GameScene::Register();
        VisibleController::ReachEverything = everything;
        RaceTrace trace;
        std::array<std::int64_t, 5> last{};
        eng::Subscription watch = ApplicationObserver::MonoUpdate.Listen([&](float) {
            const std::array<std::int64_t, 5> now{
                static_cast<std::int64_t>(VisibleController::ApplesCount()),
                static_cast<std::int64_t>(VisibleController::ShitsCount()),
                static_cast<std::int64_t>(VisibleController::CrystalsCount()),
                static_cast<std::int64_t>(VisibleController::KeysCount()),
                CrystalPickaper::CountGemsPickaped()};
            if (now != last)
                trace.pickups.push_back(
                    {eng::Time::FrameCount(), now[0], now[1], now[2], now[3], now[4]});
            last = now;
            const std::size_t registered =
                VisibleController::ApplesCount() + VisibleController::ShitsCount() +
                VisibleController::CrystalsCount() + VisibleController::KeysCount();
            int shown = 0;
            trace.seen.push_back(SeenPoses(shown));
            if (shown > 0) ++trace.framesShowingEdibles;
            if (GameController::IsGameStarted() && registered > 0) {
                trace.fewestAnimated =
                    std::min(trace.fewestAnimated, VisibleController::AnimatedLastStep());
                trace.mostRegistered = std::max(trace.mostRegistered, registered);
            }
        });
        RaceRecorder recorder(20261224);
        eng::Scene::LoadSceneImmediate(GameScene::kIntro);
        HeadlessPlay::Run(1, true);
        EXPECT_TRUE(recorder.Finish());
        trace.hash = recorder.Chain();
        watch.Reset();
        return trace;
    }
};

TEST_F(ReachRace, PickupsComeAtTheSameFramesAsWithEveryEdibleAnimated) {
    const RaceTrace reach = Play(false);
    const RaceTrace all = Play(true);
    EXPECT_LT(reach.fewestAnimated, static_cast<int>(reach.mostRegistered))
        << "every edible was in reach: the race does not show the difference";
    EXPECT_GT(reach.pickups.size(), 3u) << "the race picked nothing up";
    EXPECT_EQ(reach.pickups, all.pickups);
    EXPECT_EQ(reach.hash, all.hash);
    // What the camera shows of the edibles is the same in every frame.
    EXPECT_GT(reach.framesShowingEdibles, 100);
    EXPECT_TRUE(reach.seen == all.seen) << "an edible in view was left unanimated";
}

}  // namespace

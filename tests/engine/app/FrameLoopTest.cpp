/*
 * Runs whole frames of the engine without a window and checks what each phase did and in which
 * order. Probe components, routines, tweens and a wrapped physics step write short notes into one
 * shared log, which the tests compare with the expected sequence. The engine's systems are static,
 * so the fixture's Clean puts them back before and after each test, and within tests that build
 * several worlds. Other tests replace the physics step, count the frames that reach a render
 * backend, and pause the loop to see what waits and what goes on.
 */
#include "engine/app/FrameLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PointerEvents.h"
#include "tests/engine/ui/UiTestUtil.h"

using namespace eng;

namespace {

// One list for all sources, because the tests compare the order between systems and separate lists
// would lose it.
std::vector<std::string> gLog;
// Points into the current world and owns nothing, so Clean sets it back to null when that world
// goes. Tests without particles leave it null and log "none".
ParticleSystem* gParticles = nullptr;

void Note(const std::string& what) {
    gLog.push_back(what);
}
// What a phase saw of the particles: their clock tells whether they were stepped yet.
std::string SeenParticles() {
    if (!gParticles) return "none";
    // Seconds become whole milliseconds. Adding 0.5 rounds to the nearest, so a clock of 0.0199999
    // reads 20 and not 19.
    return std::to_string(static_cast<int>(gParticles->PlaybackTime() * 1000.0f + 0.5f));
}

// Stands in for the normal physics step and brackets it with two notes, so hooks that are called
// from inside Simulate show up between them.
void LoggedPhysicsStep(float dt) {
    Note("physics step");
    Physics::Simulate(dt);
    Note("physics done");
}

// Writes every hook it gets, and the particles' clock where it matters.
class Probe final : public Component, public PressListener {
public:
    void Start() override { Note("start"); }
    void FixedUpdate() override { Note("fixed update"); }
    void Update() override { Note("update, particles at " + SeenParticles()); }
    void OnDestroy() override { Note("destroy"); }
    void OnTriggerEnter(Collider&) override { Note("trigger"); }
    void OnCollisionEnter(const Collision&) override { Note("collision"); }
    void OnPointerDown(const PointerEventData&) override { Note("pointer down"); }
};

// Writes nothing until it is resumed, so the place of its note in the log is the point in the
// frame where waiting routines go on.
Routine NextFrameMark() {
    co_await NextFrame{};
    Note("routine, particles at " + SeenParticles());
}
Routine EndOfFrameMark() {
    co_await EndOfFrame{};
    Note("end of frame");
}

// Without a body the box is only a collider that stays where it is put, as the ground and the
// trigger zone need. With one it falls under the physics step.
GameObject* Box(const char* name, Vector3 at, bool body, bool trigger) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(at);
    if (body) go->AddComponent<RigidBody>();
    auto* box = go->AddComponent<BoxCollider>();
    box->SetIsTrigger(trigger);
    return go;
}

class FrameLoopTest : public RenderTestWorld {
protected:
    // Cleaning on both sides means a test neither inherits state from one that ran earlier in this
    // process nor leaves any behind.
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    // Static and free of fixture state, so a test can also call it between cases to start from an
    // untouched world. A null physics step restores the default one.
    static void Clean() {
        FrameLoop::SetPhysicsStep(nullptr);
        Platform::Shutdown();
        RenderTestWorld::Clean();
        Tweens::Reset();
        Physics::Reset();
        FrameLoop::ResetWorld();
        Input::Sampled.Clear();
        gLog.clear();
        gParticles = nullptr;
    }

    // A frame of one fixed step in which every phase has something to do: a falling
    // box already touching the ground inside a trigger, a press on a UI box, a tween,
    // playing particles, two routines and a destroy. Returns that frame's log.
    static std::vector<std::string> OneBusyFrame(const std::function<void()>& firstUse) {
        // Runs before anything of the world is made, so each case really decides which system is
        // touched first.
        firstUse();
        Canvas* canvas = uitest::MakeCanvas();
        Image* button = uitest::MakeBox("Button", canvas->GetTransform(), {0, 0}, {400, 400});
        Probe* ui = button->GetGameObject()->AddComponent<Probe>();
        gParticles = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
        gParticles->Looping = true;
        gParticles->Play();
        // The tween's callback refers to this local and the tween lasts 10 s, far longer than the
        // call. After the return no frame may run until Clean has reset the tweens.
        float value = 0;
        Tweens::Float(0, 1, 10, [&value](float v) { value = v; })
            .SetEase(Ease::Linear)
            .OnUpdate([] { Note("tween, particles at " + SeenParticles()); });
        FrameLoop::SetPhysicsStep(&LoggedPhysicsStep);
        // The plus turns the lambda, which captures nothing, into a plain function pointer.
        Input::Sampled.Add(+[] { Note("input"); });
        // This frame also moves the particles' clock to 20 ms and the next one moves it to 40. In
        // the returned log 20 therefore means "before the particles' step" and 40 "after it".
        FrameLoop::RunFrame(0.02f);  // the start-up frame: the button starts, the tween begins

        // Drops the notes of the start-up frame, so the log returned covers the busy frame alone.
        gLog.clear();
        Box("Ground", {0, -0.5f, 0}, false, false);
        Box("Zone", {0, 0.45f, 0}, false, true);
        GameObject* faller = Box("Faller", {0, 0.45f, 0}, true, false);  // already touching
        faller->AddComponent<Probe>();
        ui->StartRoutine(NextFrameMark());
        ui->StartRoutine(EndOfFrameMark());
        // Asked for before the frame, yet the box still starts, collides and updates in it: a
        // destroy only takes effect late in the frame, after the routines.
        Scene::Destroy(faller);
        // The canvas point is turned into a screen point first, because the press is injected in
        // screen coordinates. It hits the button, which is centred there.
        Input::InjectPointer(true, uitest::ScreenOf(canvas, {0, 0}), false);
        FrameLoop::RunFrame(0.02f);
        // The order of the log alone wouldn't show that the tween moves its value.
        EXPECT_GT(value, 0.0f);
        return gLog;
    }
};

// The particles' clock (ms) shows they step after the Update hooks, before the tweens.
const std::vector<std::string> kOneFrame = {
    "start",  // the falling box's probe, made since the last frame
    "fixed update",
    "fixed update",
    "physics step",
    "trigger",
    "collision",
    "physics done",
    "input",
    "pointer down",
    "update, particles at 20",
    "update, particles at 20",
    "tween, particles at 40",
    "routine, particles at 40",
    "destroy",
    "end of frame",
};

// The expected log is the same for each case: the order of the phases must come from the loop
// itself and not from the order in which systems were first used or registered.
TEST_F(FrameLoopTest, EveryPhaseRunsInItsWrittenOrderWhicheverSystemWasUsedFirst) {
    const struct {
        const char* name;
        std::function<void()> firstUse;
    } cases[] = {
        {"a tween before anything else", [] { Tweens::Float(0, 1, 1, [](float) {}); }},
        {"a tween, then the platform",
         [] {
             Tweens::Float(0, 1, 1, [](float) {});
             Platform::Init({.headless = true});
         }},
        {"the platform, then the tweens set up again",
         [] {
             Platform::Init({.headless = true});
             Tweens::Init();
         }},
        {"the platform started, shut down and started again",
         [] {
             Platform::Init({.headless = true});
             Platform::Shutdown();
             Platform::Init({.headless = true});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the systems touched by the previous case would still be set up, and this
        // case's first use would not be the first.
        Clean();
        EXPECT_EQ(OneBusyFrame(c.firstUse), kOneFrame);
    }
}

TEST_F(FrameLoopTest, StartComesBeforeTheFirstFixedUpdate) {
    GameObject::Create("P")->AddComponent<Probe>();
    // The fixed hook runs once for each step but Update once for the frame, so a 0.04 s frame logs
    // two of one and one of the other.
    FrameLoop::RunFrame(0.04f);  // two fixed steps
    EXPECT_EQ(gLog, (std::vector<std::string>{"start", "fixed update", "fixed update",
                                              "update, particles at none"}));
}

// Counts what reaches it; draws nothing.
class CountingBackend final : public RenderBackend {
public:
    // The count lives with the caller, because the renderer takes ownership of the backend and the
    // test uses two of them in each round while adding up a single total.
    int* frames;
    explicit CountingBackend(int* f) : frames(f) {}
    const char* Name() const override { return "counting"; }
    bool Draws() const override { return false; }
    void BeginFrame(int, int) override { ++*frames; }
    void BeginCamera(const CameraPass&) override {}
    void DrawMeshes(Mesh&, const MeshInstance*, int, const Material&) override {}
    void DrawWorld(const ColorVertex*, int, Texture*, BlendMode) override {}
    void DrawScreen(const ColorVertex*, int, Texture*, BlendMode, const ClipRect*) override {}
    void EndFrame() override {}
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
    void Release(Mesh&) override {}
    void Release(Texture&) override {}
};

TEST_F(FrameLoopTest, HeadlessFramesDrawNothingAcrossARestart) {
    int drawn = 0;
    // The second round is the restart: it must sample input and stay undrawn just as the first
    // does.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(Platform::Init({.headless = true}));
        Renderer::SetBackend(std::make_unique<CountingBackend>(&drawn));
        Input::InjectPointer(true, {10, 10}, false);
        FrameLoop::RunFrame(1.0f / 60);
        EXPECT_TRUE(Input::IsPointerHeld()) << "input is still sampled after a restart";
        Input::Reset();
        Platform::Shutdown();
        Renderer::SetBackend(std::make_unique<CountingBackend>(&drawn));
        FrameLoop::RunFrame(1.0f / 60);  // no platform at all: nothing drawn either
        // The counting backend holds a pointer to a local of this test, so it has to be replaced
        // before the test returns.
        Renderer::UseNullBackend();
    }
    EXPECT_EQ(drawn, 0);
}

TEST_F(FrameLoopTest, ThePhysicsStepCanBeReplacedAndPutBack) {
    // Static because a lambda used as a function pointer can't capture a local. A static keeps its
    // value when the test is repeated in one process, hence the separate reset.
    static int steps = 0;
    steps = 0;
    GameObject* faller = Box("Faller", {0, 10, 0}, true, false);
    FrameLoop::SetPhysicsStep(+[](float dt) {
        ++steps;
        Physics::Simulate(dt);
    });
    FrameLoop::RunFrame(0.06f);
    // 0.06 s at 0.02 s a step makes three.
    EXPECT_EQ(steps, 3);
    const float y = faller->GetTransform()->Position().y;
    EXPECT_LT(y, 10.0f);  // the replacement still simulates
    FrameLoop::SetPhysicsStep(nullptr);
    EXPECT_EQ(FrameLoop::PhysicsStep(), &Physics::Simulate);
    FrameLoop::RunFrame(0.02f);
    // Still three while the box has fallen further: the default step did the work of this frame
    // and the replacement was not called.
    EXPECT_EQ(steps, 3);
    EXPECT_LT(faller->GetTransform()->Position().y, y);
}

// A pause: the paused frames run the pointer and the unscaled tweens only.
TEST_F(FrameLoopTest, APausedFrameTakesThePointerAndRunsOnlyTheUnscaledTweens) {
    Canvas* canvas = uitest::MakeCanvas();
    Image* button = uitest::MakeBox("Button", canvas->GetTransform(), {0, 0}, {400, 400});
    Probe* ui = button->GetGameObject()->AddComponent<Probe>();
    Box("Ground", {0, -0.5f, 0}, false, false);
    GameObject* faller = Box("Faller", {0, 2, 0}, true, false);
    float game = 0, menu = 0;
    Tweens::Float(0, 1, 10, [&game](float v) { game = v; }).SetEase(Ease::Linear);
    Tweens::Float(0, 1, 10, [&menu](float v) { menu = v; }).SetEase(Ease::Linear).SetUnscaled();
    FrameLoop::RunFrame(0.02f);  // the tweens begin
    FrameLoop::RunFrame(0.02f);
    // Height, both tween values and the game clock are taken just before the pause, as the values
    // that must hold still or, for the unscaled tween, move on.
    const float y = faller->GetTransform()->Position().y;
    const float gameAt = game, menuAt = menu;
    const double time = Time::GameTimeExact();
    ASSERT_GT(gameAt, 0.0f);

    FrameLoop::SetPaused(true);
    GameObject::Create("Late")->AddComponent<Probe>();  // waits for the game to go on
    ui->StartRoutine(NextFrameMark());
    ui->StartRoutine(EndOfFrameMark());
    // The reference reads as null once its object is destroyed, so it can tell a pending destroy
    // from a finished one without touching a dead object.
    const Ref<GameObject> doomed(GameObject::Create("Doomed"));
    Scene::Destroy(doomed.Get());
    gLog.clear();
    Input::Sampled.Add(+[] { Note("input"); });
    Input::InjectPointer(true, uitest::ScreenOf(canvas, {0, 0}), false);
    for (int i = 0; i < 3; ++i) FrameLoop::RunFrame(0.02f);
    // Three samplings but one press, since the pointer is only held after the first frame. No
    // start, update, physics or routine note may appear.
    EXPECT_EQ(gLog, (std::vector<std::string>{"input", "pointer down", "input", "input"}));
    EXPECT_EQ(faller->GetTransform()->Position().y, y);
    EXPECT_EQ(game, gameAt);
    EXPECT_NEAR(menu, menuAt + 0.006f, 1e-5f);  // three frames of 0.02 s over 10 s
    EXPECT_EQ(Time::GameTimeExact(), time);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_NE(doomed.Get(), nullptr) << "destroys wait for the game to go on";

    // Going on: what waited runs, the game's clock and tweens move again.
    FrameLoop::SetPaused(false);
    gLog.clear();
    FrameLoop::RunFrame(0.02f);
    // Looks only for the presence of each note. Their order is the concern of the test with the
    // busy frame.
    for (const char* seen : {"start", "fixed update", "routine, particles at none", "end of frame"})
        EXPECT_NE(std::find(gLog.begin(), gLog.end(), seen), gLog.end()) << seen;
    EXPECT_LT(faller->GetTransform()->Position().y, y);
    EXPECT_EQ(doomed.Get(), nullptr);
    // One frame of 0.02 s over 10 s adds 0.002. Had the three paused frames been caught up, it
    // would be 0.008.
    EXPECT_NEAR(game, gameAt + 0.002f, 1e-5f);
    Input::Sampled.Clear();
}

// What the game does after a pause is what it would have done without one: the same
// body, tween and routine states frame for frame of game time.
TEST_F(FrameLoopTest, AGameResumedAfterAPauseGoesOnExactlyAsWithoutIt) {
    // Holds one height and one tween value for each frame of game time. Paused frames add nothing,
    // so runs with and without a pause give lists of equal length.
    struct Run {
        std::vector<float> heights, values;
        std::vector<std::int64_t> routineAt;  // game frames at which the routine ran
    };
    // A pauseAt of -1 matches no frame and gives the run without a pause.
    auto play = [](int pauseAt, int pauseFor) {
        Clean();
        Run run;
        Box("Ground", {0, -0.5f, 0}, false, false);
        GameObject* faller = Box("Faller", {0, 3, 0}, true, false);
        float value = 0;
        Tweens::Float(0, 5, 1, [&value](float v) { value = v; }).SetEase(Ease::InOutQuad);
        int gameFrames = 0;
        auto* host = GameObject::Create("Host")->AddComponent<Probe>();
        // The routine takes references as parameters instead of capturing them: captures live in
        // the lambda object, which is gone after this statement, while the routine is resumed in
        // later frames. Both locals last until the frame loop below is done.
        host->StartRoutine([](Run& r, int& frames) -> Routine {
            for (int i = 0; i < 4; ++i) {
                co_await WaitSeconds{0.1f};
                r.routineAt.push_back(frames);
            }
        }(run, gameFrames));
        for (int frame = 0; frame < 60; ++frame) {
            if (frame == pauseAt) {
                FrameLoop::SetPaused(true);
                for (int i = 0; i < pauseFor; ++i) FrameLoop::RunFrame(1.0f / 60);
                FrameLoop::SetPaused(false);
            }
            // Raised before the frame runs, so a routine resumed in it records the number of that
            // same frame, counted from 1.
            ++gameFrames;
            FrameLoop::RunFrame(1.0f / 60);
            run.heights.push_back(faller->GetTransform()->Position().y);
            run.values.push_back(value);
        }
        return run;
    };
    const Run plain = play(-1, 0);
    // Four waits of 0.1 s end well inside the 60 frames, which cover one second.
    ASSERT_EQ(plain.routineAt.size(), 4u);
    // An early pause, a pause of a single frame, and one of 45 frames. The last is 0.75 s, longer
    // than several of the routine's waits, so a wait that counted paused time would end too soon.
    for (const auto& [at, length] : {std::pair{1, 7}, {13, 1}, {20, 45}}) {
        SCOPED_TRACE("paused at frame " + std::to_string(at) + " for " + std::to_string(length));
        const Run paused = play(at, length);
        // Compared without a tolerance: a resumed game must repeat the same steps bit for bit.
        EXPECT_EQ(paused.heights, plain.heights);
        EXPECT_EQ(paused.values, plain.values);
        EXPECT_EQ(paused.routineAt, plain.routineAt);
    }
}

}  // namespace

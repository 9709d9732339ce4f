// Only live systems are stepped, and a looping system far past every camera's sight
// pauses and resumes where it was; one-shot and visible systems play as they always did.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/render/RecordingBackend.h"
#include "tests/engine/render/RenderTestWorld.h"

using namespace eng;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

class ParticleReachTest : public RenderTestWorld {
protected:
    void SetUp() override {
        RenderTestWorld::SetUp();
        b = RecordingBackend::Install();
        // At the origin looking along +z, fogged from 14 to 55 as in a race.
        cam = GameObject::Create("Cam")->AddComponent<Camera>();
        RenderSettings::Fog = true;
        RenderSettings::FogStartDistance = 14;
        RenderSettings::FogEndDistance = 55;
    }
    static ParticleSystem* Looper(Vector3 at, int seed = 7) {
        GameObject* go = GameObject::Create("Fx");
        go->GetTransform()->SetPosition(at);
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->Looping = true;
        ps->Duration = 1;
        ps->RateOverTime = 20;
        ps->StartLifetime = {0.5f, 1.0f};
        ps->StartSpeed = {1, 2};
        ps->MaxParticles = 50;
        ps->Seed = seed;
        go->SetActive(true);
        return ps;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
            Renderer::RenderFrame();
        }
    }
    static void ExpectSame(const ParticleSystem& a, const ParticleSystem& c) {
        ASSERT_EQ(a.ParticleCount(), c.ParticleCount());
        EXPECT_EQ(a.PlaybackTime(), c.PlaybackTime());
        const Vector3 shift = a.GetTransform()->Position() - c.GetTransform()->Position();
        for (std::size_t i = 0; i < a.Particles().size(); ++i) {
            EXPECT_EQ(a.Particles()[i].age, c.Particles()[i].age);
            EXPECT_NEAR((a.Particles()[i].position - shift - c.Particles()[i].position).Magnitude(),
                        0, 1e-3f);
        }
    }
    RecordingBackend* b = nullptr;
    Camera* cam = nullptr;
};

TEST_F(ParticleReachTest, IdleSystemsLeaveTheRunningListAndComeBackInEnablingOrder) {
    ParticleSystem* first = Looper({0, 0, 10});
    ParticleSystem* second = Looper({1, 0, 10});
    ParticleSystem* third = Looper({2, 0, 10});
    for (ParticleSystem* ps : {first, second, third})
        ps->Stop(false, ParticleStop::StopEmittingAndClear);
    Frames(1);
    EXPECT_TRUE(Particles::Running().empty());
    EXPECT_EQ(Particles::All().size(), 3u);

    // Woken in another order, they are still stepped and drawn in the order they were
    // enabled (the draw order of overlapping particles).
    third->Play(false);
    first->Emit(3);
    second->Play(false);
    EXPECT_EQ(Particles::Running(), (std::vector<ParticleSystem*>{first, second, third}));
    Frames(10);
    EXPECT_GT(third->ParticleCount(), 0);
    EXPECT_GT(b->worldVertices, 0);

    // Disabled and enabled again: to the back, as on the enabled list.
    first->GetGameObject()->SetActive(false);
    EXPECT_EQ(Particles::Running(), (std::vector<ParticleSystem*>{second, third}));
    first->GetGameObject()->SetActive(true);  // plays on awake
    EXPECT_EQ(Particles::Running(), (std::vector<ParticleSystem*>{second, third, first}));
    std::vector<ParticleSystem*> all = Particles::All();
    std::sort(all.begin(), all.end());
    std::vector<ParticleSystem*> running = Particles::Running();
    std::sort(running.begin(), running.end());
    EXPECT_EQ(all, running);

    // A one-shot burst runs its course and drops off.
    first->Stop(false, ParticleStop::StopEmittingAndClear);
    second->Stop(false, ParticleStop::StopEmittingAndClear);
    third->Looping = false;
    third->Clear(false);
    Frames(120);
    EXPECT_FALSE(third->IsAlive());
    EXPECT_TRUE(Particles::Running().empty());
}

TEST_F(ParticleReachTest, AFarLoopPausesUndrawnAndResumesWhereItWas) {
    ParticleSystem* far = Looper({0, 0, 400});
    ParticleSystem* twin = Looper({0, 0, 20});  // the same stream, always in sight
    Frames(30);
    ASSERT_TRUE(far->IsPaused());
    EXPECT_FALSE(twin->IsPaused());
    // It stopped on its first step: nothing emitted, nothing drawn.
    EXPECT_EQ(far->PlaybackTime(), 0.0f);
    EXPECT_EQ(far->ParticleCount(), 0);
    EXPECT_GT(twin->ParticleCount(), 0);

    // The camera comes near: it takes up where it stopped, on the twin's course.
    cam->GetTransform()->SetPosition({0, 0, 380});
    ParticleSystem* fresh = Looper({0, 0, 380}, 7);  // enabled now, in sight from its start
    Frames(45);
    EXPECT_FALSE(far->IsPaused());
    ExpectSame(*far, *fresh);
    EXPECT_GT(far->ParticleCount(), 0);
    EXPECT_GT(b->worldVertices, 0);

    // Out of sight again with live particles: frozen as they are, and not drawn.
    fresh->Stop(false, ParticleStop::StopEmittingAndClear);
    twin->Stop(false, ParticleStop::StopEmittingAndClear);
    Frames(60);  // the stopped ones die out
    cam->GetTransform()->SetPosition({0, 0, 0});
    const std::vector<ParticleSystem::Particle> before = far->Particles();
    const float time = far->PlaybackTime();
    Frames(20);
    EXPECT_TRUE(far->IsPaused());
    EXPECT_EQ(far->PlaybackTime(), time);
    ASSERT_EQ(far->Particles().size(), before.size());
    EXPECT_EQ(far->Particles()[0].age, before[0].age);
    EXPECT_EQ(b->worldVertices, 0);
}

TEST_F(ParticleReachTest, InSightMovingOneShotAndUncertainSystemsPlayAsStepped) {
    // Each case runs beside a copy stepped by hand, as every system was before.
    struct Case {
        const char* what;
        Vector3 at;
        bool looping, moves, worldSpace;
        float speed, fogEnd, farPlane = kInf;
    };
    const Case cases[] = {
        {"looping in sight", {0, 0, 30}, true, false, true, 2, 55},
        {"looping just past the fog but its particles reach in",
         {0, 0, 62},
         true,
         false,
         true,
         2,
         55},
        {"one-shot far away", {0, 0, 400}, false, false, true, 2, 55},
        {"world-space emitter leaving sight, its particles behind it",
         {0, 0, 30},
         true,
         true,
         true,
         2,
         55},
        {"fast particles thrown from far away", {0, 0, 400}, true, false, true, 400, 55},
        {"fog's end not finite", {0, 0, 400}, true, false, true, 2, kInf},
        // 119 units out along a corner of the view: past the far plane's 100 as a distance,
        // yet inside the view.
        {"beyond the far plane's distance in a corner of the view",
         {32.2f, 57.2f, 99},
         true,
         false,
         true,
         2,
         kInf,
         100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderSettings::FogEndDistance = c.fogEnd;
        cam->FarClipPlane = c.farPlane;
        ParticleSystem* ps = Looper(c.at, 11);
        ps->Looping = c.looping;
        ps->WorldSpace = c.worldSpace;
        ps->StartSpeed = {c.speed, c.speed};
        ps->Bursts = {{0.0f, 5}};
        GameObject* copyGo = GameObject::Create("Copy");
        copyGo->GetTransform()->SetPosition(c.at);
        copyGo->SetActive(false);
        auto* copy = copyGo->AddComponent<ParticleSystem>();
        copy->PlayOnAwake = false;
        copyGo->SetActive(true);
        for (auto* field : {copy}) {
            field->Looping = ps->Looping;
            field->Duration = ps->Duration;
            field->RateOverTime = ps->RateOverTime;
            field->StartLifetime = ps->StartLifetime;
            field->StartSpeed = ps->StartSpeed;
            field->MaxParticles = ps->MaxParticles;
            field->WorldSpace = ps->WorldSpace;
            field->Bursts = ps->Bursts;
            field->Seed = 11;
        }
        copyGo->SetActive(false);  // stepped by hand only
        copy->Play(false);
        for (int i = 0; i < 90; ++i) {
            if (c.moves) {
                const Vector3 p{0, 0, c.at.z + 5.0f * static_cast<float>(i)};
                ps->GetTransform()->SetPosition(p);
                copyGo->GetTransform()->SetPosition(p);
            }
            Frame();
            copy->Simulate(1.0f / 60.0f);
            EXPECT_FALSE(ps->IsPaused());
        }
        ExpectSame(*ps, *copy);
        FrameLoop::ResetWorld();
        cam = GameObject::Create("Cam")->AddComponent<Camera>();
    }
}

}  // namespace

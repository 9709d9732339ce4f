/*
 * Steps particle systems, trails and lines by whole frames and checks how many particles or points
 * are left after a known number of them. Tests set an object's fields before the first frame that
 * should see them, then alternate frames with counts. Particle emission by rate is off unless a
 * test turns it on, so most counts follow from the bursts and lifetimes alone.
 */
#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/render/RenderTestWorld.h"

using namespace eng;

namespace {

class ParticleSystemTest : public RenderTestWorld {
protected:
    // The object stays inactive while the component is set up, so play on awake starts at the last
    // SetActive with the seed and flags already in place. Nothing is emitted until the next frame,
    // which is why tests can still assign bursts to the returned system.
    ParticleSystem* Make(bool playOnAwake = true) {
        GameObject* go = GameObject::Create("Fx");
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->PlayOnAwake = playOnAwake;
        ps->Seed = 42;
        ps->StartLifetime = {0.5f, 0.5f};
        ps->RateOverTime = 0;
        go->SetActive(true);
        return ps;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
};

TEST_F(ParticleSystemTest, BurstThenLifetimeEndsIt) {
    ParticleSystem* ps = Make();
    // Both bursts fall inside the 0.3 s cycle. With 0.5 s lifetimes the first dies soon after 0.5
    // s and the second after about 0.75 s, so the counts run 12, 17, 5 and, after 51 frames (0.85
    // s), 0.
    ps->Bursts = {{0.0f, 12}, {0.25f, 5}};
    ps->Duration = 0.3f;
    EXPECT_TRUE(ps->IsPlaying());
    Frame();
    EXPECT_EQ(ps->ParticleCount(), 12);  // the burst at 0 on the first step
    Frames(15);                          // 0.267 s: the second burst is out
    EXPECT_EQ(ps->ParticleCount(), 17);
    Frames(15);  // 0.517 s: the first twelve have lived their 0.5 s
    EXPECT_EQ(ps->ParticleCount(), 5);
    EXPECT_TRUE(ps->IsPlaying());  // the cycle is over but particles live
    EXPECT_FALSE(ps->IsEmitting());
    Frames(20);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, RateEmitsPerSecondAndLoopingKeepsGoing) {
    ParticleSystem* ps = Make();
    ps->RateOverTime = 30;
    ps->Looping = true;
    ps->Duration = 0.5f;
    // Ten seconds outlasts the two that are stepped, so no particle dies and the count equals what
    // was emitted, here across several 0.5 s cycles.
    ps->StartLifetime = {10, 10};
    Frames(60);  // one second
    EXPECT_NEAR(ps->ParticleCount(), 30, 1);
    EXPECT_TRUE(ps->IsEmitting());
    // Uncapped, another second at 30 per second would bring about 60. The cap is lowered during
    // play and must hold at 40.
    ps->MaxParticles = 40;
    Frames(60);
    EXPECT_EQ(ps->ParticleCount(), 40);  // capped
}

TEST_F(ParticleSystemTest, StopClearAndPlay) {
    ParticleSystem* ps = Make();
    ps->Bursts = {{0.0f, 10}};
    ps->StartLifetime = {5, 5};
    Frame();
    ps->Stop();  // emitting stops, the particles live on
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    Frames(3);
    EXPECT_EQ(ps->ParticleCount(), 10);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    // Playing again restarts the cycle, so the burst at time 0 fires a second time.
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    Frame();
    EXPECT_EQ(ps->ParticleCount(), 10);
    ps->Stop(true, ParticleStop::StopEmittingAndClear);
    EXPECT_EQ(ps->ParticleCount(), 0);
    Frames(3);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayOnAwakeOffWaitsAndChildrenFollowTheParent) {
    ParticleSystem* parent = Make(false);
    parent->Bursts = {{0.0f, 3}};
    GameObject* childGo = GameObject::Create("Child", parent->GetTransform());
    childGo->SetActive(false);
    auto* child = childGo->AddComponent<ParticleSystem>();
    child->PlayOnAwake = false;
    child->Bursts = {{0.0f, 4}};
    childGo->SetActive(true);
    Frame();
    EXPECT_FALSE(parent->IsPlaying());
    EXPECT_EQ(parent->ParticleCount(), 0);
    // Play without an argument reaches child systems too, and the child's own burst of 4 tells its
    // particles from the parent's 3. Passing false below restarts the parent alone.
    parent->Play();
    Frame();
    EXPECT_EQ(parent->ParticleCount(), 3);
    EXPECT_EQ(child->ParticleCount(), 4);
    parent->Stop(true, ParticleStop::StopEmittingAndClear);
    EXPECT_EQ(child->ParticleCount(), 0);
    parent->Play(false);
    Frame();
    EXPECT_EQ(child->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, GravityPullsDownAndTheSameSeedGivesTheSameParticles) {
    auto run = [this] {
        ParticleSystem* ps = Make();
        ps->Bursts = {{0.0f, 8}};
        ps->GravityModifier = 1;
        // With no start speed and a single emission point, gravity alone can take the particles
        // below zero.
        ps->StartSpeed = {0, 0};
        ps->Shape = ParticleShape::Point;
        Frames(10);
        // A copy, taken before the reset so that it does not depend on the system.
        std::vector<ParticleSystem::Particle> out = ps->Particles();
        FrameLoop::ResetWorld();
        return out;
    };
    auto a = run(), b = run();
    ASSERT_EQ(a.size(), 8u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_LT(a[i].position.y, 0);
        EXPECT_LT(a[i].velocity.y, 0);
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].size, b[i].size);
    }
}

TEST_F(ParticleSystemTest, TrailsAgeOutAndStopWhenNotEmitting) {
    GameObject* go = GameObject::Create("Comet");
    auto* trail = go->AddComponent<TrailRenderer>();
    // 0.1 s is six frames, so the first point is still young enough to count after the five frames
    // below.
    trail->Time = 0.1f;
    trail->MinVertexDistance = 0.5f;
    for (int i = 0; i < 4; ++i) {
        go->GetTransform()->SetPosition({static_cast<float>(i), 0, 0});
        Frame();
    }
    EXPECT_EQ(trail->PositionCount(), 4);
    go->GetTransform()->SetPosition({3.2f, 0, 0});  // closer than the minimum distance
    Frame();
    EXPECT_EQ(trail->PositionCount(), 4);
    trail->Emitting = false;
    for (int i = 0; i < 10; ++i) Frame();  // 1/6 s: every point is older than 0.1 s
    EXPECT_EQ(trail->PositionCount(), 0);
    // The object has not moved since 3.2, yet one point appears: with the list empty there is no
    // earlier point to keep a distance from.
    trail->Emitting = true;
    Frame();
    EXPECT_EQ(trail->PositionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
}

TEST_F(ParticleSystemTest, LinePositionsIgnoreOutOfRangeWrites) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(1, {1, 2, 3});
    // Index 3 is one past the end. Bad writes leave count and points alone, a bad read gives the
    // zero vector, and a negative count becomes 0.
    line->SetPosition(3, {9, 9, 9});
    line->SetPosition(-1, {9, 9, 9});
    EXPECT_EQ(line->PositionCount(), 3);
    EXPECT_EQ(line->GetPosition(1), Vector3(1, 2, 3));
    EXPECT_EQ(line->GetPosition(7), Vector3());
    line->SetPositionCount(-4);
    EXPECT_EQ(line->PositionCount(), 0);
}

}  // namespace

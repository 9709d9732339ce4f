#include "engine/app/FrameLoop.h"

#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

FrameLoop::PhysicsStepHook g_physicsStep = &Physics::Simulate;
bool g_installed = false;
bool g_paused = false;

void RenderAndEnd() {
    if (Platform::DrawsFrames()) {
        Renderer::RenderFrame();
        Platform::FrameDrawn();
    } else if (Platform::IsInitialised()) {
        // A headless run never draws: the moves kept for the renderer would only pile up.
        Transform::DropMoved(Transform::MoveList::Render);
    }
}

// A frame of a stopped game: the menus over it take the pointer and animate on real time.
void RunPausedFrame(float rawDelta) {
    Time::BeginPausedFrame(rawDelta);
    Input::Sample();
    UiSystem::ProcessPointer();
    Tweens::UpdatePaused(Time::UnscaledDeltaTime());
    RenderAndEnd();
    FrameLoop::FrameEnded.Raise();
}

}  // namespace

void FrameLoop::Install() {
    // A second round of Add calls would register each pass twice, hence the flag.
    if (g_installed) return;
    g_installed = true;
    // Per camera, after its meshes.
    Renderer::DrawWorld.Add(&LineRenderer::DrawAll);
    Renderer::DrawWorld.Add(&TrailRenderer::DrawAll);
    Renderer::DrawWorld.Add(&Particles::DrawAll);
    Renderer::DrawWorld.Add(&TextMesh::DrawAll);
    // Over the whole frame.
    Renderer::DrawScreen.Add(&UiSystem::Draw);
}

void FrameLoop::RunFrame(float rawDelta) {
    Install();
    Platform::PumpEvents();
    // A window away (no focus, hidden, minimised) runs no frame: nothing of the game moves.
    if (Platform::IsSuspended()) return;
    if (g_paused) {
        RunPausedFrame(rawDelta);
        return;
    }
    Physics::BeginFrame();
    Scene::ProcessPendingLoad();
    const int steps = Time::BeginFrame(rawDelta);
    Scene::RunStarts();
    for (int i = 0; i < steps; ++i) {
        Time::BeginFixedStep();
        Scene::RunFixedUpdate();
        g_physicsStep(Time::FixedDeltaTime());
        Time::EndFixedStep();
    }
    Input::Sample();
    UiSystem::ProcessPointer();
    Scene::RunUpdate();
    const float dt = Time::DeltaTime();
    Particles::Step(dt);
    Tweens::Update(dt, Time::UnscaledDeltaTime());
    Routines::ResumeFrame();
    Scene::FlushDestroys();
    RenderAndEnd();
    Routines::ResumeEndOfFrame();
    FrameEnded.Raise();
}

void FrameLoop::SetPaused(bool paused) {
    g_paused = paused;
}

bool FrameLoop::IsPaused() {
    return g_paused;
}

void FrameLoop::ResetWorld() {
    g_paused = false;
    Routines::Reset();
    Scene::Reset();
    Time::Reset();
}

void FrameLoop::SetPhysicsStep(PhysicsStepHook step) {
    g_physicsStep = step ? step : &Physics::Simulate;
}

FrameLoop::PhysicsStepHook FrameLoop::PhysicsStep() {
    return g_physicsStep;
}

void InstallEngineSystems() {
    FrameLoop::Install();
}

}  // namespace eng

#include "engine/app/FrameLoop.h"

#include "engine/core/Time.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"

namespace eng {

void FrameLoop::RunFrame(float rawDelta) {
    BeginFrame.Raise();
    Scene::ProcessPendingLoad();
    const int steps = Time::BeginFrame(rawDelta);
    Scene::RunStarts();
    for (int i = 0; i < steps; ++i) {
        Time::BeginFixedStep();
        Scene::RunFixedUpdate();
        PhysicsStep.Raise(Time::FixedDeltaTime());
        Time::EndFixedStep();
    }
    InputSample.Raise();
    Scene::RunUpdate();
    AfterUpdate.Raise(Time::DeltaTime());
    Routines::ResumeFrame();
    Scene::FlushDestroys();
    Render.Raise();
    Routines::ResumeEndOfFrame();
}

void FrameLoop::ResetWorld() {
    Routines::Reset();
    Scene::Reset();
    Time::Reset();
}

}  // namespace eng

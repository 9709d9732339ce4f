#pragma once
// A clean world for render, UI and particle tests: empty scene, null backend,
// a 540 x 960 frame, default render settings, no pointer.
#include <gtest/gtest.h>

#include "engine/app/FrameLoop.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"

class RenderTestWorld : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static void Clean() {
        eng::InstallEngineSystems();
        eng::FrameLoop::ResetWorld();
        eng::Renderer::UseNullBackend();
        eng::Screen::Reset();
        eng::Input::Reset();
        eng::UiSystem::Reset();
        eng::Materials::Reset();
        eng::RenderSettings::Reset();
    }
    static void Frame() { eng::FrameLoop::RunFrame(1.0f / 60.0f); }
};

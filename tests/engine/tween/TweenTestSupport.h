#pragma once
// Shared fixture of the tween tests: a clean world and tween engine per test, frames
// of exact binary lengths so times add up without rounding.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace eng::test {

class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Tweens::Reset();
        FrameLoop::ResetWorld();
        Tweens::Init();
    }
    void TearDown() override {
        Tweens::Reset();
        FrameLoop::ResetWorld();
    }
    /// Runs frames of dt seconds until `seconds` have passed.
    static void Run(float seconds, float dt = 0.125f) {
        for (float t = 0; t < seconds - 1e-6f; t += dt) FrameLoop::RunFrame(dt);
    }
    static void Frame(float dt = 0.125f) { FrameLoop::RunFrame(dt); }

    Tween Value(float end, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    /// Records a named event.
    TweenCallback Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
    static Transform* NewObject(const char* name = "Obj") {
        return GameObject::Create(name)->GetTransform();
    }

    float value = 0;
    std::vector<std::string> log;
};

}  // namespace eng::test

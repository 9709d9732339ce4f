#pragma once
// Shared set-up for game tests: a clean world and clean static services, an
// in-memory store, and a throw-away assets folder that a test fills with files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/app/FrameLoop.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/GameController.h"
#include "game/core/GlobalTimer.h"
#include "game/core/InputController.h"
#include "game/core/LevelCasher.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"
#include "game/core/PointerSource.h"
#include "game/core/PoolObjects.h"
#include "game/flow/Services.h"
#include "game/progression/ChestRoomController.h"
#include "game/progression/RewardManager.h"
#include "game/walkers/BoosterController.h"
#include "game/walkers/CheckPointController.h"
#include "game/walkers/CollisionController.h"
#include "game/walkers/CrystalPickaper.h"
#include "game/walkers/FinishController.h"
#include "game/walkers/Reviver.h"
#include "game/walkers/SneakerMover.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/ColorChanger.h"
#include "game/world/VisibleController.h"

namespace gametest {

/// Every static service back to its start-of-program state (the service table's
/// resets), a clean engine world and an empty in-memory store.
inline void ResetGame() {
    Services::ResetAll();
}

/// Runs n headless frames of 1/60 s.
inline void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) eng::FrameLoop::RunFrame(dt);
}

/// A fixture with a private assets folder (assets/<kind>/<name>.json written by Put).
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        _savedRoot = eng::Assets::Root();
        _root = std::filesystem::temp_directory_path() /
                ("hoplane-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_root);
        for (const char* kind : {"configs", "templates", "levels"})
            std::filesystem::create_directories(_root / kind);
        eng::Assets::SetRoot(_root.string());
        eng::Log::SetConsole(false);  // expected error lines are checked, not shown
        ResetGame();
    }
    void TearDown() override {
        ResetGame();
        eng::Assets::SetRoot(_savedRoot);
        eng::Log::SetConsole(true);
        std::filesystem::remove_all(_root);
    }
    /// Writes assets/<kind>/<name>.json.
    void Put(const std::string& kind, const std::string& name, const std::string& text) {
        std::ofstream(_root / kind / (name + ".json"), std::ios::binary) << text;
    }
    /// Bare templates for the four slot edibles and a pool list naming them.
    void PutSlotEdibles() {
        for (const char* edible : {"AppleChanger", "Shit", "Key", "Crystal"})
            Put("templates", edible,
                std::string(R"({"name":")") + edible + R"(","components":[{"type":")" + edible +
                    R"("}]})");
        Put("configs", "PoolObjectsStorage",
            R"({"ObjectsInPool":["AppleChanger","Shit","Key","Crystal"]})");
    }

    std::filesystem::path _root;
    std::string _savedRoot;
};

}  // namespace gametest

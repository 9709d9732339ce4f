#pragma once
// A race in a test: the shipped templates and configurations (pool, hub with the race
// flow, edibles, effects) copied into the private assets folder, a level catalogue of
// test levels, and helpers to reach the walkers and edibles of the spawned level.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "game/screens/PageManager.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakerMover.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/Level.h"
#include "game/world/Platform.h"
#include "game/world/Road.h"
#include "tests/game/LevelFixture.h"

namespace gametest {

class RaceTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        namespace fs = std::filesystem;
        const fs::path shipped = HOPLANE_SOURCE_DIR "/assets";
        for (const char* kind : {"configs", "templates", "materials", "textures"})
            if (fs::exists(shipped / kind))
                fs::copy(shipped / kind, _root / kind,
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        PointerSource::IsHeld = [this] { return _held; };
    }

    /// The catalogue: normal levels N0.., bonus levels B0.., a bonus every `period` levels.
    void Catalogue(const std::vector<std::string>& normal,
                   const std::vector<std::string>& bonus = {}, int period = 0) {
        std::string n, b;
        for (std::size_t i = 0; i < normal.size(); ++i) {
            Put("levels", "N" + std::to_string(i), normal[i]);
            n += (i ? ",\"N" : "\"N") + std::to_string(i) + "\"";
        }
        for (std::size_t i = 0; i < bonus.size(); ++i) {
            Put("levels", "B" + std::to_string(i), bonus[i]);
            b += (i ? ",\"B" : "\"B") + std::to_string(i) + "\"";
        }
        Put("configs", "LevelStorage",
            R"({"_levelConfig":[{"LevelComplexity":"Easy","Levels":[)" + n +
                R"(]}],"_bonusLevels":[)" + b + R"(],"_xBonusLevel":)" + std::to_string(period) +
                R"(,"_complexity":"Easy"})");
    }

    /// The game scene's hub and camera (and its screens when _screens is set); the first
    /// level is ready after a few frames.
    void StartScene() {
        Templates::Instantiate(Templates::Load("GameCamera"));
        Templates::Instantiate(Templates::Load("Hub"));
        if (_screens) Templates::Instantiate(Templates::Load("Screens"));
        Frames(3);
    }
    /// The type of the page open now ("" when none).
    static std::string OpenPage() {
        const BasePage* page = PageManager::OpenedPage();
        return page ? page->TypeName() : "";
    }

    static SneakersParent* Player() {
        auto& list = GameController::PlayerSneakerParents();
        return list.empty() ? nullptr : list.front().Get();
    }
    static SneakersParent* Ai(std::size_t i = 0) {
        auto& list = GameController::AiSneakerParents();
        return i < list.size() ? list[i].Get() : nullptr;
    }
    static Road* RoadAt(std::size_t i) { return LevelGenerator::CurrentLevel->Roads.at(i).Get(); }
    static Platform* PlatformOf(std::size_t lane, std::size_t i) {
        return RoadAt(lane)->Platforms.at(i).Get();
    }
    /// A trigger volume tagged tag at a world position (kill zones, finish zones).
    static eng::Collider* Volume(const std::string& tag, Vector3 at = {}) {
        GameObject* go = GameObject::Create(tag + "Volume");
        go->SetTag(tag);
        go->GetTransform()->SetPosition(at);
        auto* box = go->AddComponent<eng::BoxCollider>();
        box->SetIsTrigger(true);
        return box;
    }
    /// The collider on an edible's object.
    template <class T>
    static eng::Collider& ColliderOf(T* edible) {
        return *edible->GetGameObject()->template GetComponent<eng::BoxCollider>();
    }
    /// Runs frames until pred holds (at most n); the frames run, or -1.
    static int FramesUntil(int n, const std::function<bool()>& pred) {
        for (int i = 1; i <= n; ++i) {
            Frames(1);
            if (pred()) return i;
        }
        return -1;
    }

    bool _held = false;
    bool _screens = false;  // StartScene builds the screens too
};

}  // namespace gametest

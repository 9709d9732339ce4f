/*
 * Puts copies of level templates into the scene and takes them out again, driven by four
 * LevelGenerator events. The handlers meet in LevelGenerator::CurrentLevel: SpawnCopy sets it, and
 * DropGoingCopy resets it once that copy is pending destroy. DestroyCopy does not reset it itself.
 */
#include "game/level/LevelSpawner.h"

#include "game/core/ApplicationObserver.h"
#include "game/core/LevelGenerator.h"
#include "game/walkers/CollisionController.h"
#include "game/world/Level.h"

void LevelSpawner::Init() {
    // Removing before adding keeps one subscription per handler when Init runs again; a second one
    // would spawn two copies for one CopyDue.
    LevelGenerator::SpawnStarting.Remove(&LevelSpawner::DropGoingCopy);
    LevelGenerator::SpawnStarting.Add(&LevelSpawner::DropGoingCopy);
    LevelGenerator::CopyDue.Remove(&LevelSpawner::SpawnCopy);
    LevelGenerator::CopyDue.Add(&LevelSpawner::SpawnCopy);
    LevelGenerator::CopyGoing.Remove(&LevelSpawner::DestroyCopy);
    LevelGenerator::CopyGoing.Add(&LevelSpawner::DestroyCopy);
    LevelGenerator::EdiblesGoing.Remove(&LevelSpawner::DropEdibles);
    LevelGenerator::EdiblesGoing.Add(&LevelSpawner::DropEdibles);
}

void LevelSpawner::DropGoingCopy() {
    if (Level* old = LevelGenerator::CurrentLevel.Get();
        old && old->GetGameObject()->IsPendingDestroy())
        LevelGenerator::CurrentLevel.Reset();
}

void LevelSpawner::SpawnCopy(const LevelRef& next, Level*& level) {
    GameObject* copy = Templates::Instantiate(next.Get(), nullptr);
    // Both early returns leave level and CurrentLevel as they were.
    if (!copy) return;
    Level* spawned = copy->GetComponent<Level>();
    if (!spawned) {
        Log::Error("Level " + next.name + " has no Level component, nothing spawned");
        Scene::DestroyImmediate(copy);
        return;
    }
    LevelGenerator::CurrentLevel = spawned;
    // A bonus level counts as generated once it stands: one lost, left or cut short by the
    // program ending does not come back as the next bonus level at the next start.
    if (LevelGenerator::IsBonusLevelSpawned) LevelGenerator::Save();
    // Parented first, then moved, so the position set here is the final one.
    copy->GetTransform()->SetParent(ApplicationObserver::LevelContainer(), true);
    copy->GetTransform()->SetPosition(Vector3::Zero());
    LevelGenerator::PlayerRoads = spawned->GetRoadWithType(RoadType::Player);
    LevelGenerator::AIRoads = spawned->GetRoadWithType(RoadType::AI);
    CollisionController::PrefillEffects();
    level = spawned;
}

void LevelSpawner::DestroyCopy() {
    Level* level = LevelGenerator::CurrentLevel.Get();
    // A second CopyGoing in the same frame still finds the dying copy and stops here.
    if (!level || level->GetGameObject()->IsPendingDestroy()) return;
    level->DestroyEat();
    ApplicationObserver::DestroyLevel(level->GetGameObject());
}

void LevelSpawner::DropEdibles() {
    if (Level* level = LevelGenerator::CurrentLevel.Get()) level->DestroyEat();
}

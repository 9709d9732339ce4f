#include "game/core/GameController.h"

#include <cmath>
#include <limits>

#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/core/Advertisment.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/FinishController.h"
#include "game/core/Level.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"
#include "game/core/PoolObjects.h"
#include "game/core/Road.h"
#include "game/walkers/BoosterController.h"
#include "game/walkers/Reviver.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakerMover.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/Platform.h"
#include "game/world/StartPlatform.h"

HOPLANE_REGISTER_COMPONENT(GameController)

void GameController::Reflect(FieldList<GameController>& f) {
    f.Field("_bootsContainer", &GameController::_bootsContainer)
        .Field("_levelContainer", &GameController::_levelContainer);
}

void GameController::Awake() {
    _instance = this;
    _gameFinished = FinishController::GameFinished.Listen(&GameController::GameFinished);
}

void GameController::Start() {
    // By now the hub's start-up has run: creation hooks all come before first frames.
    Routines::Delay(this, kFirstLevelDelay, [] { GameStart(false); });
}

void GameController::OnDestroy() {
    if (_instance.Get() == this) _instance.Reset();
}

void GameController::SetIsGameStarted(bool value) {
    _isGameStarted = value;
    if (value)
        GameStarted.Raise();
    else
        GameStopped.Raise();
}

Sneaker* GameController::GetNextSneakerToStep() {
    if (_playerSneakerParents.empty()) return nullptr;
    SneakersParent* walker = _playerSneakerParents.front().Get();
    return walker ? walker->GetNextSneakerToStep() : nullptr;
}

Transform* GameController::BootsContainer() {
    GameController* gc = _instance.Get();
    return gc ? gc->_bootsContainer.Get() : nullptr;
}

Transform* GameController::LevelContainer() {
    GameController* gc = _instance.Get();
    return gc ? gc->_levelContainer.Get() : nullptr;
}

void GameController::GameStart(bool startGameplay) {
    // A level started some other way than by moving on plays where the game stands.
    PlayerData::DropMoveOn();
    Advertisment::LevelStarted(PlayerData::AnalyticsLevelIndex());
    LevelStarting.Raise();  // before the level: a bonus level recolours again
    LevelGenerator::Generate(LevelContainer());
    if (LevelGenerator::CurrentLevel)
        GetNewBoots();
    else
        Log::Error("No level was spawned, so no walker is placed");
    ScreenDue.Raise(RaceScreen::Game);
    if (startGameplay) SetIsGameStarted(true);
}

namespace {

// The platform of road whose stand points lie nearest to a world position along the lane.
Platform* PlatformAt(Road* road, Vector3 position) {
    Platform* best = nullptr;
    float bestDistance = 0;
    for (const Ref<Platform>& ref : road->Platforms) {
        Platform* p = ref.Get();
        if (!p) continue;
        const float d = std::fabs(p->GetTransform()->Position().x - position.x);
        if (!best || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

SneakersParent* GameController::TakeWalker(Road* road, Vector3 localPosition) {
    Transform* container = BootsContainer();
    if (PoolObjects::DefaultTemplatesInPool.count(typeid(SneakersParent)))
        return PoolObjects::Get<SneakersParent>(container, localPosition);
    // No walker template in the pool yet: two plain sneakers standing on the marker's
    // platform, under a walker object at the marker.
    GameObject* go = GameObject::Create("SneakersParent");
    go->GetTransform()->SetParent(container, false);
    go->GetTransform()->SetLocalPosition(localPosition);
    auto* walker = go->AddComponent<SneakersParent>();
    walker->IsAI = road && road->Type == RoadType::AI;
    const Vector3 marker = go->GetTransform()->Position();
    Platform* platform = road ? PlatformAt(road, marker) : nullptr;
    const float top = platform ? platform->SlotPoint().y : marker.y;
    const Vector3 foot{marker.x, top + 0.02f, marker.z};
    walker->_leftSneaker =
        SneakersParent::CreatePlainSneaker("LeftSneaker", foot + Vector3{0, 0, 0.3f});
    walker->_rightSneaker =
        SneakersParent::CreatePlainSneaker("RightSneaker", foot + Vector3{0, 0, -0.3f});
    for (Sneaker* s : {walker->_leftSneaker.Get(), walker->_rightSneaker.Get()}) {
        s->MyParent = walker;
        s->SneakerMover->MyPlatform = platform;
    }
    return walker;
}

void GameController::GetNewBoots() {
    for (const Ref<Road>& ref : LevelGenerator::PlayerRoads) {
        Road* lane = ref.Get();
        if (!lane || !lane->StartPlatform()) continue;
        if (SneakersParent* walker = TakeWalker(lane, lane->StartPlatform()->StartPosition())) {
            walker->InitMyRoad(lane);
            _playerSneakerParents.emplace_back(walker);
        }
    }
    for (const Ref<Road>& ref : LevelGenerator::AIRoads) {
        Road* lane = ref.Get();
        if (!lane || !lane->StartPlatform()) continue;
        if (SneakersParent* walker = TakeWalker(lane, lane->StartPlatform()->StartPosition())) {
            walker->InitMyRoad(lane);
            _aiSneakerParents.emplace_back(walker);
        }
    }
    // Fresh walkers for the respawns of this race, made now rather than at a death.
    const std::size_t lanes = LevelGenerator::PlayerRoads.size() + LevelGenerator::AIRoads.size();
    PoolObjects::PrepareFresh(typeid(SneakersParent),
                              static_cast<int>(lanes) * kPreparedRespawnsPerLane);
    eng::Physics::ReserveForRace();
    if (!PlayerBoosterController.Empty() && !_playerSneakerParents.empty())
        if (SneakersParent* first = _playerSneakerParents.front().Get())
            PlayerBoosterController.Raise(first->MyBoosterController.get());
    BootsSpawned.Raise();
}

void GameController::StartGameplay() {
    SetIsGameStarted(true);
}

void GameController::GameFinished(SneakersParent* sneakersParent) {
    (void)sneakersParent;
    Advertisment::LevelComplete(PlayerData::AnalyticsLevelIndex());
    PlayerFinished.Raise();
    SetIsGameStarted(false);
    StopAllSneakerparents();
    ScreenDue.Raise(LevelGenerator::IsBonusLevelSpawned ? RaceScreen::BonusFinish
                                                        : RaceScreen::Finish);
}

void GameController::StopAllSneakerparents() {
    for (const Ref<SneakersParent>& w : _playerSneakerParents)
        if (w) w->StopBoots();
    for (const Ref<SneakersParent>& w : _aiSneakerParents)
        if (w) w->StopBoots();
}

void GameController::AIFinished(bool isShake) {
    // A lost bonus level still counts as completed.
    if (LevelGenerator::IsBonusLevelSpawned)
        Advertisment::LevelComplete(PlayerData::AnalyticsLevelIndex());
    else
        Advertisment::LevelFailed(PlayerData::AnalyticsLevelIndex());
    ScreenDue.Raise(RaceScreen::Defeat);
    if (GameController* gc = _instance.Get())
        gc->StartRoutine([]() -> Routine {
            co_await EndOfFrame{};
            SetIsGameStarted(false);
        }());
    if (isShake) PlayerDead.Raise();
    SetIsGameStarted(false);
}

void GameController::RestartLevel() {
    SetIsGameStarted(false);
    DeatroyAllBoots();
    FinishController::Clear();
    GetNewBoots();
    LevelGenerator::RestartLevel();
    ScreenDue.Raise(RaceScreen::Game);
}

void GameController::NextLevelButtonCLick() {
    PlayerData::MoveOn(LevelGenerator::IsBonusLevelSpawned);
    DestroyLevel();
    GameStart(false);
}

void GameController::CommitNextLevel() {
    PlayerData::CommitMoveOn(LevelGenerator::IsBonusLevelSpawned);
}

void GameController::DestroyLevel() {
    DeatroyAllBoots();
    FinishController::Clear();
    LevelGenerator::Destroy();
}

void GameController::ReturnWalker(SneakersParent* walker) {
    if (!walker) return;
    if (auto* pooled = dynamic_cast<IReturnToPool*>(walker)) pooled->OnReturnToPool();
    Scene::Destroy(walker->GetGameObject());
}

void GameController::DeatroyAllBoots() {
    // A death's respawn still pending belongs to the walkers going now.
    Reviver::CancelRespawns();
    for (const Ref<SneakersParent>& w : _playerSneakerParents) ReturnWalker(w.Get());
    for (const Ref<SneakersParent>& w : _aiSneakerParents) ReturnWalker(w.Get());
    _playerSneakerParents.clear();
    _aiSneakerParents.clear();
}

void GameController::Dead(Sneaker* sneaker, bool isPortal, Portal* portal) {
    Reviver::PlayerDead(sneaker, isPortal, portal);
}

void GameController::AiDead(Sneaker* sneaker, bool isPortal, Portal* portal) {
    Reviver::AIDead(sneaker, isPortal, portal);
}

void GameController::StandDown() {
    if (GameController* gc = _instance.Get()) Scene::DestroyImmediate(gc->GetGameObject());
}

void GameController::Reset() {
    _instance.Reset();
    _isGameStarted = false;
    _playerSneakerParents.clear();
    _aiSneakerParents.clear();
    GameStarted.Clear();
    GameStopped.Clear();
    BootsSpawned.Clear();
    PlayerBoosterController.Clear();
    PlayerDead.Clear();
    PlayerDeadShake.Clear();
    LevelStarting.Clear();
    PlayerFinished.Clear();
    ScreenDue.Clear();
}

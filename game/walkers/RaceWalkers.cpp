/*
 * Carries walkers through a race in answer to GameController's events. Placing takes a walker from
 * the pool, or builds a plain one when no template exists, ties it to its lane and enters it in
 * the player or computer list. Stopping, returning and the next-sneaker query then work from those
 * two lists. TakeWalker itself neither lists the walker nor calls InitMyRoad, so its callers must
 * do both.
 */
#include "game/walkers/RaceWalkers.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "game/core/GameController.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PoolInterfaces.h"
#include "game/core/PoolObjects.h"
#include "game/walkers/BoosterController.h"
#include "game/walkers/Reviver.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakerMover.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/Platform.h"
#include "game/world/Road.h"
#include "game/world/StartPlatform.h"

void RaceWalkers::Init() {
    // Each handler is removed before it is added, so a repeated Init does not make it run twice
    // per event.
    GameController::WalkersDue.Remove(&RaceWalkers::PlaceWalkers);
    GameController::WalkersDue.Add(&RaceWalkers::PlaceWalkers);
    GameController::WalkersStopping.Remove(&RaceWalkers::StopWalkers);
    GameController::WalkersStopping.Add(&RaceWalkers::StopWalkers);
    GameController::WalkersReturning.Remove(&RaceWalkers::ReturnWalkers);
    GameController::WalkersReturning.Add(&RaceWalkers::ReturnWalkers);
    GameController::NextSneakerAsked.Remove(&RaceWalkers::NextSneaker);
    GameController::NextSneakerAsked.Add(&RaceWalkers::NextSneaker);
}

namespace {

// The platform of road whose stand points lie nearest to a world position along the lane.
Platform* PlatformAt(Road* road, Vector3 position) {
    // Only the distance along x counts: for a marker at x 4, a platform at 0 (distance 4) beats
    // one at 10 (distance 6). On a tie the earlier platform stays, and a road without live
    // platforms gives null.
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

SneakersParent* RaceWalkers::TakeWalker(Road* road, Vector3 localPosition) {
    Transform* container = GameController::BootsContainer();
    if (PoolObjects::DefaultTemplatesInPool.count(typeid(SneakersParent)))
        return PoolObjects::Get<SneakersParent>(container, localPosition);
    // No walker template in the pool yet: two plain sneakers standing on the marker's
    // platform, under a walker object at the marker.
    GameObject* go = GameObject::Create("SneakersParent");
    // The parent is set before the local position, because the position is meant in the
    // container's space; the world position read below as the marker depends on both.
    go->GetTransform()->SetParent(container, false);
    go->GetTransform()->SetLocalPosition(localPosition);
    auto* walker = go->AddComponent<SneakersParent>();
    walker->IsAI = road && road->Type == RoadType::AI;
    const Vector3 marker = go->GetTransform()->Position();
    Platform* platform = road ? PlatformAt(road, marker) : nullptr;
    // Without a platform the marker's own height serves as the ground. The feet start 0.02 above
    // it, 0.3 to either side of the marker along z.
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

void RaceWalkers::PlaceWalkers() {
    auto& players = GameController::PlayerSneakerParents();
    auto& ais = GameController::AiSneakerParents();
    for (const Ref<Road>& ref : LevelGenerator::PlayerRoads) {
        Road* lane = ref.Get();
        // A lane that is gone or has no start platform gets no walker, so the lists can be shorter
        // than the road lists.
        if (!lane || !lane->StartPlatform()) continue;
        if (SneakersParent* walker = TakeWalker(lane, lane->StartPlatform()->StartPosition())) {
            walker->InitMyRoad(lane);
            players.emplace_back(walker);
        }
    }
    for (const Ref<Road>& ref : LevelGenerator::AIRoads) {
        Road* lane = ref.Get();
        if (!lane || !lane->StartPlatform()) continue;
        if (SneakersParent* walker = TakeWalker(lane, lane->StartPlatform()->StartPosition())) {
            walker->InitMyRoad(lane);
            ais.emplace_back(walker);
        }
    }
    // Fresh walkers for the respawns of this race, made now rather than at a death.
    const std::size_t lanes = LevelGenerator::PlayerRoads.size() + LevelGenerator::AIRoads.size();
    // The count covers every listed lane, including those skipped above: with 1 player road and 3
    // computer roads it is 4 times kPreparedRespawnsPerLane.
    PoolObjects::PrepareFresh(typeid(SneakersParent),
                              static_cast<int>(lanes) * GameController::kPreparedRespawnsPerLane);
    eng::Physics::ReserveForRace();
    // Raised only when someone listens and a player walker was placed. The listener gets a raw
    // pointer, and the walker keeps its own hold on the booster.
    if (!GameController::PlayerBoosterController.Empty() && !players.empty())
        if (SneakersParent* first = players.front().Get())
            GameController::PlayerBoosterController.Raise(first->MyBoosterController.get());
}

void RaceWalkers::StopWalkers() {
    for (const Ref<SneakersParent>& w : GameController::PlayerSneakerParents())
        if (w) w->StopBoots();
    for (const Ref<SneakersParent>& w : GameController::AiSneakerParents())
        if (w) w->StopBoots();
}

void RaceWalkers::ReturnWalker(SneakersParent* walker) {
    if (!walker) return;
    // The pool callback must come before Destroy, while the walker is still whole; a walker
    // without that interface is just destroyed.
    if (auto* pooled = dynamic_cast<IReturnToPool*>(walker)) pooled->OnReturnToPool();
    Scene::Destroy(walker->GetGameObject());
}

// The two lists are only read here, so their entries remain after the walkers have been given up.
void RaceWalkers::ReturnWalkers() {
    // A death's respawn still pending belongs to the walkers going now.
    Reviver::CancelRespawns();
    for (const Ref<SneakersParent>& w : GameController::PlayerSneakerParents())
        ReturnWalker(w.Get());
    for (const Ref<SneakersParent>& w : GameController::AiSneakerParents()) ReturnWalker(w.Get());
}

void RaceWalkers::NextSneaker(Sneaker*& next) {
    const auto& players = GameController::PlayerSneakerParents();
    // With no player walker listed, next keeps the value the caller put in; with a first entry
    // whose walker is gone it becomes null.
    if (players.empty()) return;
    SneakersParent* walker = players.front().Get();
    next = walker ? walker->GetNextSneakerToStep() : nullptr;
}

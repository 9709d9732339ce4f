/*
 * Takes a dead walker out of the race and brings a fresh one back on the same road. PlayerDead and
 * AIDead apply the effects, drop the walker from the finish map, raise the events and stop it;
 * after a delay the old walker is unlisted and destroyed, and a few frames later SpawnOnRoad
 * supplies its successor, which is listed and registered for the finish again. The waits run as
 * routines on the single live instance, so cancelling them there drops the pending respawns.
 */
#include "game/walkers/Reviver.h"

#include <algorithm>

#include "game/core/Advertisment.h"
#include "game/core/GameController.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"
#include "game/core/PoolInterfaces.h"
#include "game/core/PoolObjects.h"
#include "game/walkers/BaseMovementController.h"
#include "game/walkers/FinishController.h"
#include "game/walkers/Portal.h"
#include "game/walkers/RaceWalkers.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/CheckPointPlatform.h"
#include "game/world/ParticleEffects.h"
#include "game/world/Road.h"

HOPLANE_REGISTER_COMPONENT(Reviver)

void Reviver::Awake() {
    _instance = this;
}

void Reviver::OnDestroy() {
    // An old instance destroyed after a newer one awoke must not clear the newer one's
    // registration.
    if (_instance.Get() == this) _instance.Reset();
}

void Reviver::Init() {
    LevelGenerator::IsBonusLevelSpawnedEvent.Remove(&Reviver::IsBonusLevelSpawnedEvent);
    LevelGenerator::IsBonusLevelSpawnedEvent.Add(&Reviver::IsBonusLevelSpawnedEvent);
    // The race flow reports the deaths.
    GameController::SneakerDead.Remove(&Reviver::PlayerDead);
    GameController::SneakerDead.Add(&Reviver::PlayerDead);
    GameController::AiSneakerDead.Remove(&Reviver::AIDead);
    GameController::AiSneakerDead.Add(&Reviver::AIDead);
}

namespace {

void Remove(std::vector<Ref<SneakersParent>>& list, const SneakersParent* walker) {
    std::erase_if(list, [walker](const Ref<SneakersParent>& r) { return r.Get() == walker; });
}

// Where a death burst goes: the goose's line anchor, or between the sneakers without one.
Vector3 DeathPoint(const SneakersParent* w) {
    // The midpoint needs both sneakers; if either is missing, the walker's own position is used.
    if (const Transform* line = w->GouseLine()) return line->Position();
    const Sneaker* l = w->_leftSneaker.Get();
    const Sneaker* r = w->_rightSneaker.Get();
    if (l && r) return (l->Position() + r->Position()) * 0.5f;
    return w->GetTransform()->Position();
}

void ReturnAndDestroy(SneakersParent* walker) {
    if (auto* pooled = dynamic_cast<IReturnToPool*>(walker)) pooled->OnReturnToPool();
    Scene::Destroy(walker->GetGameObject());
}

}  // namespace

void Reviver::PlayerDead(Sneaker* sneaker, bool isPortal, Portal* portal) {
    SneakersParent* w = sneaker ? sneaker->MyParent.Get() : nullptr;
    // Both sneakers and the body can report the same death. WaitDead, set further down, turns away
    // the later reports, so one death starts one respawn.
    if (!w || w->WaitDead) return;  // a walker dies once
    if (isPortal) {
        if (portal) portal->DeadParticle();
        w->InPortal();
    } else {
        WalkerDying.Raise(w);
        SpawnSheadekDeadParticle(DeathPoint(w));
        // Zero friction and no constraints let the sneakers slide and tip over freely; a portal
        // entry skips this.
        w->SetBootsDynamicFriction(0);
        w->SetBootsConstraints(eng::kConstraintsNone);
    }
    FinishController::BootsDead(w);
    w->WaitDead = true;
    if (!isPortal) {
        Advertisment::PlayerDeadEvent(PlayerData::AnalyticsLevelIndex());
        GameController::PlayerDeadShakeInvoke();
        WalkerDied.Raise(w);
    } else {
        WalkerPortaled.Raise(w);
    }
    w->Dead();
    if (w->baseMovementController) w->baseMovementController->Dead();
    // Only a plain death on a bonus level waits for the revive offer; a portal entry respawns by
    // itself on any level.
    if (!_isBonusLevel || isPortal)
        RespawnPlayerDefaultLevel(w, isPortal ? portal : nullptr);
    else
        RespawnPlayerBonusLevel(w);
}

void Reviver::RespawnPlayerDefaultLevel(SneakersParent* walker, Portal* portal) {
    // The job holds a Ref, not a raw pointer: if the walker is destroyed during the wait, Get
    // gives null and RespawnPlayer returns at once.
    Ref<SneakersParent> w(walker);
    const bool isPortal = portal != nullptr;
    Delay(portal ? portal->SpawnTime : kDeathDelay,
          [w, isPortal] { RespawnPlayer(w.Get(), isPortal); });
}

void Reviver::RespawnPlayerBonusLevel(SneakersParent* walker) {
    ReviveOffered.Raise(walker);
}

void Reviver::RespawnPlayer(SneakersParent* walker, bool isPortal) {
    if (!walker) return;
    // The road is copied out first, because the walker is destroyed before the job that needs its
    // road runs.
    Ref<Road> road = walker->_myRoad;
    Remove(GameController::PlayerSneakerParents(), walker);
    ReturnAndDestroy(walker);
    // Until this job runs the player has no entry for this walker in the list. If the road is gone
    // by then, nothing is spawned and PlayerRespawned stays silent.
    DelayJob([road, isPortal] {
        if (SneakersParent* fresh = SpawnOnRoad(road.Get(), isPortal, false)) {
            GameController::PlayerSneakerParents().emplace_back(fresh);
            FinishController::BootsSpawned(fresh);
            PlayerRespawned.Raise(fresh);
        }
    });
}

void Reviver::AIDead(Sneaker* sneaker, bool isPortal, Portal* portal) {
    (void)portal;  // a computer walker shows no vanish burst and waits the full delay
    SneakersParent* w = sneaker ? sneaker->MyParent.Get() : nullptr;
    if (!w || w->WaitDead) return;
    // The controller's own dead mark also ends a repeated report, besides WaitDead.
    if (w->baseMovementController && w->baseMovementController->IsDead) return;
    if (isPortal) {
        w->InPortal();
    } else {
        WalkerDying.Raise(w);
        w->SetBootsDynamicFriction(0);
        w->SetBootsConstraints(eng::kConstraintsNone);
    }
    FinishController::BootsDead(w);
    if (w->baseMovementController) w->baseMovementController->Dead();
    if (!isPortal) {
        SpawnSheadekDeadParticle(DeathPoint(w));
        WalkerDied.Raise(w);
    } else {
        WalkerPortaled.Raise(w);
    }
    w->Dead();
    Ref<SneakersParent> ref(w);
    // The body stays visible for kDeathDelay, 1 second, even after a portal entry. It is then
    // replaced in the same order as the player's walker: copy the road, unlist, destroy, spawn
    // some frames later.
    Delay(kDeathDelay, [ref, isPortal] {
        SneakersParent* dead = ref.Get();
        if (!dead) return;
        Ref<Road> road = dead->_myRoad;
        Remove(GameController::AiSneakerParents(), dead);
        ReturnAndDestroy(dead);
        DelayJob([road, isPortal] {
            if (SneakersParent* fresh = SpawnOnRoad(road.Get(), isPortal, true)) {
                GameController::AiSneakerParents().emplace_back(fresh);
                FinishController::BootsSpawned(fresh);
            }
        });
    });
}

void Reviver::BodyKilled(SneakersParent* walker) {
    if (!walker) return;
    // The left sneaker stands in for the whole walker, as the death handlers find the walker
    // through MyParent; without that sneaker they do nothing.
    if (walker->IsAI)
        AIDead(walker->_leftSneaker.Get(), false, nullptr);
    else
        PlayerDead(walker->_leftSneaker.Get(), false, nullptr);
}

SneakersParent* Reviver::SpawnOnRoad(Road* road, bool isPortal, bool isAI) {
    if (!road) return nullptr;
    SneakersParent* fresh =
        RaceWalkers::TakeWalker(road, road->GetCheckPointStartPosition(isPortal));
    if (!fresh) return nullptr;
    // IsAI is set here for pooled and plain walkers alike, and before InitMyRoad. Listing the
    // walker and registering it for the finish are left to the caller.
    fresh->IsAI = isAI;
    CheckPortal(road, nullptr, isPortal);
    fresh->InitMyRoad(road);
    return fresh;
}

void Reviver::CheckPortal(Road* road, SneakersParent* walker, bool isPortal) {
    (void)walker;
    if (!road) return;
    CheckPointPlatform* checkPoint = road->GetCheckPoint(isPortal);
    // A checkpoint in any state other than Portal shows no burst, and the respawn goes on
    // regardless.
    if (!checkPoint || checkPoint->GetCheckPointStatus() != CheckPointStatus::Portal) return;
    if (GameObject* go = checkPoint->Portal())
        if (auto* portal = go->GetComponent<::Portal>()) portal->SpawnParticle();
}

void Reviver::SpawnSheadekDeadParticle(Vector3 position) {
    PoolObjects::Get<DeadParticle>(nullptr, position);
}

void Reviver::Delay(float time, std::function<void()> job) {
    Reviver* r = _instance.Get();
    // Without a live instance there is nothing to run the routine on, so the job is dropped, not
    // run at once.
    if (!r) return;
    Routines::Delay(r, time, std::move(job));
}

void Reviver::DelayJob(std::function<void()> job) {
    Reviver* r = _instance.Get();
    if (!r) return;
    // The lambda captures nothing and takes the job as a parameter, which the coroutine keeps in
    // its own frame. A capture would be lost with the temporary lambda at the first wait.
    r->StartRoutine([](std::function<void()> j) -> Routine {
        co_await EndOfFrame{};
        // The wait above ends the current frame; with kSpawnFrames at 5 the loop then waits for
        // five more frame ends before the job runs.
        int frames = kSpawnFrames;
        while (frames > 0) {
            co_await EndOfFrame{};
            --frames;
        }
        if (j) j();
    }(std::move(job)));
}

void Reviver::CancelRespawns() {
    if (Reviver* r = _instance.Get()) r->StopAllRoutines();
}

// Handlers that Init added to the level generator's and race flow's events stay in place; Init
// removes them before adding them again.
void Reviver::Reset() {
    _instance.Reset();
    _isBonusLevel = false;
    WalkerDying.Clear();
    WalkerDied.Clear();
    WalkerPortaled.Clear();
    PlayerRespawned.Clear();
    ReviveOffered.Clear();
}

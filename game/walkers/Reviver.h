#pragma once
// Every death of a walker: its effects, the walker frozen and removed after a delay,
// a fresh walker on the same road at the last reached checkpoint (or the road's
// start). A portal entry is a death too: the walker comes back at the portal's
// checkpoint. On a bonus level a plain death of the player's walker is offered for
// revival instead (ReviveOffered; the revive screen answers with RespawnPlayer).
#include <functional>

#include "game/config/EngineTypes.h"

class Sneaker;
class SneakersParent;
class Portal;
class Road;

class Reviver final : public Component {
public:
    const char* TypeName() const override { return "Reviver"; }
    static void Reflect(FieldList<Reviver>& f) { (void)f; }

    /// A walker dies other than through a portal: raised first, before its burst and
    /// before it stops (the screen flash hears it).
    static inline Event<SneakersParent*> WalkerDying;
    /// A walker died (portal entries excluded); the walker and whether it is the player's.
    static inline Event<SneakersParent*> WalkerDied;
    /// A walker entered a portal (it comes back at the portal's checkpoint).
    static inline Event<SneakersParent*> WalkerPortaled;

    /// A fresh player walker stands at its checkpoint (the camera snaps to it).
    static inline Event<SneakersParent*> PlayerRespawned;
    /// The player's walker died on a bonus level: it waits, dead, for the revive screen,
    /// which hears this and answers with RespawnPlayer (or ends the level).
    static inline Event<SneakersParent*> ReviveOffered;

    /// Hears whether the spawned level is a bonus level.
    static void Init();
    /// A sneaker of the player's walker died (isPortal: it entered portal).
    static void PlayerDead(Sneaker* sneaker, bool isPortal, Portal* portal);
    /// A sneaker of a computer walker died.
    static void AIDead(Sneaker* sneaker, bool isPortal, Portal* portal);
    /// Replaces the player's walker by a fresh one at its road's checkpoint.
    static void RespawnPlayer(SneakersParent* walker, bool isPortal);
    /// After SpawnTime (portal) or 1 s, RespawnPlayer.
    static void RespawnPlayerDefaultLevel(SneakersParent* walker, Portal* portal);
    /// Offers the walker for revival (ReviveOffered).
    static void RespawnPlayerBonusLevel(SneakersParent* walker);
    /// Plays the spawn burst of the road's last active portal checkpoint, if that is asked.
    static void CheckPortal(Road* road, SneakersParent* walker, bool isPortal);
    /// A death burst at a world position.
    static void SpawnSheadekDeadParticle(Vector3 position);
    /// Runs job after time seconds of game time on the instance.
    static void Delay(float time, std::function<void()> job);
    /// Runs job at the end of the fifth frame after this one.
    static void DelayJob(std::function<void()> job);
    /// Drops every pending respawn (and anything else waiting in Delay or DelayJob): the
    /// race flow calls it as it takes all walkers down, at a restart or a level change.
    static void CancelRespawns();

    static void IsBonusLevelSpawnedEvent(bool isBonus) { _isBonusLevel = isBonus; }
    static bool IsBonusLevel() { return _isBonusLevel; }
    static Reviver* Instance() { return _instance.Get(); }

    /// Forgets the instance, the flag and the subscribers (tests).
    static void Reset();

    void Awake() override;
    void OnDestroy() override;

    static constexpr float kDeathDelay = 1.0f;  // seconds before a dead walker is replaced
    static constexpr int kSpawnFrames = 5;      // frames after the end of this one

private:
    static SneakersParent* SpawnOnRoad(Road* road, bool isPortal, bool isAI);

    static inline Ref<Reviver> _instance;
    static inline bool _isBonusLevel = false;
};

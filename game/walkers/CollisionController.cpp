/*
 * Turns a sneaker's trigger contacts into pickups, deaths, revivals and finishes.
 * BootsTriggerEntered picks a handler by tag, and each pickup handler finds its component, rejects
 * one already taken, marks it taken, spawns a burst and credits the walker or the crystal count.
 * Apples and harmful edibles go back to the pool when a short tween completes, crystals at once,
 * and keys are left to their own animation. PrefillEffects stocks the pools these handlers draw
 * from, sized by the current level.
 */
#include "game/walkers/CollisionController.h"

#include <algorithm>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameController.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PoolObjects.h"
#include "game/progression/ChestRoomController.h"
#include "game/walkers/BoosterController.h"
#include "game/walkers/CrystalPickaper.h"
#include "game/walkers/FinishController.h"
#include "game/walkers/Portal.h"
#include "game/walkers/Reviver.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/Apple.h"
#include "game/world/AppleChanger.h"
#include "game/world/Cannon.h"
#include "game/world/CheckPointPlatform.h"
#include "game/world/Crystal.h"
#include "game/world/Key.h"
#include "game/world/Level.h"
#include "game/world/Nucleus.h"
#include "game/world/ParticleEffects.h"
#include "game/world/Road.h"
#include "game/world/Shit.h"
#include "game/world/ShitCrashEffect.h"
#include "game/world/ShitPlatform.h"
#include "game/world/VisibleController.h"

using eng::Tweens;

namespace {

SneakersParent* WalkerOf(Sneaker* sneaker) {
    return sneaker ? sneaker->MyParent.Get() : nullptr;
}

// A null sneaker, or one without a walker, counts as not AI, so the death and portal handlers send
// it down the player path.
bool IsAI(Sneaker* sneaker) {
    SneakersParent* w = WalkerOf(sneaker);
    return w && w->IsAI;
}

// Flatten, hold, shrink to nothing: the eating animation of apples and harmful edibles.
eng::Sequence EatSequence(Transform* t) {
    // Lasts 0.1 + 0.2 + 0.2 = 0.5 s in all. Callers attach the completion step that returns the
    // object to the pool, so the edible stays in the scene until then.
    return Tweens::NewSequence()
        .Append(Tweens::Scale(t, CollisionController::ScaleEat, CollisionController::kFlattenTime))
        .AppendInterval(CollisionController::kHoldTime)
        .Append(Tweens::Scale(t, Vector3::Zero(), CollisionController::kShrinkTime));
}

}  // namespace

bool CollisionController::IsTag(std::string_view tag, std::string_view checkTag) {
    if (tag.size() != checkTag.size()) return false;
    for (std::size_t i = 0; i < tag.size(); ++i) {
        char a = tag[i], b = checkTag[i];
        // Folds the ASCII letters A to Z alone, independent of locale: "FINISH" equals "Finish",
        // while any other byte has to match exactly.
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

void CollisionController::BootsTriggerEntered(Sneaker* sneaker, eng::Collider& other) {
    // Contacts outside a running race are dropped here, before any handler can mark a pickup as
    // taken.
    if (!GameController::IsGameStarted()) return;
    const std::string_view tag = other.GetGameObject()->Tag();
    // The tags exclude one another, so the order of the tests doesn't affect the result. A tag not
    // listed here, such as MovementPlatformTag or KillerTag, does nothing.
    if (IsTag(tag, DeadTag))
        DeadTriggerEnter(sneaker);
    else if (IsTag(tag, FinishTag))
        FinishTriggerEnter(sneaker);
    else if (IsTag(tag, AppleTag))
        AppleTriggerEnter(sneaker, other);
    else if (IsTag(tag, ShitTag))
        ShitTriggerEnter(sneaker, other);
    else if (IsTag(tag, CrystalTag))
        CrystalTriggerEnter(other);
    else if (IsTag(tag, KeyTag))
        KeyTriggerEnter(sneaker, other);
    else if (IsTag(tag, PortalTag))
        PortalTriggerEnter(sneaker, other);
}

void CollisionController::BootsTriggerLeft(Sneaker* sneaker, eng::Collider& other) {
    // Not gated by the race state, unlike entering, so a sneaker that leaves the finish is always
    // taken off its walker's list.
    if (sneaker && IsTag(other.GetGameObject()->Tag(), FinishTag))
        FinishController::OnFinishExit(sneaker);
}

void CollisionController::DeadTriggerEnter(Sneaker* sneaker) {
    if (IsAI(sneaker))
        Reviver::AIDead(sneaker, false, nullptr);
    else
        Reviver::PlayerDead(sneaker, false, nullptr);
}

void CollisionController::FinishTriggerEnter(Sneaker* sneaker) {
    if (!sneaker) return;
    // The sneaker is stopped before the finish is reported, so listeners of the finish events find
    // it with zero velocity. This happens for each sneaker, not just the one that completes the
    // pair.
    if (eng::RigidBody* body = sneaker->RigidBody.Get()) body->SetVelocity(Vector3::Zero());
    FinishController::OnFinishEnter(sneaker);
}

void CollisionController::PrefillEffects() {
    // As many of each burst as a race can have playing at once (each lives about a
    // second), counted from the level: a boost change plays one on every apple holder of
    // the lane, pickups and deaths a few per walker and second.
    int lanes = 0, holders = 0, crumbling = 0, cannons = 0;
    // Without a level the counts stay 0, and the sizes below fall back to the three-lane minimum.
    if (Level* level = LevelGenerator::CurrentLevel.Get()) {
        for (const Ref<Road>& ref : level->Roads) {
            const Road* road = ref.Get();
            if (!road) continue;
            ++lanes;
            for (const Ref<Platform>& p : road->Platforms) {
                const Platform* platform = p.Get();
                if (!platform) continue;
                // A platform counts once even if both tests hold. Harmful platforms are included
                // along with the apple ones, since they are holders too.
                if (platform->GetEat() == Eat::Apple || dynamic_cast<const ShitPlatform*>(platform))
                    ++holders;
                if (platform->Crumbles()) ++crumbling;
            }
        }
        cannons = Cannon::CountUnder(level->GetTransform());
    }
    // At least three lanes are assumed: a level with 2 roads gives lanes = 3 and perLane = 12, one
    // with 5 roads gives 5 and 20.
    lanes = std::max(lanes, 3);
    const int perLane = 4 * lanes;
    PoolObjects::Prefill(typeid(AppleParticle), perLane);
    PoolObjects::Prefill(typeid(CrystalParticle), perLane);
    PoolObjects::Prefill(typeid(AppleChangedParticle), holders + 1);
    // A boost change swaps every holder of its lane at once (lanes may boost together):
    // room for all of the level's holders to show a crystal, and for their swap tweens.
    PoolObjects::Prefill(typeid(Crystal), holders);
    AppleChanger::ReserveSwaps(holders);
    VisibleController::Reserve(static_cast<std::size_t>(holders));
    PoolObjects::Prefill(typeid(ShitParticle), lanes + 1);
    PoolObjects::Prefill(typeid(ShitCrashEffect), lanes + 1);
    PoolObjects::Prefill(typeid(KeyPickupParticle), lanes);
    PoolObjects::Prefill(typeid(DeadParticle), lanes + 1);
    // Two effects per crumbling platform, capped by the lanes: with 3 lanes, 4 such platforms give
    // 8, but 10 give 12 rather than 20.
    PoolObjects::Prefill(typeid(CrusheblPlatformEffect), std::min(2 * crumbling, perLane));
    // A cannon's ball lands about once a second; its burst plays a little longer.
    PoolObjects::Prefill(typeid(NucleusBoomParticle), 2 * cannons);
    PoolObjects::Prefill(typeid(Nucleus), 2 * cannons);
    // Room for every pickup of a long level to come back to the pool.
    PoolObjects::ReserveParking(512);
    // The effects' timers and the pickups' routines; a boost change starts an effect's
    // timer (a small frame) on every holder of its lane.
    eng::Routines::ReserveFrames(512, 16);
    eng::Routines::ReserveFrames(128, 16 + holders);
}

void CollisionController::AppleTriggerEnter(Sneaker* sneaker, eng::Collider& other) {
    Apple* apple = other.GetGameObject()->GetComponent<Apple>();
    if (!apple || apple->InPool) return;  // a contact reported after it was parked
    // The holder, not the apple, carries the taken flag and is what returns to the pool, so an
    // apple without a holder can't be eaten.
    AppleChanger* holder = apple->AppleChanger.Get();
    if (!holder || holder->WaitDestroy || holder->InPool) return;
    Transform* t = apple->GetTransform();
    PoolObjects::Get<AppleParticle>(nullptr, t->Position());
    // Set before the 0.5 s animation starts, so the walker's other sneaker, or a rival's, touching
    // the apple meanwhile doesn't count it again.
    holder->WaitDestroy = true;
    SneakersParent* walker = WalkerOf(sneaker);
    // The apple is credited at once, not after the animation, and before Picked is raised, so
    // listeners see the booster already updated.
    if (walker && walker->MyBoosterController) walker->MyBoosterController->AddApple();
    if (walker) Picked.Raise(walker, Eat::Apple);
    // The callback runs half a second later, when either object may be gone, so it holds Refs and
    // checks each instead of keeping raw pointers.
    Ref<Apple> appleRef(apple);
    Ref<AppleChanger> holderRef(holder);
    EatSequence(t).SetTarget(holder).OnComplete([appleRef, holderRef] {
        // The animation ended at zero scale; without this reset the apple would still be invisible
        // when used again.
        if (Apple* a = appleRef.Get()) a->GetTransform()->SetLocalScale(Vector3::One());
        AppleChanger* h = holderRef.Get();
        if (!h) return;
        // The level hears of the change while the holder is still out of the pool; parking it is
        // the last step.
        if (Level* level = LevelGenerator::CurrentLevel.Get()) level->AppleChanged(h);
        PoolObjects::Release(h, true);
    });
}

void CollisionController::ShitTriggerEnter(Sneaker* sneaker, eng::Collider& other) {
    Shit* shit = other.GetGameObject()->GetComponent<Shit>();
    if (!shit || shit->WaitDestroy || shit->InPool) return;
    Transform* t = shit->GetTransform();
    const Vector3 p = t->Position();
    shit->WaitDestroy = true;
    PoolObjects::Get<ShitParticle>(nullptr, p);
    PoolObjects::Get<ShitCrashEffect>(nullptr, p);
    SneakersParent* walker = WalkerOf(sneaker);
    if (walker) Picked.Raise(walker, Eat::Shit);
    // The booster is held, not the walker: the penalty lands even if the walker dies meanwhile.
    std::shared_ptr<BoosterController> booster = walker ? walker->MyBoosterController : nullptr;
    Ref<Shit> shitRef(shit);
    // The penalty lands when the animation ends, unlike an apple's credit. AddShit therefore goes
    // by the boost state at that moment: a boost that starts within the half second shields the
    // count.
    EatSequence(t).SetTarget(shit).OnComplete([shitRef, booster] {
        if (booster) booster->AddShit();
        Shit* s = shitRef.Get();
        if (!s) return;
        if (Level* level = LevelGenerator::CurrentLevel.Get()) level->ShitChanged(s);
        PoolObjects::Release(s, true);
    });
}

void CollisionController::CrystalTriggerEnter(eng::Collider& other) {
    Crystal* crystal = other.GetTransform()->GetGameObject()->GetComponent<Crystal>();
    if (!crystal || crystal->InPool) return;  // a contact reported after it was parked
    AppleChanger* holder = crystal->AppleChanger.Get();
    // A crystal with no holder stands on its own and is taken through its own IsWaitDestroy flag,
    // because there is no holder to mark or to report to the level.
    if (!holder) {
        CrystalBonusLevelEnter(other, crystal);
        return;
    }
    if (holder->WaitDestroy) return;
    PoolObjects::Get<CrystalParticle>(nullptr, crystal->GetTransform()->Position());
    // Crystals have no eating animation, so the flag covers just the calls below: a contact
    // arriving while they run finds the holder taken.
    holder->WaitDestroy = true;
    CrystalPickaper::SetCountGemsPickaped(CrystalPickaper::CountGemsPickaped() + 1);
    if (Level* level = LevelGenerator::CurrentLevel.Get()) level->AppleChanged(holder);
    PoolObjects::Release(holder, true);
}

void CollisionController::CrystalBonusLevelEnter(eng::Collider& other, Crystal* crystal) {
    (void)other;
    if (!crystal || crystal->IsWaitDestroy) return;
    // Marked before the count is raised, so listeners of the count change already find this
    // crystal taken.
    crystal->IsWaitDestroy = true;
    PoolObjects::Get<CrystalParticle>(nullptr, crystal->GetTransform()->Position());
    CrystalPickaper::SetCountGemsPickaped(CrystalPickaper::CountGemsPickaped() + 1);
    PoolObjects::Release(crystal, true);
}

void CollisionController::KeyTriggerEnter(Sneaker* sneaker, eng::Collider& other) {
    Key* key = other.GetGameObject()->GetComponent<Key>();
    if (!key || key->WaitDestroy || key->InPool) return;
    key->WaitDestroy = true;
    PoolObjects::Get<KeyPickupParticle>(nullptr, key->GetPickUpParticlePosition());
    SneakersParent* walker = WalkerOf(sneaker);
    // An AI walker's touch still uses up the key, with its burst and animation, but adds no key
    // and raises no Picked event.
    if (walker && !walker->IsAI) {
        ChestRoomController::AddKey();
        Picked.Raise(walker, Eat::Key);
    }
    key->KeyPickupAnimationStart();
}

void CollisionController::PortalTriggerEnter(Sneaker* sneaker, eng::Collider& other) {
    Portal* portal = other.GetGameObject()->GetComponent<Portal>();
    if (!portal) return;
    // Activated before the reviver is called, so a search for the last active checkpoint made
    // during that call can find this one. A portal without a checkpoint still revives.
    if (CheckPointPlatform* checkPoint = portal->CheckPointPlatform.Get())
        checkPoint->IsActive = true;
    if (IsAI(sneaker))
        Reviver::AIDead(sneaker, true, portal);
    else
        Reviver::PlayerDead(sneaker, true, portal);
}

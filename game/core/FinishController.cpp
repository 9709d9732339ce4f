/*
 * Decides when a walker has finished: both of its sneakers must be inside the finish at the same
 * time. The table holds one entry per walker and is refilled whenever GameController announces new
 * walkers. Entering adds a sneaker to its walker's entry, leaving removes it, and a death drops
 * the whole entry.
 */
#include "game/core/FinishController.h"

#include <algorithm>

#include "game/core/GameController.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakersParent.h"

FinishController::Entry* FinishController::Find(const SneakersParent* parent) {
    // A null parent must not be searched for, since it would match an entry whose walker reference
    // reads null.
    if (!parent) return nullptr;
    for (Entry& e : _finishedBoots)
        if (e.first.Get() == parent) return &e;
    return nullptr;
}

void FinishController::Init() {
    // Removing first keeps a single subscription when Init runs again.
    GameController::BootsSpawned.Remove(&FinishController::RegisterAll);
    GameController::BootsSpawned.Add(&FinishController::RegisterAll);
}

void FinishController::RegisterAll() {
    Clear();
    for (const Ref<SneakersParent>& w : GameController::AiSneakerParents()) BootsSpawned(w.Get());
    for (const Ref<SneakersParent>& w : GameController::PlayerSneakerParents())
        BootsSpawned(w.Get());
}

void FinishController::BootsSpawned(SneakersParent* parent) {
    if (!parent || Find(parent)) return;
    _finishedBoots.push_back({Ref<SneakersParent>(parent), {}});
    _finishedBoots.back().second.reserve(2);  // both sneakers: a walker finishing allocates nothing
}

void FinishController::BootsDead(SneakersParent* parent) {
    std::erase_if(_finishedBoots, [parent](const Entry& e) { return e.first.Get() == parent; });
}

void FinishController::OnFinishEnter(Sneaker* sneaker) {
    // An entry before the race starts is not remembered, so it does not count once the race is on.
    if (!sneaker || !GameController::IsGameStarted()) return;
    SneakersParent* parent = sneaker->MyParent.Get();
    Entry* e = Find(parent);
    if (!e) return;
    for (const Ref<Sneaker>& s : e->second)
        if (s.Get() == sneaker) return;  // already inside
    e->second.emplace_back(sneaker);
    // Reached only when a new sneaker was added: left gives 1, left again returns above, right
    // gives 2 and finishes.
    if (e->second.size() != 2) return;
    if (parent->IsAI) {
        // Computer finishes are passed on by a direct call after the event; the player's finish
        // reaches GameController through its listener on GameFinished.
        AIFinished.Raise(parent);
        GameController::AIFinished(true);
    } else
        GameFinished.Raise(parent);
}

// Works whether or not a race is running, so the entry stays true to who is inside.
void FinishController::OnFinishExit(Sneaker* sneaker) {
    if (!sneaker) return;
    if (Entry* e = Find(sneaker->MyParent.Get()))
        std::erase_if(e->second, [sneaker](const Ref<Sneaker>& s) { return s.Get() == sneaker; });
}

bool FinishController::IsFinished(const Sneaker* sneaker) {
    if (!sneaker) return false;
    const Entry* e = Find(sneaker->MyParent.Get());
    if (!e) return false;
    return std::any_of(e->second.begin(), e->second.end(),
                       [sneaker](const Ref<Sneaker>& s) { return s.Get() == sneaker; });
}

void FinishController::Reset() {
    _finishedBoots.clear();
    GameFinished.Clear();
    AIFinished.Clear();
}

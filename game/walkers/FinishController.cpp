/*
 * Decides when a walker has finished: both of its sneakers must be inside the finish at the same
 * time. RegisterAll gives each spawned walker an entry, OnFinishEnter and OnFinishExit keep that
 * entry's list of sneakers, and the second arrival raises the AI or the player event. A walker
 * without an entry is ignored, so registration has to come before the first contact. Lists of dead
 * walkers are kept as spares for later ones.
 */
#include "game/walkers/FinishController.h"

#include <algorithm>

#include "game/core/GameController.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakersParent.h"

FinishController::Entry* FinishController::Find(const SneakersParent* parent) {
    // An entry whose walker is gone also yields null, so a null parent must not reach the
    // comparison.
    if (!parent) return nullptr;
    // The returned pointer leads into _finishedBoots, so use it before entries are added or
    // erased.
    for (Entry& e : _finishedBoots)
        if (e.first.Get() == parent) return &e;
    return nullptr;
}

void FinishController::Init() {
    GameController::BootsSpawned.Remove(&FinishController::RegisterAll);
    GameController::BootsSpawned.Add(&FinishController::RegisterAll);
    GameController::WalkersReturning.Remove(&FinishController::Clear);
    GameController::WalkersReturning.Add(&FinishController::Clear);
}

void FinishController::RegisterAll() {
    Clear();
    for (const Ref<SneakersParent>& w : GameController::AiSneakerParents()) BootsSpawned(w.Get());
    for (const Ref<SneakersParent>& w : GameController::PlayerSneakerParents())
        BootsSpawned(w.Get());
    // Room is made up front so that BootsDead can store lists without allocating: 4 walkers
    // reserve 12 places.
    if (_spareLists.capacity() < _finishedBoots.size() + 8)
        _spareLists.reserve(_finishedBoots.size() + 8);
}

void FinishController::BootsSpawned(SneakersParent* parent) {
    if (!parent || Find(parent)) return;
    // Both sneakers' room, reused from a dead walker's: a walker finishing or respawning
    // allocates nothing.
    std::vector<Ref<Sneaker>> inside;
    if (!_spareLists.empty()) {
        inside = std::move(_spareLists.back());
        _spareLists.pop_back();
    }
    // A reused list may still name the dead walker's sneakers; clearing drops them but keeps the
    // capacity.
    inside.clear();
    inside.reserve(2);
    _finishedBoots.push_back({Ref<SneakersParent>(parent), std::move(inside)});
}

void FinishController::BootsDead(SneakersParent* parent) {
    for (auto it = _finishedBoots.begin(); it != _finishedBoots.end(); ++it)
        if (it->first.Get() == parent) {
            // The list has to be moved out before the erase destroys it.
            _spareLists.push_back(std::move(it->second));
            _finishedBoots.erase(it);
            return;
        }
}

void FinishController::OnFinishEnter(Sneaker* sneaker) {
    if (!sneaker || !GameController::IsGameStarted()) return;
    SneakersParent* parent = sneaker->MyParent.Get();
    Entry* e = Find(parent);
    if (!e) return;
    for (const Ref<Sneaker>& s : e->second)
        if (s.Get() == sneaker) return;  // already inside
    e->second.emplace_back(sneaker);
    // Fires on the step from one sneaker to two. If one leaves and comes back, the size goes 2, 1,
    // 2 and the event is raised again.
    if (e->second.size() != 2) return;
    if (parent->IsAI) {
        AIFinished.Raise(parent);
        GameController::AIFinished(true);
    } else
        GameFinished.Raise(parent);
}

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
    _spareLists.clear();
    GameFinished.Clear();
    AIFinished.Clear();
}

/*
 * Keeps a list of checkpoints per road and finds the active one furthest along that list, so list
 * order decides the answer, not the order in which checkpoints were activated.
 */
#include "game/walkers/CheckPointController.h"

#include <algorithm>

#include "game/world/CheckPointPlatform.h"

void CheckPointController::RoadAdded(const Road* road,
                                     const std::vector<Ref<CheckPointPlatform>>& list) {
    // A repeated registration keeps the first list, even when the new one differs.
    for (const Entry& e : _checkpointsPlatform)
        if (e.first == road) return;
    _checkpointsPlatform.emplace_back(road, list);
}

void CheckPointController::RoadDelete(const Road* road) {
    std::erase_if(_checkpointsPlatform, [road](const Entry& e) { return e.first == road; });
}

CheckPointPlatform* CheckPointController::GetLastActiveCheckPoint(const Road* road, bool isPortal) {
    for (const Entry& e : _checkpointsPlatform)
        if (e.first == road) return FindLast(e.second, isPortal);
    Log::Error("WTF");
    return nullptr;
}

CheckPointPlatform* CheckPointController::FindLast(const std::vector<Ref<CheckPointPlatform>>& list,
                                                   bool isPortal) {
    const CheckPointStatus wanted = isPortal ? CheckPointStatus::Portal : CheckPointStatus::Default;
    CheckPointPlatform* last = nullptr;
    // The loop runs to the end so that a later match replaces an earlier one: active Default
    // entries at 0 and 2 give 2.
    for (const Ref<CheckPointPlatform>& ref : list) {
        CheckPointPlatform* p = ref.Get();
        if (p && p->IsActive && p->GetCheckPointStatus() == wanted) last = p;
    }
    return last;
}

/*
 * Works as one lane's index over its platforms: it sorts out the special ones once on waking, then
 * answers where a platform stands, where a walker restarts and which edible slots to fill, empty
 * or forget. Platforms must be filled before Awake, because the checkpoint and crumbling lists are
 * built only there. CheckPointController receives the checkpoint list, is later asked for the last
 * active one, and is told when the road is destroyed. Null slots are tolerated throughout.
 */
#include "game/core/Road.h"

#include "game/core/PlayerData.h"
#include "game/walkers/CheckPointController.h"
#include "game/world/AppleChanger.h"
#include "game/world/CheckPointPlatform.h"
#include "game/world/CrusheblPlatform.h"
#include "game/world/FinishPlatform.h"
#include "game/world/Platform.h"
#include "game/world/Shit.h"
#include "game/world/StartPlatform.h"

HOPLANE_REGISTER_COMPONENT(Road)

void Road::Reflect(FieldList<Road>& f) {
    f.Field("Type", &Road::Type).Field("Platforms", &Road::Platforms);
}

void Road::Awake() {
    for (const Ref<Platform>& ref : Platforms) {
        Platform* platform = ref.Get();
        if (!platform) continue;
        // The chain stops at the first matching type, so a platform lands in one list at most; a
        // finish platform is not listed but gets a pointer back to this road.
        if (auto* checkPoint = dynamic_cast<CheckPointPlatform*>(platform))
            _checkPointPlatforms.emplace_back(checkPoint);
        else if (auto* crushebl = dynamic_cast<CrusheblPlatform*>(platform))
            _crusheblPlatforms.emplace_back(crushebl);
        else if (auto* finish = dynamic_cast<::FinishPlatform*>(platform))
            finish->MyRoad = this;
    }
    CheckPointController::RoadAdded(this, _checkPointPlatforms);
}

void Road::OnDestroy() {
    CheckPointController::RoadDelete(this);
    DestroyEat();
}

int Road::IndexOf(const Platform* platform) const {
    if (!platform) return -1;
    // The place it was found at last, if it still holds it. Platforms is filled when the
    // level is made and only read after, so the first place found stays the first.
    const int hint = platform->_indexInRoad;
    // The remembered index counts only if this road wrote it, it lies within the list and that
    // slot still holds the platform. With platforms A, B, C, the first IndexOf(C) scans to 2 and
    // stores it, and the next returns 2 without scanning. A miss stores nothing, so it scans the
    // whole list each time.
    if (platform->_indexRoad == this && hint >= 0 &&
        static_cast<std::size_t>(hint) < Platforms.size() &&
        Platforms[static_cast<std::size_t>(hint)].Get() == platform)
        return hint;
    for (std::size_t i = 0; i < Platforms.size(); ++i)
        if (Platforms[i].Get() == platform) {
            platform->_indexRoad = this;
            platform->_indexInRoad = static_cast<int>(i);
            return static_cast<int>(i);
        }
    return -1;
}

::StartPlatform* Road::StartPlatform() const {
    return Platforms.empty() ? nullptr : dynamic_cast<::StartPlatform*>(Platforms.front().Get());
}

::FinishPlatform* Road::FinishPlatform() const {
    return Platforms.empty() ? nullptr : dynamic_cast<::FinishPlatform*>(Platforms.back().Get());
}

void Road::SpawnEat() {
    for (const Ref<Platform>& p : Platforms)
        if (p) p->SpawnEat();
}

void Road::DestroyEat() {
    for (const Ref<Platform>& p : Platforms)
        if (p) p->DestroyEat();
}

namespace {
// Whether a slot names this live edible: the same handle (a live object has one), read
// without looking the slot's target up, so a lane is one look-up a platform.
template <class T>
bool Names(const Ref<T>& slot, const T* edible) {
    const eng::ObjectHandle h = slot.Handle(), e = edible->Handle();
    return h.generation != 0 && h.index == e.index && h.generation == e.generation;
}
}  // namespace

void Road::AppleChanged(AppleChanger* appleChanger) {
    if (!appleChanger) {  // a null holder matches every empty or stale slot
        for (const Ref<Platform>& p : Platforms)
            if (p && p->_appleChanger == appleChanger) p->_appleChanger.Reset();
        return;
    }
    // Goes on after a match, so a holder found in several slots is dropped from each.
    for (const Ref<Platform>& ref : Platforms)
        if (Platform* p = ref.Get(); p && Names(p->_appleChanger, appleChanger))
            p->_appleChanger.Reset();
}

void Road::ShitChanged(Shit* shit) {
    if (!shit) {
        for (const Ref<Platform>& p : Platforms)
            if (p && p->_shit == shit) p->_shit.Reset();
        return;
    }
    for (const Ref<Platform>& ref : Platforms)
        if (Platform* p = ref.Get(); p && Names(p->_shit, shit)) p->_shit.Reset();
}

void Road::ResetStateCrushblPlatform() {
    for (const Ref<CrusheblPlatform>& p : _crusheblPlatforms)
        if (CrusheblPlatform* platform = p.Get()) platform->ToStartState();
}

CheckPointPlatform* Road::GetCheckPoint(bool isPortal) const {
    return CheckPointController::GetLastActiveCheckPoint(this, isPortal);
}

// Falls back in steps: the checkpoint, then the start platform, then the road's own position, used
// when the list is empty or does not begin with a start platform.
Vector3 Road::GetCheckPointStartPosition(bool isPortal) const {
    if (CheckPointPlatform* checkPoint = GetCheckPoint(isPortal))
        return checkPoint->StartPosition();
    if (::StartPlatform* start = StartPlatform()) return start->StartPosition();
    return GetTransform()->Position();
}

// The player's lane asks PlayerData at each call, so it follows a changed selection. A computer
// lane draws on the first call and keeps the result, so repeated calls agree.
RewardKey Road::GetAiERewardType() {
    if (Type == RoadType::Player) return PlayerData::SneakerSelected();
    if (!_botVisualType)
        _botVisualType = static_cast<RewardKey>(Random::Range(static_cast<int>(RewardKey::Boots1),
                                                              static_cast<int>(RewardKey::Boots9)));
    return *_botVisualType;
}

#pragma once
// A lane: its platforms from the start platform to the finish platform, who races
// it, and the colours and sneaker model of its walker.
#include <optional>
#include <vector>

#include "game/config/EngineTypes.h"
#include "game/config/RewardKey.h"
#include "game/core/RoadType.h"

class Platform;
class StartPlatform;
class FinishPlatform;
class CheckPointPlatform;
class CrusheblPlatform;
class AppleChanger;
class Shit;

class Road final : public Component {
public:
    const char* TypeName() const override { return "Road"; }
    static void Reflect(FieldList<Road>& f);

    /// Body colours of a goose-bodied and a boy-bodied walker here; set by the level.
    Color _gouseColor{1, 1, 1, 1};
    Color _boyColor{1, 1, 1, 1};
    /// Player lane or computer lane.
    RoadType Type = RoadType::Player;
    /// From start to finish.
    std::vector<Ref<Platform>> Platforms;

    /// Index of the first place `platform` holds in Platforms, or -1 (none, or null).
    /// O(1) once found: the platform keeps where it was found, checked at each call.
    int IndexOf(const Platform* platform) const;

    /// The first platform, as a start platform (null when it is not one).
    ::StartPlatform* StartPlatform() const;
    /// The last platform, as a finish platform (null when it is not one).
    ::FinishPlatform* FinishPlatform() const;
    /// The checkpoint platforms, in road order.
    const std::vector<Ref<CheckPointPlatform>>& CheckPointPlatforms() const {
        return _checkPointPlatforms;
    }

    /// Every platform fills its slot.
    void SpawnEat();
    /// Every platform empties its slot.
    void DestroyEat();
    /// Platforms whose apple slot holds this holder forget it.
    void AppleChanged(AppleChanger* appleChanger);
    /// Platforms whose harmful-edible slot holds it forget it.
    void ShitChanged(Shit* shit);
    /// Puts the crumbling platforms back in their start state.
    void ResetStateCrushblPlatform();

    /// The last active checkpoint of the asked kind, or null.
    CheckPointPlatform* GetCheckPoint(bool isPortal) const;
    /// That checkpoint's start position, or else the start platform's.
    Vector3 GetCheckPointStartPosition(bool isPortal) const;
    /// The sneaker model of this lane's walker: the player's selection, or one drawn once.
    RewardKey GetAiERewardType();

    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<Ref<CheckPointPlatform>> _checkPointPlatforms;
    std::vector<Ref<CrusheblPlatform>> _crusheblPlatforms;
    std::optional<RewardKey> _botVisualType;
};

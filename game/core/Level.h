#pragma once
// The root component of a level copy: its lanes, and the colours of their walkers.
#include <vector>

#include "game/config/EngineTypes.h"
#include "game/core/RoadType.h"

class Road;
class AppleChanger;
class Shit;

class Level final : public Component {
public:
    const char* TypeName() const override { return "Level"; }
    static void Reflect(FieldList<Level>& f);

    /// The lanes, in lane order.
    std::vector<Ref<Road>> Roads;

    /// A new list of the lanes of one type, in lane order.
    std::vector<Ref<Road>> GetRoadWithType(RoadType type) const;
    /// Forwarded to every lane.
    void SpawnEat();
    void DestroyEat();
    void AppleChanged(AppleChanger* appleChanger);
    void ShitChanged(Shit* shit);

    void Awake() override;
};

/*
 * Colours the lanes of a level and passes level-wide orders on to them. Awake writes two colours
 * straight into the roads, while the methods below it walk the same Roads list and call the
 * matching method of a road. That list comes from the reflected level data and is not changed
 * here; an empty entry is skipped rather than treated as an error.
 */
#include "game/world/Level.h"

#include "game/config/ColorSettings.h"
#include "game/world/Road.h"

HOPLANE_REGISTER_COMPONENT(Level)

void Level::Reflect(FieldList<Level>& f) {
    f.Field("Roads", &Level::Roads);
}

void Level::Awake() {
    // Entry 0 is the player's; each computer lane draws a different one of the rest.
    std::vector<ModelColors> spare = ColorSettings::ModelColors();
    if (!spare.empty()) spare.erase(spare.begin());
    for (const Ref<Road>& ref : Roads) {
        Road* road = ref.Get();
        if (!road) continue;
        if (road->Type == RoadType::Player) {
            road->_gouseColor = ColorSettings::PlayerGouseColor();
            road->_boyColor = ColorSettings::PlayerBoyColor();
            continue;
        }
        // With four entries in the settings three are left after the first is removed, so a fourth
        // computer lane ends up here.
        if (spare.empty()) {
            Log::Error("Not enough model colours for the computer lanes of " +
                       GetGameObject()->Name() + ", the player's are used");
            road->_gouseColor = ColorSettings::PlayerGouseColor();
            road->_boyColor = ColorSettings::PlayerBoyColor();
            continue;
        }
        const int index = Random::Range(0, static_cast<int>(spare.size()));
        road->_gouseColor = spare[static_cast<std::size_t>(index)].GouseColor;
        road->_boyColor = spare[static_cast<std::size_t>(index)].BoyColor;
        // Removing the drawn entry keeps it from being drawn twice; spare is a copy, so the
        // settings keep their full list.
        spare.erase(spare.begin() + index);
    }
}

std::vector<Ref<Road>> Level::GetRoadWithType(RoadType type) const {
    std::vector<Ref<Road>> out;
    for (const Ref<Road>& road : Roads)
        if (road && road->Type == type) out.push_back(road);
    return out;
}

void Level::SpawnEat() {
    for (const Ref<Road>& road : Roads)
        if (road) road->SpawnEat();
}

void Level::DestroyEat() {
    for (const Ref<Road>& road : Roads)
        if (road) road->DestroyEat();
}

void Level::AppleChanged(AppleChanger* appleChanger) {
    for (const Ref<Road>& road : Roads)
        if (road) road->AppleChanged(appleChanger);
}

void Level::ShitChanged(Shit* shit) {
    for (const Ref<Road>& road : Roads)
        if (road) road->ShitChanged(shit);
}

#pragma once
// Who races a lane: the player or a computer walker.
#include "game/config/EngineTypes.h"

enum class RoadType { Player = 0, AI = 1 };

template <>
struct eng::EnumNames<RoadType> {
    static constexpr const char* names[] = {"Player", "AI"};
};

#pragma once
// The body model every walker wears above its sneakers.
#include "game/config/EngineTypes.h"

enum class ModelEnum { None = 0, Gouse = 1, Boy = 2, Count = 3 };

template <>
struct eng::EnumNames<ModelEnum> {
    static constexpr const char* names[] = {"None", "Gouse", "Boy", "Count"};
};

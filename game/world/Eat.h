#pragma once
// What a platform's edible slot holds.
#include "game/config/EngineTypes.h"

enum class Eat { None = 0, Apple = 1, Shit = 2, Key = 3, Crystal = 4 };

template <>
struct eng::EnumNames<Eat> {
    static constexpr const char* names[] = {"None", "Apple", "Shit", "Key", "Crystal"};
};

#pragma once
// What kind of thing a reward is; authored per reward, read by the walker's visuals.
#include "game/config/EngineTypes.h"

enum class RewardType { Sneaker = 0, Skin = 1, Crystal = 2 };

template <>
struct eng::EnumNames<RewardType> {
    static constexpr const char* names[] = {"Sneaker", "Skin", "Crystal"};
};

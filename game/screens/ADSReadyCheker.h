/*
 * Numbers the rewarded offers from 0 and names them in a table of the same order, so position 3
 * reads ChestRoom.
 */
#pragma once
#include <cstdint>

#include "game/config/EngineTypes.h"

/// The rewarded offer a button belongs to.
enum class ADSReadyCheker : std::int32_t {
    Skip = 0,
    PickupBonusCrystals = 1,
    GetNewBoots = 2,
    ChestRoom = 3,
    Revive = 4,
};

template <>
struct eng::EnumNames<ADSReadyCheker> {
    static constexpr const char* names[] = {"Skip", "PickupBonusCrystals", "GetNewBoots",
                                            "ChestRoom", "Revive"};
};

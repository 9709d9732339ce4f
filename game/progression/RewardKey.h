/*
 * Gives each reward a fixed number and a matching printable name.
 */
#pragma once
// Everything the player can own: 0..2 crystal prizes, 3..11 sneakers, 12 and above skins.
#include "game/core/EngineTypes.h"

enum class RewardKey {
    Crystals = 0,
    Crystals1 = 1,
    Crystals2 = 2,
    Boots1 = 3,
    Boots2 = 4,
    Boots3 = 5,
    Boots4 = 6,
    Boots5 = 7,
    Boots6 = 8,
    Boots7 = 9,
    Boots8 = 10,
    Boots9 = 11,
    SkinNone = 12,
    Skin1 = 13,
    Skin2 = 14,
    FAKE = 15,
};

template <>
struct eng::EnumNames<RewardKey> {
    // Names stand in enum order from 0 without gaps, so position 3 is Boots1; a new key needs its
    // name at the same position.
    static constexpr const char* names[] = {
        "Crystals", "Crystals1", "Crystals2", "Boots1", "Boots2",   "Boots3", "Boots4", "Boots5",
        "Boots6",   "Boots7",    "Boots8",    "Boots9", "SkinNone", "Skin1",  "Skin2",  "FAKE"};
};

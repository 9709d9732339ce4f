#pragma once
// Everything the player can own: 0..2 crystal prizes, 3..11 sneakers, 12 and above skins.
// A key's name is also its persisted unlock key and what messages print.
#include <string>

#include "game/config/EngineTypes.h"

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
    static constexpr const char* names[] = {
        "Crystals", "Crystals1", "Crystals2", "Boots1", "Boots2",   "Boots3", "Boots4", "Boots5",
        "Boots6",   "Boots7",    "Boots8",    "Boots9", "SkinNone", "Skin1",  "Skin2",  "FAKE"};
};

/// The key's name ("Boots1"); a value outside the list prints as its number.
inline std::string RewardKeyName(RewardKey key) {
    const int v = static_cast<int>(key);
    constexpr int count = static_cast<int>(std::size(eng::EnumNames<RewardKey>::names));
    if (v >= 0 && v < count) return eng::EnumNames<RewardKey>::names[v];
    return std::to_string(v);
}

/// A crystal prize: values 2 and below.
constexpr bool IsCrystalRewardKey(RewardKey key) {
    return static_cast<int>(key) <= 2;
}
/// A sneaker: values 3 to 11.
constexpr bool IsSneakerRewardKey(RewardKey key) {
    return static_cast<int>(key) >= 3 && static_cast<int>(key) <= 11;
}
/// A skin: values 12 and above (FAKE included).
constexpr bool IsSkinRewardKey(RewardKey key) {
    return static_cast<int>(key) >= 12;
}

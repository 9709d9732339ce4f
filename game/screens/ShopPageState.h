#pragma once
// The shop's three pages, in the order of the snapping view (its page index).
#include "game/config/EngineTypes.h"

enum class ShopPageState {
    REGULAR = 0,
    EPIC = 1,
    LEGENDARY = 2,
};

template <>
struct eng::EnumNames<ShopPageState> {
    static constexpr const char* names[] = {"REGULAR", "EPIC", "LEGENDARY"};
};

/// The state's name ("EPIC"); a value outside the list prints as its number.
inline std::string ShopPageStateName(ShopPageState state) {
    const int v = static_cast<int>(state);
    if (v >= 0 && v < 3) return eng::EnumNames<ShopPageState>::names[v];
    return std::to_string(v);
}

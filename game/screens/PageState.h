#pragma once
#include <cstdint>

#include "game/config/EngineTypes.h"

/// Whether a page is drawn.
enum class PageState : std::int32_t { Open = 0, Close = 1 };

template <>
struct eng::EnumNames<PageState> {
    static constexpr const char* names[] = {"Open", "Close"};
};

#pragma once
// BitCast<To>(value): the bits of value read as a To of the same size (std::bit_cast,
// which the web build's standard library lacks).
#include <type_traits>

namespace eng {

template <class To, class From>
constexpr To BitCast(const From& value) noexcept {
    static_assert(sizeof(To) == sizeof(From), "BitCast needs types of one size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, value);
}

}  // namespace eng

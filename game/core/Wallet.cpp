/*
 * Moves crystals in and out of the balance kept by PlayerData, while _held counts those paid but
 * not yet shown. PayShownLater raises both by the same amount, and Reveal then lowers _held alone,
 * so the shown number climbs while the balance stays.
 */
#include "game/core/Wallet.h"

#include <algorithm>
#include <limits>

#include "game/core/PlayerData.h"

void Wallet::Init() {
    _held = 0;
}

int Wallet::Balance() {
    return PlayerData::CountСrystals();
}

int Wallet::Shown() {
    return Saturated(std::int64_t{Balance()} - _held);
}

int Wallet::Saturated(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

void Wallet::SetBalance(int value) {
    PlayerData::SetCountСrystals(value);
}

int Wallet::Pay(std::int64_t amount) {
    if (amount <= 0) return 0;
    const int before = Balance();
    // The sum is made in 64 bits and then clamped: from a balance of 2147483640, paying 100 stores
    // 2147483647 and returns 7.
    SetBalance(Saturated(before + amount));
    return Balance() - before;
}

int Wallet::PayShownLater(std::int64_t amount) {
    if (amount <= 0) return 0;
    const int before = Balance();
    const int target = Saturated(before + amount);
    // Held before the balance moves, so nothing sees the new balance as shown.
    _held += target - before;
    SetBalance(target);
    return target - before;
}

void Wallet::Reveal(int amount) {
    // Asking for 5 with 3 held releases 3, so _held does not drop below zero.
    const int n = std::clamp(amount, 0, _held);
    if (n == 0) return;
    _held -= n;
    Revealed.Raise(Shown());
}

void Wallet::RevealAll() {
    Reveal(_held);
}

bool Wallet::Spend(int price) {
    if (price < 0 || Balance() < price) return false;
    SetBalance(Balance() - price);
    return true;
}

void Wallet::Reset() {
    _held = 0;
    Revealed.Clear();
}

/*
 * Counts the gems gathered in the current level and pays them, times a factor, into the player's
 * balance.
 */
#include "game/walkers/CrystalPickaper.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"

void CrystalPickaper::Init() {
    // Removing first leaves a single subscription however often Init runs.
    LevelGenerator::LevelChanged.Remove(&CrystalPickaper::LevelChanged);
    LevelGenerator::LevelChanged.Add(&CrystalPickaper::LevelChanged);
}

void CrystalPickaper::SetCountGemsPickaped(int value) {
    // Stored before the event, so a listener that reads the count gets the new value.
    _countGemsPickaped = value;
    CountGemPickupedChanged.Raise(value);
}

void CrystalPickaper::LevelChanged(Level* level) {
    (void)level;
    SetCountGemsPickaped(0);
}

void CrystalPickaper::PickupGems(int factor) {
    // A balance near the limit stays at it rather than wrapping round.
    const std::int64_t balance = std::int64_t{PlayerData::CountСrystals()} +
                                 std::int64_t{factor} * std::int64_t{_countGemsPickaped};
    PlayerData::SetCountСrystals(static_cast<int>(std::clamp<std::int64_t>(
        balance, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    // Zeroing after the payout means a second call adds nothing: 20 gems at factor 3 pay 60 once.
    SetCountGemsPickaped(0);
}

void CrystalPickaper::Reset() {
    _countGemsPickaped = 0;
    CountGemPickupedChanged.Clear();
}

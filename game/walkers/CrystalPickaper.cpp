/*
 * Counts crystals picked up in a level and turns them into a wallet payment, with every change
 * announced through one event.
 */
#include "game/walkers/CrystalPickaper.h"

#include <cstdint>

#include "game/core/LevelGenerator.h"
#include "game/core/Wallet.h"

void CrystalPickaper::Init() {
    // Removing first keeps a repeated Init from subscribing twice.
    LevelGenerator::LevelChanged.Remove(&CrystalPickaper::LevelChanged);
    LevelGenerator::LevelChanged.Add(&CrystalPickaper::LevelChanged);
}

void CrystalPickaper::SetCountGemsPickaped(int value) {
    _countGemsPickaped = value;
    CountGemPickupedChanged.Raise(value);
}

void CrystalPickaper::LevelChanged(Level* level) {
    (void)level;
    SetCountGemsPickaped(0);
}

void CrystalPickaper::PickupGems(int factor) {
    // Widened before multiplying: 3 times 1,000,000,000 would overflow a 32-bit int.
    Wallet::Pay(std::int64_t{factor} * std::int64_t{_countGemsPickaped});
    SetCountGemsPickaped(0);
}

void CrystalPickaper::Reset() {
    _countGemsPickaped = 0;
    CountGemPickupedChanged.Clear();
}

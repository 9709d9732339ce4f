#pragma once
// The determinism check of a race: a hash of where the walkers (each walker and its
// two sneakers) and the current level's platforms are, bit for bit. Two runs of the
// same binary from the same start with the same input give the same hashes frame for
// frame; the recorder stores one every RaceRecord::kHashEvery frames.
#include <cstdint>

namespace RaceHash {

/// The hash of the world positions of every walker, its sneakers and every platform of
/// the current level, in lane order.
std::uint64_t Positions();

/// Folds one sample (the hash at a frame) into a running hash of a whole run.
std::uint64_t Fold(std::uint64_t chain, std::int64_t frame, std::uint64_t sample);

/// The starting value of a fold.
constexpr std::uint64_t kStart = 0xcbf29ce484222325ull;

}  // namespace RaceHash

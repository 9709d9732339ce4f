#pragma once
// A long level for benchmarks, written into a temporary copy of assets/ (never into the
// shipped level list): the shape of the shipped Easy levels, `platforms` per lane on
// three lanes, straight, with checkpoints every 15 platforms and edibles on most.
#include <filesystem>
#include <string>

namespace bench {

/// Copies configs, templates and materials of the source assets to a fresh temporary
/// folder, writes the level `name` there with `platforms` per lane and makes it the
/// only level of the list. Returns the folder (remove it when done).
std::filesystem::path LongLevelAssets(const std::string& name, int platforms);

}  // namespace bench

#pragma once
// Shared set-up of the fuzz targets: quiet logs, the shipped assets, a scratch folder.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/data/Assets.h"

namespace fuzz {

/// Console output off (error lines are expected by the thousand), once per process.
inline void Quiet() {
    static const bool done = [] {
        eng::Log::SetConsole(false);
        return true;
    }();
    (void)done;
}

/// Where scratch folders go: memory when the machine has it (the store syncs every save).
inline std::filesystem::path ScratchBase() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

/// A scratch folder of this process, made once; removed at exit.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        auto d = ScratchBase() / ("hoplane-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(
                ScratchBase() / ("hoplane-fuzz-" + std::to_string(::getpid())), ec);
        });
        return d;
    }();
    return dir;
}

/// The source tree's assets folder.
inline std::string ShippedAssets() {
    return HOPLANE_SOURCE_DIR "/assets";
}

}  // namespace fuzz

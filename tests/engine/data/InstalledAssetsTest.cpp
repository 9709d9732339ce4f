// An installed game finds its assets beside the bin folder it runs from.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/data/Assets.h"

namespace fs = std::filesystem;

TEST(InstalledAssets, AreShareHoplaneBesideTheBinFolderWhenItHoldsConfigs) {
    const fs::path prefix =
        fs::temp_directory_path() / ("hoplane-installed-" + std::to_string(::getpid()));
    fs::create_directories(prefix / "bin");
    const std::string exe = (prefix / "bin" / "hoplane").string();
    EXPECT_EQ(eng::Assets::InstalledRoot(exe), "") << "no share folder";
    fs::create_directories(prefix / "share" / "hoplane");
    EXPECT_EQ(eng::Assets::InstalledRoot(exe), "") << "a share/hoplane without configs";
    fs::create_directories(prefix / "share" / "hoplane" / "configs");
    EXPECT_EQ(eng::Assets::InstalledRoot(exe), (prefix / "share" / "hoplane").string());
    // A build tree's executable (build/release/hoplane) has none beside it.
    EXPECT_EQ(eng::Assets::InstalledRoot(HOPLANE_BINARY_DIR "/hoplane"), "");
    fs::remove_all(prefix);
}

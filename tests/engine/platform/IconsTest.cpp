// The window's and the installs' icons: every size desktops ask for is there, square,
// with see-through corners (the icon is a rounded square).
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Texture.h"

namespace {

TEST(Icons, EverySizeIsThereSquareWithClearCorners) {
    for (const int n : {48, 64, 128, 256, 512}) {
        const std::string path =
            std::string(HOPLANE_SOURCE_DIR) + "/assets/icons/hoplane-" + std::to_string(n) + ".png";
        const auto icon = eng::Texture::LoadPng(path);
        ASSERT_NE(icon, nullptr) << path;
        EXPECT_EQ(icon->Width, n) << path;
        EXPECT_EQ(icon->Height, n) << path;
        EXPECT_EQ(icon->Pixels[3], 0) << path << ": the top-left corner is see-through";
        const std::size_t middle = (static_cast<std::size_t>(n / 2) * n + n / 2) * 4;
        EXPECT_EQ(icon->Pixels[middle + 3], 255) << path << ": the middle is opaque";
    }
}

}  // namespace

// Pixel facts of the look-check frame. scripts/look-check.sh renders it under Xvfb and
// runs this with HOPLANE_LOOK_PNG set; without it the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/Texture.h"

namespace {

struct Rgb {
    int r, g, b;
};

class LookCheckPng : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("HOPLANE_LOOK_PNG");
        if (!path || !*path)
            GTEST_SKIP() << "HOPLANE_LOOK_PNG not set (scripts/look-check.sh sets it)";
        tex = eng::Texture::LoadPng(path);
        ASSERT_NE(tex, nullptr) << "cannot read " << path;
        w = tex->Width;
        h = tex->Height;
    }
    Rgb At(int x, int y) const {
        const unsigned char* p = tex->Pixels.data() + (static_cast<std::size_t>(y) * w + x) * 4;
        return {p[0], p[1], p[2]};
    }
    static void ExpectNear(Rgb got, Rgb want, int tolerance, const char* what) {
        EXPECT_NEAR(got.r, want.r, tolerance) << what;
        EXPECT_NEAR(got.g, want.g, tolerance) << what;
        EXPECT_NEAR(got.b, want.b, tolerance) << what;
    }
    std::shared_ptr<eng::Texture> tex;
    int w = 0, h = 0;
};

TEST_F(LookCheckPng, SkyPanelAndButtonLabelAreDrawn) {
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    // The sky: "_ColorTop" (0.36, 0.62, 0.96) at the top, "_ColorBot" (0.99, 0.80, 0.62) at the
    // bottom.
    ExpectNear(At(10, 2), {92, 158, 245}, 6, "sky top");
    ExpectNear(At(530, 957), {252, 204, 158}, 6, "sky bottom");
    // The panel (0.98, 0.97, 0.95) at 94 % over the sky, between its label and its bar.
    ExpectNear(At(270, 215), {245, 243, 242}, 10, "panel centre");
    // The button is mostly green (the shine sweeps over part of it), and its label
    // puts white pixels inside it.
    int white = 0, green = 0, all = 0;
    for (int y = 780; y < 855; ++y)
        for (int x = 120; x < 420; ++x) {
            const Rgb c = At(x, y);
            ++all;
            if (c.r > 235 && c.g > 235 && c.b > 235) ++white;
            if (std::abs(c.r - 64) < 12 && std::abs(c.g - 199) < 12 && std::abs(c.b - 107) < 12)
                ++green;
        }
    EXPECT_GT(green, all / 2) << "the button is not drawn";
    EXPECT_GT(white, 800) << "the button's label is missing";
    // The platforms are lit: somewhere in the lower half is the platform orange.
    int orange = 0;
    for (int y = 480; y < 760; y += 4)
        for (int x = 0; x < 540; x += 4) {
            const Rgb c = At(x, y);
            if (c.r > 200 && c.g > 100 && c.g < 170 && c.b < 120) ++orange;
        }
    EXPECT_GT(orange, 200) << "no platforms drawn";
}

}  // namespace

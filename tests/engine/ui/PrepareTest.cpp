// Fonts and the procedural sprites drawn ahead on a worker come out as drawn in place, and
// their errors still reach the log once, from the thread that asks for them.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"

using namespace eng;

namespace {

TEST(PrepareTest, AFontBakedAheadIsTheFontBakedInPlace) {
    Font::ClearCache();
    const auto inPlace = Font::Get("DejaVuSans");
    ASSERT_NE(inPlace, nullptr);
    Font::ClearCache();
    Font::Prepare("DejaVuSans");
    LogCapture log;
    const auto ahead = Font::Get("DejaVuSans");
    ASSERT_NE(ahead, nullptr);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(Font::Get("DejaVuSans"), ahead);  // cached like any font
    EXPECT_EQ(ahead->AtlasTexture()->Pixels, inPlace->AtlasTexture()->Pixels);
    for (std::uint32_t cp : {0x41u, 0x67u, 0x416u, 0x20ACu, 0x2FFFu}) {
        EXPECT_EQ(ahead->HasGlyph(cp), inPlace->HasGlyph(cp)) << cp;
        EXPECT_EQ(ahead->GetGlyph(cp).advance, inPlace->GetGlyph(cp).advance) << cp;
        EXPECT_EQ(ahead->GetGlyph(cp).u0, inPlace->GetGlyph(cp).u0) << cp;
    }
    Font::ClearCache();
}

TEST(PrepareTest, AMissingFontPreparedIsReportedOnceWhenAskedFor) {
    Font::ClearCache();
    LogCapture log;
    Font::Prepare("NoSuchFace");
    EXPECT_TRUE(log.Errors().empty());  // the worker writes nothing
    EXPECT_EQ(Font::Get("NoSuchFace"), nullptr);
    EXPECT_EQ(Font::Get("NoSuchFace"), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Font not found: NoSuchFace"), std::string::npos);
    // Forgetting the fonts while a job runs waits for it; nothing is left half made.
    Font::Prepare("DejaVuSans");
    Font::ClearCache();
    EXPECT_NE(Font::Get("DejaVuSans"), nullptr);
    Font::ClearCache();
}

TEST(PrepareTest, SpritesDrawnAheadAreTheSpritesDrawnInPlace) {
    Sprites::ClearCache();
    const std::vector<std::uint8_t> inPlace = Sprites::Atlas()->Pixels;
    const auto ring = Sprites::Get("Ring");
    ASSERT_NE(ring, nullptr);
    Sprites::ClearCache();
    Sprites::Prepare();
    const auto aheadRing = Sprites::Get("Ring");
    ASSERT_NE(aheadRing, nullptr);
    EXPECT_EQ(Sprites::Atlas()->Pixels, inPlace);
    EXPECT_EQ(aheadRing->Tex, Sprites::Atlas());
    EXPECT_EQ(aheadRing->U0, ring->U0);
    EXPECT_EQ(aheadRing->V1, ring->V1);
    EXPECT_EQ(aheadRing->BorderLeft, ring->BorderLeft);
    Sprites::Prepare();  // the atlas stands: nothing to do
    Sprites::ClearCache();
    Sprites::Prepare();
    Sprites::ClearCache();  // a job still running is waited for
    EXPECT_NE(Sprites::Get("Pill"), nullptr);
    Sprites::ClearCache();
}

}  // namespace

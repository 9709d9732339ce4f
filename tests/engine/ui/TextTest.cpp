// A label's own outline (the copies drawn from its one text, colour and alpha) and
// best-fit text that shrinks to its rect instead of running out of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestUtil.h"

using namespace eng;
using namespace uitest;

namespace {

class TextTest : public RenderTestWorld {
protected:
    void SetUp() override {
        RenderTestWorld::SetUp();
        Screen::SetSize(1080, 1920);  // one pixel a canvas unit
        _canvas = MakeCanvas();
    }
    Text* MakeText(const char* name, Vector2 size, std::string value, float fontSize = 60) {
        auto* rt = MakeRect(name, _canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                            {0, 0}, size);
        auto* t = rt->GetGameObject()->AddComponent<Text>();
        t->FontName = "DejaVuSans-Bold";
        t->FontSize = fontSize;
        t->Value = std::move(value);
        return t;
    }
    /// The vertices the UI draws this frame.
    static std::vector<ColorVertex> Drawn() {
        NullBackend backend;
        UiSystem::Draw(backend);
        return UiSystem::Mesh().Vertices();
    }
    /// Glyph quads of the vertices drawn in one colour (six vertices a quad).
    static std::vector<std::vector<ColorVertex>> QuadsIn(const std::vector<ColorVertex>& v,
                                                         Color c) {
        const std::uint32_t packed = ColorVertex::Pack(c);
        std::vector<std::vector<ColorVertex>> quads;
        for (std::size_t i = 0; i + 6 <= v.size(); i += 6)
            if (v[i].color == packed) quads.emplace_back(v.begin() + i, v.begin() + i + 6);
        return quads;
    }
    Canvas* _canvas = nullptr;
};

TEST_F(TextTest, TheOutlineIsDrawnFromTheTextItselfBehindItAndFollowsItsTextAndAlpha) {
    Text* t = MakeText("Label", {800, 120}, "LEVEL 1");
    const Color ink{0.12f, 0.14f, 0.25f, 0.8f};
    t->OutlineColor = ink;
    t->OutlineDistance = 4;
    ASSERT_TRUE(t->HasOutline());

    auto check = [&](const std::string& value, float alpha) {
        SCOPED_TRACE(value);
        const std::vector<ColorVertex> v = Drawn();
        const auto front = QuadsIn(v, {1, 1, 1, alpha});
        const auto outline = QuadsIn(v, {ink.r, ink.g, ink.b, ink.a * alpha});
        const std::size_t glyphs = static_cast<std::size_t>(
            std::count_if(value.begin(), value.end(), [](char c) { return c != ' '; }));
        ASSERT_EQ(front.size(), glyphs);
        ASSERT_EQ(outline.size(), Text::kOutlineCopies * glyphs) << "every copy has every glyph";
        // The copies come first, each the front glyphs moved by its offset (pixels, y down).
        EXPECT_EQ(v.back().color, ColorVertex::Pack({1, 1, 1, alpha}));
        const float steps[Text::kOutlineCopies][2] = {{-4, 0}, {4, 0}, {0, -4}, {0, 4}, {0, 8}};
        for (int copy = 0; copy < Text::kOutlineCopies; ++copy)
            for (std::size_t g = 0; g < glyphs; ++g)
                for (int k = 0; k < 6; ++k) {
                    const ColorVertex& o = outline[copy * glyphs + g][k];
                    EXPECT_NEAR(o.position.x - front[g][k].position.x, steps[copy][0], 1e-3f);
                    EXPECT_NEAR(o.position.y - front[g][k].position.y, steps[copy][1], 1e-3f);
                }
    };
    check("LEVEL 1", 1);
    t->SetText("LEVEL 10");  // the level label past nine: the outline says it too
    check("LEVEL 10", 1);
    t->Color = Color{1, 1, 1, 0.5f};  // a fade of the text is the outline's fade
    check("LEVEL 10", 0.5f);
    t->OutlineColor.a = 0;
    EXPECT_FALSE(t->HasOutline());
    EXPECT_EQ(Drawn().size(), 6u * 7) << "no outline: the front glyphs alone";
}

TEST_F(TextTest, ABestFitTextShrinksToItsRectAndNeverGrows) {
    Text* t = MakeText("Count", {200, 100}, "0");
    t->BestFit = true;
    t->Wrap = true;  // a best-fit text does not wrap
    struct Case {
        const char* value;
        bool shrinks;
    };
    for (Case c :
         {Case{"0", false}, Case{"1234", false}, Case{"1234567", true}, Case{"2147483647", true}}) {
        SCOPED_TRACE(c.value);
        t->SetText(c.value);
        EXPECT_EQ(t->FittedSize(200) < t->FontSize, c.shrinks);
        const std::vector<ColorVertex> v = Drawn();
        ASSERT_FALSE(v.empty());
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const ColorVertex& p : v) {
            x0 = std::min(x0, p.position.x);
            x1 = std::max(x1, p.position.x);
            y0 = std::min(y0, p.position.y);
            y1 = std::max(y1, p.position.y);
        }
        EXPECT_GE(x0, 540 - 100 - 0.5f) << "inside the rect";
        EXPECT_LE(x1, 540 + 100 + 0.5f);
        EXPECT_LT(y1 - y0, 100) << "one line";
    }
    t->BestFit = false;
    t->Wrap = false;
    t->SetText("1234567");
    float x1 = 0;
    for (const ColorVertex& p : Drawn()) x1 = std::max(x1, p.position.x);
    EXPECT_GT(x1, 640) << "without best fit the count runs out of its rect";
}

}  // namespace

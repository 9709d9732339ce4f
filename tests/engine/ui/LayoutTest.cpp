#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ShinyEffect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestUtil.h"

using namespace eng;
using namespace uitest;

namespace {

class LayoutTest : public RenderTestWorld {};

void ExpectCorners(AnchoredRect* rt, Vector2 lowerLeft, Vector2 upperRight) {
    Vector2 c[4];
    rt->GetScreenCorners(c);
    EXPECT_NEAR(c[0].x, lowerLeft.x, 1e-2f);
    EXPECT_NEAR(c[0].y, lowerLeft.y, 1e-2f);
    EXPECT_NEAR(c[2].x, upperRight.x, 1e-2f);
    EXPECT_NEAR(c[2].y, upperRight.y, 1e-2f);
}

TEST_F(LayoutTest, AnchorsAndPivotsAtTwoWindowSizes) {
    // The reference 1080 x 1920 matched by width: 540 x 960 halves everything, and a
    // taller 540 x 1170 window gives the canvas more height (2340 units).
    struct Case {
        int w, h;
        float scale;
    };
    for (Case c : {Case{540, 960, 0.5f}, Case{1080, 1920, 1.0f}, Case{540, 1170, 0.5f}}) {
        // Packs both sizes into one number for the failure message: 540 x 960 shows as 5400960.
        SCOPED_TRACE(c.w * 10000 + c.h);
        Screen::SetSize(c.w, c.h);
        Canvas* canvas = MakeCanvas();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f);
        Transform* root = canvas->GetTransform();
        const float W = static_cast<float>(c.w), H = static_cast<float>(c.h), s = c.scale;
        // Top-left corner, pivot at its own top-left, 40 in and 60 down.
        auto* tl = MakeRect("TL", root, {0, 1}, {0, 1}, {0, 1}, {40, -60}, {200, 100});
        // At 540 x 960 the scale is 0.5, so the 200 x 100 rect spans x 20 to 120 and y 880 to 930.
        // The vertical offset is taken from H because the anchor sits at the top.
        ExpectCorners(tl, {40 * s, H - 60 * s - 100 * s}, {40 * s + 200 * s, H - 60 * s});
        // Bottom-centre, pivot at its bottom centre.
        auto* bc = MakeRect("BC", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 200}, {620, 170});
        // The pivot is halfway along the width, so 620 units split into 310 on either side of the
        // centre, while the height of 170 grows upwards from 200 to 370.
        ExpectCorners(bc, {W / 2 - 310 * s, 200 * s}, {W / 2 + 310 * s, 370 * s});
        // Stretched across with a 50-unit margin each side and a fixed height.
        auto* bar = MakeRect("Bar", root, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-100, 80});
        // With anchors apart, the size is added to the anchored span instead of replacing it: 1080
        // - 100 leaves 980 units, which at scale 0.5 is x 25 to 515.
        ExpectCorners(bar, {50 * s, H / 2 - 40 * s}, {W - 50 * s, H / 2 + 40 * s});
        // A child of the stretched bar, anchored to the bar's right end.
        auto* knob = MakeRect("Knob", bar->GetTransform(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0},
                              {80, 80});
        // The knob's right edge must follow the bar's stretched edge, not the canvas edge: at 540
        // x 960 it spans x 475 to 515.
        ExpectCorners(knob, {W - 50 * s - 80 * s, H / 2 - 40 * s}, {W - 50 * s, H / 2 + 40 * s});
        FrameLoop::ResetWorld();
    }
}

TEST_F(LayoutTest, MatchHeightAndBlendInLogSpace) {
    Screen::SetSize(1080, 960);  // twice as wide as tall, relative to the design size
    Canvas* c = MakeCanvas();
    c->FitHeight = 1;
    EXPECT_NEAR(c->ScaleFactor(), 0.5f, 1e-5f);
    c->FitHeight = 0.5f;
    EXPECT_NEAR(c->ScaleFactor(), std::sqrt(0.5f), 1e-5f);
}

// The pivot is the box's lower-left corner and is anchored to the centre of the screen, so the
// point (540, 960) must stay put under both scaling and turning.
TEST_F(LayoutTest, ScaleAndRotationApplyAboutThePivot) {
    Screen::SetSize(1080, 1920);
    Canvas* canvas = MakeCanvas();
    auto* rt = MakeRect("Box", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0},
                        {100, 50});
    rt->GetTransform()->SetLocalScale({2, 2, 1});
    ExpectCorners(rt, {540, 960}, {740, 1060});  // grows away from the lower-left pivot
    // Scale goes back to 1 so that the numbers below come from the rotation alone.
    rt->GetTransform()->SetLocalScale({1, 1, 1});
    rt->GetTransform()->SetLocalEulerAngles({0, 0, 90});  // counter-clockwise
    Vector2 c[4];
    rt->GetScreenCorners(c);
    // Index 3 is the lower-right corner, 100 units along x from the pivot. A quarter turn carries
    // it to 100 units above the pivot, y 1060.
    EXPECT_NEAR(c[3].x, 540, 1e-2f);  // lower-right corner swings up
    EXPECT_NEAR(c[3].y, 1060, 1e-2f);
    // Hits follow the rotated rect.
    EXPECT_TRUE(rt->ContainsScreenPoint({520, 1000}));
    // The turned box covers x 490 to 540 and y 960 to 1060. This point lies in the box as it was
    // before the turn, so a hit test that ignored rotation would wrongly accept it.
    EXPECT_FALSE(rt->ContainsScreenPoint({600, 970}));
}

TEST_F(LayoutTest, GroupAlphaMultipliesThroughChildren) {
    struct Case {
        const char* name;
        float outer, inner;
        bool innerIgnoresParents;
        float image;
        float expected;
        bool drawn;
    };
    const Case cases[] = {
        {"0.5 x 0.5 x 0.8", 0.5f, 0.5f, false, 0.8f, 0.2f, true},
        {"inner ignores parents", 0.5f, 0.5f, true, 0.8f, 0.4f, true},
        {"outer 0 hides all", 0.0f, 1.0f, false, 1.0f, 0.0f, false},
        {"outer 0 hides even a group ignoring it", 0.0f, 1.0f, true, 1.0f, 0.0f, false},
        {"alpha above 1 is clamped", 1.5f, 1.0f, false, 0.5f, 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas* canvas = MakeCanvas();
        canvas->GetGameObject()->AddComponent<UiGroup>()->Alpha = c.outer;
        auto* mid =
            MakeRect("Mid", canvas->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto* g = mid->GetGameObject()->AddComponent<UiGroup>();
        g->Alpha = c.inner;
        g->IgnoreParentGroups = c.innerIgnoresParents;
        Image* img = MakeBox("Img", mid->GetTransform(), {0, 0}, {100, 100});
        img->Color = Color(1, 1, 1, c.image);
        UiSystem::BuildFrame();
        const auto& items = UiSystem::Items();
        if (c.drawn) {
            ASSERT_EQ(items.size(), 1u);
            EXPECT_NEAR(items[0].element.alpha * img->Color.a, c.expected, 1e-5f);
        } else {
            EXPECT_TRUE(items.empty());
        }
        FrameLoop::ResetWorld();
    }
}

TEST_F(LayoutTest, FillAmountIsClamped) {
    struct Case {
        float in, out;
    };
    // The setter works on an image that belongs to no object, so no canvas is needed here.
    Image img;
    for (Case c : {Case{1.2f, 1.0f}, Case{-0.5f, 0.0f}, Case{0.25f, 0.25f}, Case{INFINITY, 1.0f},
                   Case{-INFINITY, 0.0f}}) {
        img.SetFillAmount(c.in);
        EXPECT_EQ(img.FillAmount(), c.out) << c.in;
    }
    // The loop leaves the amount at 0, so a known non-zero value is set first; otherwise a NaN
    // turned into 0 could not be told from a refused one.
    img.SetFillAmount(0.3f);
    img.SetFillAmount(NAN);  // refused: the last good value stays
    EXPECT_EQ(img.FillAmount(), 0.3f);
}

// The 400-unit bar is centred in a 1080-pixel window at scale 1, so it spans x 340 to 740. A
// quarter fill is 100 wide: origin 0 keeps the left end, 340 to 440, and origin 1 the right end,
// 640 to 740.
TEST_F(LayoutTest, FilledImagesDrawTheirFraction) {
    Screen::SetSize(1080, 1920);
    Canvas* canvas = MakeCanvas();
    Image* img = MakeBox("Bar", canvas->GetTransform(), {0, 0}, {400, 100});
    img->Type = ImageType::Filled;
    img->Method = FillMethod::Horizontal;
    struct Case {
        float fill;
        int origin;
        float left, right;  // expected screen x range
    };
    for (Case c : {Case{0.25f, 0, 340, 440}, Case{0.25f, 1, 640, 740}, Case{1.0f, 0, 340, 740}}) {
        img->SetFillAmount(c.fill);
        img->FillOrigin = c.origin;
        UiMeshBuilder mesh;
        mesh.Begin(1920);
        // Items must be built before one is read; the element taken from it tells Populate where
        // the image lies.
        UiSystem::BuildFrame();
        img->Populate(mesh, UiSystem::Items().at(0).element);
        // The extremes start inverted, so a mesh without vertices leaves lo at 1e9 and fails the
        // checks below instead of passing by accident.
        float lo = 1e9f, hi = -1e9f;
        for (const ColorVertex& v : mesh.Vertices())
            lo = std::min(lo, v.position.x), hi = std::max(hi, v.position.x);
        EXPECT_NEAR(lo, c.left, 1e-2f);
        EXPECT_NEAR(hi, c.right, 1e-2f);
    }
    img->SetFillAmount(0);
    // A new mesh is needed because the one in the loop still holds its vertices. The layout can be
    // reused, as the fill amount does not move the rect.
    UiMeshBuilder mesh;
    mesh.Begin(1920);
    img->Populate(mesh, UiSystem::Items().at(0).element);
    EXPECT_TRUE(mesh.Vertices().empty());
    // A radial fill of a half covers half the area.
    img->Method = FillMethod::Radial360;
    // The mesh is still empty after the zero fill, so it can take the radial triangles without
    // being begun again, and the area summed below is theirs alone.
    img->SetFillAmount(0.5f);
    img->Populate(mesh, UiSystem::Items().at(0).element);
    float area = 0;
    const auto& v = mesh.Vertices();
    // Vertices come as a plain triangle list, three to a triangle. Half the absolute cross product
    // of two edges is a triangle's area, whichever way it winds.
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vector3 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    EXPECT_NEAR(area, 400 * 100 * 0.5f, 1.0f);
}

// Sums the triangle areas of a mesh in square pixels. Overlapping triangles count twice, so an
// overlap shows up as too much area and a gap as too little.
float MeshArea(const UiMeshBuilder& mesh) {
    float area = 0;
    const auto& v = mesh.Vertices();
    // Writing the bound as i + 2 < size keeps an empty mesh from wrapping the unsigned size below
    // zero; it simply gives area 0.
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vector3 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

TEST_F(LayoutTest, RadialFillsCoverTheirShareFromEveryOrigin) {
    // At half fill each radial method covers half the rect, by symmetry, from any
    // origin and either direction; at full fill all of it; at 0 nothing.
    Screen::SetSize(1080, 1920);
    Canvas* canvas = MakeCanvas();
    Image* img = MakeBox("Dial", canvas->GetTransform(), {0, 0}, {300, 200});
    img->Type = ImageType::Filled;
    UiSystem::BuildFrame();
    // The element is copied once and serves all 72 combinations, because method, origin, direction
    // and amount only matter when the image is populated.
    const UiElement e = UiSystem::Items().at(0).element;
    for (FillMethod m : {FillMethod::Radial90, FillMethod::Radial180, FillMethod::Radial360})
        for (int origin = 0; origin < 4; ++origin)
            for (bool cw : {true, false})
                for (float fill : {0.0f, 0.5f, 1.0f}) {
                    SCOPED_TRACE(testing::Message()
                                 << "method " << static_cast<int>(m) << " origin " << origin
                                 << " cw " << cw << " fill " << fill);
                    img->Method = m;
                    img->FillOrigin = origin;
                    img->FillClockwise = cw;
                    img->SetFillAmount(fill);
                    UiMeshBuilder mesh;
                    mesh.Begin(1920);
                    img->Populate(mesh, e);
                    // The rect holds 60000 square pixels, so the three amounts must give 0, 30000
                    // and 60000. Equal angles generally cut unequal areas from a rectangle, so a
                    // fill such as 0.25 could not be checked with this simple product.
                    EXPECT_NEAR(MeshArea(mesh), 300 * 200 * fill, 2.0f);
                }
}

TEST_F(LayoutTest, ShinySweepCrossesTheImageAndRests) {
    Canvas* canvas = MakeCanvas();
    Image* img = MakeBox("Button", canvas->GetTransform(), {0, 0}, {400, 100});
    auto* shine = img->GetGameObject()->AddComponent<ShinyEffect>();
    shine->Duration = 0.5f;
    shine->Interval = 0.5f;
    // The effect plays as soon as it is added; no call is needed to start it.
    EXPECT_TRUE(shine->IsPlaying());
    float last = 0;
    for (int i = 0; i < 29; ++i) {  // just under half a second: still sweeping, always forwards
        Frame();
        // The comparison is strict and starts from 0, so even the first frame has to move the
        // band.
        EXPECT_GT(shine->Location, last);
        last = shine->Location;
        if (i == 14) {  // half way: the band lies across the image, added on top
            UiSystem::BuildFrame();
            UiMeshBuilder mesh;
            mesh.Begin(960);
            shine->Populate(mesh, UiSystem::Items().at(0).element, *img);
            // Guards the call to back() below, which is undefined on an empty list.
            ASSERT_FALSE(mesh.Batches().empty());
            EXPECT_EQ(mesh.Batches().back().blend, BlendMode::Additive);
        }
    }
    for (int i = 0; i < 10; ++i) Frame();  // past the end: rests during the interval
    // Location returns to exactly 0 for the rest, the same value the sweep starts from.
    EXPECT_EQ(shine->Location, 0.0f);
    UiMeshBuilder rest;
    rest.Begin(960);
    shine->Populate(rest, UiSystem::Items().at(0).element, *img);
    // At rest the effect adds no vertices at all, rather than a band parked at the image's edge.
    EXPECT_TRUE(rest.Vertices().empty());
    shine->Stop();
    EXPECT_FALSE(shine->IsPlaying());
}

// The window covers x 440 to 640 and y 860 to 1060. The strip is wider, x 240 to 840, so the point
// at x 800 lies on the strip but outside the mask and must hit nothing.
TEST_F(LayoutTest, RectMaskClipsDrawingAndHitsBelowIt) {
    Screen::SetSize(1080, 1920);
    Canvas* canvas = MakeCanvas();
    Image* window = MakeBox("Window", canvas->GetTransform(), {0, 0}, {200, 200});
    window->GetGameObject()->AddComponent<RectMask>();
    Image* strip = MakeBox("Strip", window->GetTransform(), {0, 0}, {600, 100});
    // Inside the mask the strip is hit; outside it, the strip is not there.
    EXPECT_EQ(UiSystem::Raycast({540, 960}), nullptr);  // not laid out until a frame is built
    UiSystem::BuildFrame();
    EXPECT_EQ(UiSystem::Raycast({560, 960}), strip->GetGameObject());
    EXPECT_EQ(UiSystem::Raycast({800, 960}), nullptr);
    NullBackend backend;
    UiSystem::Draw(backend);
    const auto& batches = UiSystem::Mesh().Batches();
    // A change of clip rect starts a new batch, which is why two plain images do not merge into
    // one here.
    ASSERT_EQ(batches.size(), 2u);  // the mask's own image unclipped, the strip clipped
    EXPECT_FALSE(batches[0].clipped);
    EXPECT_TRUE(batches[1].clipped);
    // The clip is given as left, bottom, width and height, in pixels.
    EXPECT_EQ(batches[1].clip, (ClipRect{440, 860, 200, 200}));
    // Nested masks intersect.
    auto* inner = MakeRect("Inner", window->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f},
                           {0, 0}, {400, 50});
    // The inner mask hangs from the centre by its left edge: x 540 to 940, y 935 to 985. Cut by
    // the window's right edge at 640, that leaves 100 x 50 at (540, 935).
    inner->GetGameObject()->AddComponent<RectMask>();
    MakeBox("Dot", inner->GetTransform(), {0, 0}, {1000, 1000});
    // Draw lays the tree out anew by itself: the inner mask and the dot were added after the last
    // BuildFrame and still appear in its batches.
    UiSystem::Draw(backend);
    EXPECT_EQ(UiSystem::Mesh().Batches().back().clip, (ClipRect{540, 935, 100, 50}));
}

TEST_F(LayoutTest, CanvasDisabledStopsDrawingButScriptsRun) {
    // A component that counts its callbacks, to tell a canvas that only stops drawing from an
    // object that is really switched off.
    struct Counter : Component {
        int updates = 0, disables = 0;
        void Update() override { ++updates; }
        void OnDisable() override { ++disables; }
    };
    Canvas* canvas = MakeCanvas();
    Image* img = MakeBox("Img", canvas->GetTransform(), {0, 0}, {100, 100});
    auto* counter = img->GetGameObject()->AddComponent<Counter>();
    Frame();
    UiSystem::BuildFrame();
    EXPECT_EQ(UiSystem::Items().size(), 1u);

    canvas->SetEnabled(false);  // component off: nothing drawn, scripts keep running
    Frame();
    UiSystem::BuildFrame();
    EXPECT_TRUE(UiSystem::Items().empty());
    // One update for each of the two frames so far; the disabled canvas did not hold back the
    // second.
    EXPECT_EQ(counter->updates, 2);
    EXPECT_EQ(counter->disables, 0);

    // The canvas is enabled again first, so the empty list below can only come from the inactive
    // object.
    canvas->SetEnabled(true);
    canvas->GetGameObject()->SetActive(false);  // object off: children disabled, no updates
    Frame();
    UiSystem::BuildFrame();
    EXPECT_TRUE(UiSystem::Items().empty());
    // Still 2, since the third frame gave the inactive child no update; it got a single OnDisable
    // instead.
    EXPECT_EQ(counter->updates, 2);
    EXPECT_EQ(counter->disables, 1);
}

TEST_F(LayoutTest, CanvasesDrawBySortingOrderAndNestedOverride) {
    // The upper canvas is made first, so creation order alone would draw the two the wrong way
    // round.
    Canvas* top = MakeCanvas("Top", 10);
    Canvas* bottom = MakeCanvas("Bottom", -5);
    Image* a = MakeBox("A", top->GetTransform(), {0, 0}, {10, 10});
    Image* b = MakeBox("B", bottom->GetTransform(), {0, 0}, {10, 10});
    // A nested canvas overriding its order draws above both; one without override
    // draws inline with its parent.
    auto* nestedGo =
        MakeRect("Nested", bottom->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Canvas* nested = nestedGo->GetGameObject()->AddComponent<Canvas>();
    nested->OverrideSorting = true;
    nested->SortingOrder = 20;
    // This box shares its centre point with the other three, so the raycast at the end has to
    // choose by draw order and not by position.
    Image* n = MakeBox("N", nestedGo->GetTransform(), {0, 0}, {10, 10});
    // Added after the nested canvas. In plain tree order N would come between B and B2; with its
    // own sorting order 20 it leaves that run, and B2 follows B directly.
    Image* b2 = MakeBox("B2", bottom->GetTransform(), {0, 0}, {10, 10});
    UiSystem::BuildFrame();
    const auto& items = UiSystem::Items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].graphic, b);
    EXPECT_EQ(items[1].graphic, b2);
    EXPECT_EQ(items[2].graphic, a);
    EXPECT_EQ(items[3].graphic, n);
    // The topmost hit is the nested canvas's image.
    EXPECT_EQ(UiSystem::Raycast(ScreenOf(top, {0, 0})), n->GetGameObject());
}

TEST_F(LayoutTest, TextMeasuresCyrillicAndLatin) {
    auto font = Font::Default();
    ASSERT_NE(font, nullptr);
    for (const char* s : {"Привет", "Ёжик", "СЪЕШЬ", "Hello"}) {
        float sum = 0;
        std::string_view v = s;
        // NextCodepoint moves i past the bytes it reads, so the loop has no step of its own.
        for (std::size_t i = 0; i < v.size();) {
            const std::uint32_t cp = Font::NextCodepoint(v, i);
            // A missing letter has to be caught here: GetGlyph falls back to '?', so the width
            // alone would look plausible.
            EXPECT_TRUE(font->HasGlyph(cp)) << s << " U+" << std::hex << cp;
            sum += font->GetGlyph(cp).advance;
        }
        EXPECT_GT(sum, 0);
        // Advances are stored for the atlas's own size, so a line's width is their sum times size
        // / AtlasSize, with nothing added between letters.
        EXPECT_NEAR(font->LineWidth(s, 100), sum * 100 / font->AtlasSize(), 1e-3f) << s;
    }
    // Width scales with size; two lines are twice as tall as one.
    EXPECT_NEAR(font->LineWidth("Мир", 80), 2 * font->LineWidth("Мир", 40), 1e-3f);
    // The second line of the second text is longer than the first, which shows that the measured
    // width is that of the widest line.
    const Vector2 one = font->Measure("Мир", 50), two = font->Measure("Мир\nМир мир", 50);
    EXPECT_NEAR(two.y, 2 * one.y, 1e-3f);
    EXPECT_GT(two.x, one.x);
    // Broken UTF-8 decodes to replacement characters, drawn as '?', never read past the end.
    const std::string broken = "\xD0\x9F\xFF\xE2\x82";
    // The bytes D0 9F form one letter, U+041F. FF can never start a character and gives one
    // replacement. E2 82 opens a three-byte sequence that the string cuts short, and both bytes
    // together give one more, which leaves i at 5.
    std::size_t i = 0;
    EXPECT_EQ(Font::NextCodepoint(broken, i), 0x41Fu);
    EXPECT_EQ(Font::NextCodepoint(broken, i), 0xFFFDu);
    EXPECT_EQ(Font::NextCodepoint(broken, i), 0xFFFDu);
    EXPECT_EQ(i, broken.size());
    EXPECT_NEAR(font->LineWidth("\xFF", 10), font->LineWidth("?", 10), 1e-4f);
    // Every ASCII codepoint finds its own glyph, or '?' where the atlas has none (controls).
    EXPECT_FALSE(font->HasGlyph('\t'));
    // Asking for the glyph's own codepoint shows which glyph came back, so a wrong table entry
    // cannot pass as a fallback.
    for (std::uint32_t cp = 0; cp < 128; ++cp)
        EXPECT_EQ(font->GetGlyph(cp).codepoint, font->HasGlyph(cp) ? cp : '?') << cp;
    EXPECT_EQ(font->GetGlyph(0x10FFFF).codepoint, static_cast<std::uint32_t>('?'));
}

TEST_F(LayoutTest, TextWrapsAtSpacesToTheRectWidth) {
    Text t;
    t.SetText("Собери все кристаллы");
    t.FontSize = 50;
    // A width of 0 means no limit, so this is the size of the text on one line.
    const Vector2 single = t.PreferredSize(0);
    const Vector2 wrapped = t.PreferredSize(single.x * 0.6f);
    // At 60 percent of the full width the text no longer fits on one line but does fit on two, so
    // the height must double exactly.
    EXPECT_NEAR(wrapped.y, 2 * single.y, 1e-3f);
    EXPECT_LE(wrapped.x, single.x * 0.6f);
    t.Wrap = false;
    // With wrapping off the given width is ignored and the height stays that of one line.
    EXPECT_NEAR(t.PreferredSize(single.x * 0.6f).y, single.y, 1e-3f);
}

// A label keeps its laid-out glyphs between frames: whatever changes (the text, its look,
// its rect, its colour) draws exactly what a label made with those settings draws.
TEST_F(LayoutTest, TextDrawnAgainAfterAChangeMatchesAFreshLabel) {
    Canvas* canvas = MakeCanvas();
    auto make = [&](const char* name) {
        AnchoredRect* rt = MakeRect(name, canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {0.5f, 0.5f}, {0, 0}, {400, 200});
        Text* t = rt->GetGameObject()->AddComponent<Text>();
        t->SetText("LEVEL 3");
        t->FontSize = 60;
        return t;
    };
    auto vertices = [] {
        NullBackend backend;
        UiSystem::Draw(backend);
        return UiSystem::Mesh().Vertices();
    };
    auto same = [](const std::vector<ColorVertex>& a, const std::vector<ColorVertex>& c) {
        if (a.size() != c.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].position.x != c[i].position.x || a[i].position.y != c[i].position.y ||
                a[i].uv.x != c[i].uv.x || a[i].uv.y != c[i].uv.y || a[i].color != c[i].color)
                return false;
        return true;
    };
    Text* label = make("Label");
    const std::vector<ColorVertex> first = vertices();
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(same(vertices(), first));  // drawn again unchanged

    struct Change {
        const char* what;
        void (*apply)(Text&);
    };
    const Change changes[] = {
        {"text", [](Text& t) { t.SetText("LEVEL 10 Собери все кристаллы"); }},
        {"size", [](Text& t) { t.FontSize = 41; }},
        {"alignment", [](Text& t) { t.Alignment = TextAnchor::LowerRight; }},
        {"wrap off", [](Text& t) { t.Wrap = false; }},
        {"spacing", [](Text& t) { t.LineSpacing = 1.5f; }},
        {"colour",
         [](Text& t) {
             t.Color = {1, 0, 0, 0.5f};
         }},
        {"rect",
         [](Text& t) {
             t.GetGameObject()->GetComponent<AnchoredRect>()->SizeDelta = {250, 300};
         }},
    };
    std::vector<ColorVertex> before = first;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply(*label);
        const std::vector<ColorVertex> changed = vertices();
        EXPECT_FALSE(same(changed, before));
        before = changed;
        label->GetGameObject()->SetActive(false);
        Text* fresh = make("Fresh");
        for (const Change& d : changes) {
            d.apply(*fresh);
            if (&d == &c) break;
        }
        EXPECT_TRUE(same(vertices(), changed));
        Scene::DestroyImmediate(fresh->GetGameObject());
        label->GetGameObject()->SetActive(true);
    }
}

}  // namespace

namespace {

TEST_F(LayoutTest, ElementsPinnedToAnEdgeKeepClearOfTheSafeArea) {
    // A tall phone's 780 x 1688 frame (scale 0.722), a notch of 94 pixels at the top and a
    // home bar of 68 at the bottom.
    Screen::SetSize(780, 1688);
    Screen::SetSafeArea(0, 20, 68, 94);
    Canvas* canvas = MakeCanvas();
    const float s = canvas->ScaleFactor();
    const float W = 780, H = 1688;
    Transform* root = canvas->GetTransform();
    auto* counter = MakeRect("Counter", root, {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {300, 100});
    auto* band = MakeRect("Bottom", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 400});
    auto* middle =
        MakeRect("Middle", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    auto* backdrop = MakeRect("Back", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // A full-screen group hands the safe area on: its title pinned to the top is clear too.
    auto* title = MakeRect("Title", backdrop->GetTransform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                           {0, 0}, {400, 100});
    UiSystem::BuildFrame();
    ExpectCorners(counter, {W - 20 - 340 * s, H - 94 - 140 * s},
                  {W - 20 - 40 * s, H - 94 - 40 * s});
    // Stretched across: only its bottom edge is pinned.
    ExpectCorners(band, {0, 68}, {W, 68 + 400 * s});
    ExpectCorners(middle, {W / 2 - 100 * s, H / 2 - 100 * s}, {W / 2 + 100 * s, H / 2 + 100 * s});
    ExpectCorners(backdrop, {0, 0}, {W, H});  // the backdrop itself still covers the notch
    ExpectCorners(title, {W / 2 - 200 * s, H - 94 - 100 * s}, {W / 2 + 200 * s, H - 94});

    // Hostile insets are held to a third of the side; none gives the old layout.
    Screen::SetSafeArea(-5, 100000, 0, 0);
    EXPECT_EQ(Screen::SafeLeft(), 0);
    EXPECT_EQ(Screen::SafeRight(), 260);
    Screen::SetSafeArea(0, 0, 0, 0);
    UiSystem::BuildFrame();
    ExpectCorners(title, {W / 2 - 200 * s, H - 100 * s}, {W / 2 + 200 * s, H});
}

}  // namespace

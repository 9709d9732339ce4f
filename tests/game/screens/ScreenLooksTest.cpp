// What the shipped screens draw, as the player sees it: outlined labels whose outline
// says what the label says, counts that stay on their pills and off their icons, arrows
// on the screen, the level on the waiting screen, and the 3D texts and previews drawn
// over the pages' darkened backdrops, clear of the page's own titles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "game/core/PlayerData.h"
#include "game/progression/BoxRewardController.h"
#include "game/screens/ButtonScript.h"
#include "game/screens/FinishPage.h"
#include "tests/engine/render/RecordingBackend.h"
#include "tests/game/ScreenRaceFixture.h"

using gametest::Frames;
using gametest::Lane;
using gametest::LevelJson;

namespace {

struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(Vector2 p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    bool Inside(const Box& o) const {
        return x0 >= o.x0 - 0.5f && x1 <= o.x1 + 0.5f && y0 >= o.y0 - 0.5f && y1 <= o.y1 + 0.5f;
    }
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

/// WCAG contrast ratio of two opaque colours.
float Contrast(eng::Color a, eng::Color b) {
    auto lum = [](eng::Color c) {
        auto lin = [](float v) {
            return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    };
    const float la = lum(a), lb = lum(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
/// A colour drawn over another (alpha blending), opaque.
eng::Color Over(eng::Color top, eng::Color under) {
    const float a = top.a;
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a),
            top.b * a + under.b * (1 - a), 1};
}
const eng::Color kWhite{1, 1, 1, 1};  // the palest the race behind a page can be

class ScreenLooksTest : public gametest::ScreenRaceTest {
protected:
    void SetUp() override {
        ScreenRaceTest::SetUp();
        Catalogue({LevelJson({Lane("Player", 4), Lane("AI", 4)}, true)});
    }
    static eng::Text* TextAt(const std::string& path) {
        GameObject* go = Find(path);
        return go ? go->GetComponent<eng::Text>() : nullptr;
    }
    /// Every text drawn for a label: the texts on the label's node and below it.
    static std::vector<eng::Text*> TextsOf(const std::string& label) {
        std::vector<eng::Text*> texts;
        if (GameObject* go = Find(label)) go->GetComponentsInChildren(texts, true);
        return texts;
    }
    /// A rect's box on the screen, pixels (y up), whether or not its page is open.
    static Box RectOf(const std::string& path) {
        Box b;
        GameObject* go = Find(path);
        EXPECT_NE(go, nullptr) << path;
        if (!go) return b;
        eng::UiSystem::BuildFrame();
        Vector2 c[4];
        go->GetComponent<eng::AnchoredRect>()->GetScreenCorners(c);
        for (const Vector2& p : c) b.Add(p);
        return b;
    }
    /// The box of the glyphs a text draws where it stands (its page open or not), pixels
    /// (y up, as the layout places it).
    static Box GlyphsOf(const std::string& path) {
        Box b;
        eng::Text* t = TextAt(path);
        EXPECT_NE(t, nullptr) << path;
        eng::UiNodeState s;
        if (!t || !eng::UiSystem::StateOf(t->GetGameObject(), s)) return b;
        eng::UiMeshBuilder mesh;
        mesh.Begin(eng::Screen::Height());
        s.element.alpha = 1;
        t->Populate(mesh, s.element);
        for (const eng::ColorVertex& v : mesh.Vertices())
            b.Add({v.position.x, static_cast<float>(eng::Screen::Height()) - v.position.y});
        return b;
    }
    /// Whether a text reading value is drawn this frame.
    static bool DrawsText(const std::string& value) {
        eng::UiSystem::BuildFrame();
        for (const eng::UiDrawItem& it : eng::UiSystem::Items())
            if (auto* t = dynamic_cast<eng::Text*>(it.graphic);
                t && t->GetText() == value && it.element.alpha > 0.5f && t->Color.a > 0.5f)
                return true;
        return false;
    }
    /// The order of one frame's drawing: where a camera's pass and a screen draw in a
    /// colour come (-1 when they do not).
    struct Steps {
        std::vector<RecordingBackend::Step> steps;
        int Camera(const std::string& path) const {
            const Vector3 at = Find(path)->GetTransform()->Position();
            for (std::size_t i = 0; i < steps.size(); ++i)
                if (steps[i].kind == 'C' && (steps[i].position - at).Magnitude() < 1e-3f)
                    return static_cast<int>(i);
            return -1;
        }
        int Screen(eng::Color c) const {
            const std::uint32_t packed = eng::ColorVertex::Pack(c);
            for (std::size_t i = 0; i < steps.size(); ++i)
                if (steps[i].kind == 'S' && steps[i].color == packed) return static_cast<int>(i);
            return -1;
        }
        int LastScreen() const {
            for (std::size_t i = steps.size(); i-- > 0;)
                if (steps[i].kind == 'S') return static_cast<int>(i);
            return -1;
        }
    };
    static Steps DrawFrame() {
        RecordingBackend* b = RecordingBackend::Install();
        eng::Renderer::RenderFrame();
        Steps s{b->steps};
        eng::Renderer::UseNullBackend();
        return s;
    }
    /// The backdrop's colour as drawn.
    static eng::Color Backdrop(const std::string& path) {
        return Find(path)->GetComponent<eng::Image>()->Color;
    }
};

// A label changed in play is one text drawing its own outline: no copy is left saying
// what the template said ("LEVEL 1", "0", "0/30") under the new text.
TEST_F(ScreenLooksTest, OutlinedLabelsChangedInPlayDrawTheirOutlineFromTheNewText) {
    StartScene();
    PlayerData::SetCurrentLevel(10);
    PlayerData::SetCountСrystals(1234567);
    Frames(1);
    struct Case {
        const char* label;
        std::string shown;
    };
    const Case cases[] = {
        {"GamePage/GameInfo/LevelIndicatorDefault", "LEVEL 10"},
        {"GamePage/Logo/Level", "LEVEL 10"},
        {"FinishPage/UIParent/LevelIndicator/Text", "LEVEL 10"},
        {"GamePage/CountCrystals/Group/Count", "1234567"},
        {"FinishPage/UIParent/CountCrystals/Group/Count", "1234567"},
        {"FinishBonusLevelPage/UiParent/CountCrystals/Group/Count", "1234567"},
        {"RevivePage/UiParent/CountCrystals/Group/Count", "1234567"},
        {"ShopPage/Screen/CountCrystals/Group/Count", "1234567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<eng::Text*> texts = TextsOf(c.label);
        ASSERT_EQ(texts.size(), 1u) << "one text, its outline its own";
        EXPECT_EQ(texts[0]->GetText(), c.shown);
        EXPECT_TRUE(texts[0]->HasOutline()) << "white over the scene keeps its outline";
    }
    // The box counter as the finish screen runs it up.
    Prefs::SetInt(BoxRewardController::KeyBoxRewardProgress, 0);
    TapToStart();
    Win();
    ASSERT_GT(
        FramesUntil(400, [] { return FinishPage::Instance()->NextLevelButton()->IsEnabled(); }), 0);
    const std::vector<eng::Text*> counter =
        TextsOf("FinishPage/UIParent/TopGroup/BoxProgress/Group/Bar/Count");
    ASSERT_EQ(counter.size(), 1u);
    EXPECT_EQ(counter[0]->GetText(), "10/30");
    // The 3D texts too: one text each, ringed by its own outline.
    for (const char* name : {"UITexts/Victory", "UITexts/Defeat"}) {
        std::vector<eng::TextMesh*> meshes;
        Find(name)->GetComponentsInChildren(meshes, true);
        ASSERT_EQ(meshes.size(), 1u) << name;
        EXPECT_GT(meshes[0]->OutlineColor.a, 0.0f) << name;
        EXPECT_GT(meshes[0]->OutlineDistance, 0.0f) << name;
    }
    // No screen of the game keeps copies of a label's text to outline it.
    std::vector<eng::Text*> all;
    eng::Scene::Find("Screens")->GetComponentsInChildren(all, true);
    for (eng::Text* t : all)
        EXPECT_EQ(t->GetGameObject()->Name().rfind("Outline", 0), std::string::npos)
            << t->GetGameObject()->Name();
}

// Seven digits stay on the crystal pill and off its gem, on every screen with a count.
TEST_F(ScreenLooksTest, TheCrystalCountStaysOnItsPillAndOffItsGem) {
    StartScene();
    for (int count : {0, 1234567, 2147483647}) {
        PlayerData::SetCountСrystals(count);
        for (const char* pill :
             {"GamePage/CountCrystals", "FinishPage/UIParent/CountCrystals",
              "FinishBonusLevelPage/UiParent/CountCrystals", "RevivePage/UiParent/CountCrystals",
              "ShopPage/Screen/CountCrystals"}) {
            SCOPED_TRACE(std::string(pill) + " " + std::to_string(count));
            const std::string p = pill;
            const Box back = RectOf(p + "/Group/Back");
            const Box gem = RectOf(p + "/Group/Gem");
            const Box digits = GlyphsOf(p + "/Group/Count/Text");
            EXPECT_TRUE(digits.Inside(back))
                << digits.x0 << ".." << digits.x1 << " on " << back.x0 << ".." << back.x1;
            EXPECT_GE(digits.x0 - gem.x1, 4.0f) << "a gap between the gem and the count";
            EXPECT_TRUE(back.Inside(Box{0, 0, static_cast<float>(eng::Screen::Width()),
                                        static_cast<float>(eng::Screen::Height())}));
        }
    }
}

// The collected crystals on the bonus and revive panels: the count starts clear of the
// gem and stays on the panel.
TEST_F(ScreenLooksTest, TheCollectedCountStartsClearOfItsGem) {
    StartScene();
    for (const char* panel : {"FinishBonusLevelPage/UiParent/MiddlePanel/Collected",
                              "RevivePage/UiParent/MiddlePanel/Collected"}) {
        for (const char* value : {"7", "100", "12345", "2147483647"}) {
            SCOPED_TRACE(std::string(panel) + " " + value);
            const std::string p = panel;
            TextAt(p + "/Back/Count/Text")->SetText(value);
            const Box digits = GlyphsOf(p + "/Back/Count/Text");
            EXPECT_GE(digits.x0 - RectOf(p + "/Back/Gem").x1, 8.0f);
            EXPECT_TRUE(digits.Inside(RectOf(p + "/Back")));
        }
    }
}

TEST_F(ScreenLooksTest, TheShopsArrowsAreWhollyOnTheScreen) {
    StartScene();
    const Box screen{0, 0, static_cast<float>(eng::Screen::Width()),
                     static_cast<float>(eng::Screen::Height())};
    for (const char* arrow : {"ShopPage/Screen/Middle/Panel/Back/RightButton",
                              "ShopPage/Screen/Middle/Panel/Back/LeftButton"}) {
        SCOPED_TRACE(arrow);
        EXPECT_TRUE(RectOf(arrow).Inside(screen));
        EXPECT_TRUE(RectOf(std::string(arrow) + "/Visual/Back").Inside(screen));
    }
}

// The waiting screen says which level is next; the race's own label takes over once it runs.
TEST_F(ScreenLooksTest, TheWaitingScreenShowsTheLevelNumber) {
    PlayerData::SetCurrentLevel(3);
    StartScene();
    Frames(30);
    EXPECT_TRUE(DrawsText("LEVEL 3"));
    PlayerData::SetCurrentLevel(4);
    EXPECT_TRUE(DrawsText("LEVEL 4"));
    TapToStart();
    Frames(30);
    EXPECT_TRUE(DrawsText("LEVEL 4")) << "the race's label";
    EXPECT_FALSE(Find("GamePage/Logo")->ActiveSelf());
    // The subtitle and the level read on their dark pills over the palest sky.
    struct OnPill {
        const char* text;
        const char* pill;
    };
    for (OnPill c : {OnPill{"GamePage/Logo/Subtitle/Text", "GamePage/Logo/SubtitleBack"},
                     OnPill{"GamePage/Logo/Level/Text", "GamePage/Logo/LevelBack"}}) {
        SCOPED_TRACE(c.text);
        GameObject* pill = Find(c.pill);
        ASSERT_NE(pill, nullptr) << "a dark pill under the text";
        EXPECT_GE(
            Contrast(TextAt(c.text)->Color, Over(pill->GetComponent<eng::Image>()->Color, kWhite)),
            4.5f);
        EXPECT_TRUE(GlyphsOf(c.text).Inside(RectOf(c.pill)));
    }
}

// The price on the shop's yellow draw button reads on the yellow.
TEST_F(ScreenLooksTest, TheDrawPriceReadsOnItsButton) {
    StartScene();
    for (const char* panel : {"Regular", "Epic", "Legendary"}) {
        SCOPED_TRACE(panel);
        const std::string b =
            std::string("ShopPage/Screen/Middle/Panel/Back/Down/") + panel + "/UnlockButton/Visual";
        const eng::Color back = Find(b + "/Back")->GetComponent<eng::Image>()->Color;
        EXPECT_GE(Contrast(TextAt(b + "/Cost/Amount/Text")->Color, back), 4.5f);
    }
}

// The finish and reward pages darken the race behind them; the 3D "VICTORY!" and the
// previews draw over that darkening, in their own colours, and under nothing else of the
// page that could hide them.
TEST_F(ScreenLooksTest, VictoryAndThePreviewsDrawOverThePagesDarkenedBackdrops) {
    Prefs::SetInt(BoxRewardController::KeyBoxRewardProgress, 10);  // the box is ready
    StartScene();
    TapToStart();
    Win();
    ASSERT_EQ(OpenPage(), "FinishPage");
    ASSERT_GT(
        FramesUntil(600, [] { return FinishPage::Instance()->ClaimRewardButton()->IsEnabled(); }),
        0);
    const eng::Color dark = Backdrop("FinishPage/Back");
    ASSERT_GT(dark.a, 0.2f) << "the backdrop darkens the race";
    Steps s = DrawFrame();
    ASSERT_GE(s.Screen(dark), 0);
    EXPECT_GT(s.Camera("UITexts/TextCamera"), s.Screen(dark)) << "VICTORY! over the backdrop";
    EXPECT_GT(s.Camera("BootsAndBoxPreview/PreviewCamera"), s.Screen(dark)) << "the 3D box too";

    Frames(1);
    const eng::Vector2 claim =
        CentreOf(FinishPage::Instance()->ClaimRewardButton()->GetGameObject());
    Finger(true, claim);
    Finger(false, claim);
    ASSERT_GT(FramesUntil(60, [] { return OpenPage() == "RewardPage"; }), 0);
    Frames(40);  // the backdrop has gone from white to its dark end colour
    const eng::Color rewardBack = Backdrop("RewardPage/Back");
    s = DrawFrame();
    ASSERT_GE(s.Screen(rewardBack), 0);
    EXPECT_GT(s.Camera("BootsAndBoxPreview/PreviewCamera"), s.Screen(rewardBack))
        << "the won sneakers are not greyed by the backdrop";
}

// The defeat page darkens the race on a canvas of its own under the 3D "DEFEAT", and its
// own titles and button draw over both.
TEST_F(ScreenLooksTest, DefeatDrawsOverTheDefeatBackdropAndUnderThePage) {
    StartScene();
    TapToStart();
    FinishController::OnFinishEnter(Ai()->_leftSneaker.Get());
    FinishController::OnFinishEnter(Ai()->_rightSneaker.Get());
    ASSERT_EQ(OpenPage(), "LoosePage");
    Frames(100);
    const eng::Color dark = Backdrop("LoosePage/Back");
    ASSERT_GT(dark.a, 0.5f);
    const Steps s = DrawFrame();
    const int camera = s.Camera("UITexts/TextCamera");
    ASSERT_GE(s.Screen(dark), 0);
    EXPECT_GT(camera, s.Screen(dark));
    EXPECT_GT(s.LastScreen(), camera) << "the page's title and button over the 3D text";
    // The red titles read on the dimmed race, however pale the race behind it.
    const eng::Color behind = Over(dark, kWhite);
    EXPECT_GE(Contrast(Find("UITexts/Defeat")->GetComponent<eng::TextMesh>()->Color, behind), 4.5f);
    EXPECT_GE(Contrast(TextAt("LoosePage/UiParent/Middle/DefeatText/Title/Text")->Color, behind),
              4.5f);
}

// On the bonus finish the race's "VICTORY!" stands between the page's title and its
// panel, over the darkening and clear of every text of the page.
TEST_F(ScreenLooksTest, TheBonusFinishsTitlesStandClearOfVictory) {
    const std::string lane = LevelJson({Lane("Player", 4)}, true);
    Catalogue({lane}, {lane, lane}, 1);
    StartScene();
    TapToStart();
    if (!LevelGenerator::IsBonusLevelSpawned) {
        Win();
        GameController::NextLevelButtonCLick();
        TapToStart();
    }
    ASSERT_TRUE(LevelGenerator::IsBonusLevelSpawned);
    Win();
    ASSERT_EQ(OpenPage(), "FinishBonusLevelPage");
    Frames(60);
    // The text's block on the screen, from its corners seen by its camera.
    GameObject* victory = Find("UITexts/Victory");
    ASSERT_TRUE(victory->ActiveInHierarchy());
    auto* mesh = victory->GetComponent<eng::TextMesh>();
    auto* camera = Find("UITexts/TextCamera")->GetComponent<eng::Camera>();
    const Vector2 size = mesh->Size();
    Box text;
    for (float sx : {-0.5f, 0.5f})
        for (float sy : {-0.5f, 0.5f}) {
            const Vector3 w =
                victory->GetTransform()->TransformPoint(Vector3{sx * size.x, sy * size.y, 0});
            const Vector3 p = camera->WorldToScreenPoint(w);
            text.Add({p.x, p.y});
        }
    ASSERT_GT(text.x1 - text.x0, 50.0f);
    for (const char* label : {"FinishBonusLevelPage/UiParent/TopPanel/Title/Text",
                              "FinishBonusLevelPage/UiParent/TopPanel/Subtitle/Text",
                              "FinishBonusLevelPage/UiParent/MiddlePanel/Collected/Back"}) {
        SCOPED_TRACE(label);
        const Box b =
            std::string(label).find("/Text") != std::string::npos ? GlyphsOf(label) : RectOf(label);
        EXPECT_FALSE(b.Overlaps(text))
            << b.y0 << ".." << b.y1 << " against " << text.y0 << ".." << text.y1;
    }
    const Steps s = DrawFrame();
    EXPECT_GT(s.Camera("UITexts/TextCamera"), s.Screen(Backdrop("FinishBonusLevelPage/Back")));
}

}  // namespace

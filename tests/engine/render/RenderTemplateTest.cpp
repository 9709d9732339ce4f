/*
 * Loads object trees from JSON templates and checks that the values reach the live components,
 * that bad names are logged while the rest still loads, and that world text is measured by its
 * line height. A template test parses the JSON, instantiates it, then walks from the root by child
 * name or path to the component it wants. The log capture is opened before parsing, so the final
 * error check covers both parsing and instantiation. The last test builds its object in code.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/Template.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderTestWorld.h"

using namespace eng;

namespace {

// Adds nothing of its own; it gives these tests a suite name while the base fixture still resets
// the engine's global state before and after each one.
class RenderTemplateTest : public RenderTestWorld {};

TEST_F(RenderTemplateTest, DesignerFieldsOfRenderAndUiComponentsComeFromTemplates) {
    LogCapture log;
    auto t = Templates::Parse(R"({
      "name": "Root",
      "components": [ { "type": "Camera", "fieldOfView": 40, "clearFlags": "SolidColor", "backgroundColor": [1,0,0,1] } ],
      "children": [
        { "name": "Platform", "components": [ { "type": "MeshRenderer", "mesh": "RoundedBox", "size": [2,0.5,3],
                                                "radius": 0.2, "material": "Platform" } ] },
        { "name": "Fx", "components": [ { "type": "ParticleSystem", "shape": "Cone", "looping": true,
                                          "bursts": [ { "time": 0, "count": 7 } ], "playOnAwake": false } ] },
        { "name": "Rope", "components": [ { "type": "LineRenderer", "positions": [[0,0,0],[1,2,3]], "startWidth": 0.3 } ] },
        { "name": "Canvas", "components": [ { "type": "Canvas", "sortingOrder": 3 }, { "type": "UiGroup", "alpha": 0.5 } ],
          "children": [
            { "name": "Bar", "components": [
                { "type": "AnchoredRect", "anchorMin": [0,1], "anchorMax": [1,1], "sizeDelta": [-40, 64] },
                { "type": "Image", "sprite": "Pill", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 1.7,
                  "color": [0,1,0,1] } ] },
            { "name": "Label", "components": [ { "type": "Text", "text": "Уровень 5", "fontSize": 60, "alignment": "UpperRight" } ] }
          ] }
      ] })",
                              "render-test.json");
    ASSERT_NE(t, nullptr);
    GameObject* root = Templates::Instantiate(t);
    ASSERT_NE(root, nullptr);
    // Puts the first logged error into the failure message; the inner test keeps index 0 from
    // being read on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << (log.Errors().empty() ? "" : log.Errors()[0]);

    auto* cam = root->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->FieldOfView, 40.0f);
    EXPECT_EQ(cam->ClearFlags, CameraClear::SolidColor);
    // The JSON array is read as red, green, blue, alpha, so [1,0,0,1] is opaque red.
    EXPECT_EQ(cam->BackgroundColor, Color::Red());

    auto* mr =
        root->GetTransform()->Find("Platform")->GetGameObject()->GetComponent<MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    // Compares the material itself, not its look: asking for the name again must give the one the
    // renderer already holds.
    EXPECT_EQ(mr->SharedMaterial(), Materials::Get("Platform"));
    // The mesh's size shows that the "size" array was used. The radius of 0.2 is under half the
    // smallest side (0.5 / 2 = 0.25), so rounding the corners leaves the extent along z at 3.
    const Vector3 size = mr->GetMesh()->BoundsMax() - mr->GetMesh()->BoundsMin();
    EXPECT_NEAR(size.z, 3.0f, 1e-3f);

    auto* ps = root->GetTransform()->Find("Fx")->GetGameObject()->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->Shape, ParticleShape::Cone);
    // Stops the test here on a wrong count, since the next check indexes the first burst.
    ASSERT_EQ(ps->Bursts.size(), 1u);
    EXPECT_EQ(ps->Bursts[0].Count, 7);
    // The system is set to loop and has a burst at time 0, so only "playOnAwake": false keeps it
    // idle after instantiation.
    EXPECT_FALSE(ps->IsPlaying());

    auto* line = root->GetTransform()->Find("Rope")->GetGameObject()->GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->PositionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vector3(1, 2, 3));

    GameObject* bar = root->GetTransform()->Find("Canvas/Bar")->GetGameObject();
    auto* img = bar->GetComponent<Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->Type, ImageType::Filled);
    EXPECT_EQ(img->Method, FillMethod::Radial360);
    EXPECT_EQ(img->FillAmount(), 1.0f);  // clamped
    ASSERT_NE(img->GetSprite(), nullptr);
    EXPECT_EQ(img->GetSprite()->Name, "Pill");
    // The negative width must come through as written; unlike the fill amount, it is not clamped.
    EXPECT_EQ(bar->GetComponent<AnchoredRect>()->SizeDelta, Vector2(-40, 64));
    auto* text = root->GetTransform()->Find("Canvas/Label")->GetGameObject()->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    // Text outside ASCII has to pass through the JSON parser unchanged.
    EXPECT_EQ(text->GetText(), "Уровень 5");
    EXPECT_EQ(text->Alignment, TextAnchor::UpperRight);
    EXPECT_EQ(
        root->GetTransform()->Find("Canvas")->GetGameObject()->GetComponent<Canvas>()->SortingOrder,
        3);
}

// One Image carries two mistakes, a sprite that does not exist and an image type that is not
// accepted. The component must still be created, with a null sprite and its default type.
TEST_F(RenderTemplateTest, UnknownSpritesAndBadEnumNamesAreReportedNotFatal) {
    LogCapture log;
    auto t =
        Templates::Parse(R"({ "name": "C", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "I", "components": [ { "type": "Image", "sprite": "NoSuchSprite", "imageType": "Tiled" } ] } ] })",
                         "bad.json");
    ASSERT_NE(t, nullptr);
    GameObject* root = Templates::Instantiate(t);
    ASSERT_NE(root, nullptr);
    auto* img = root->GetTransform()->Find("I")->GetGameObject()->GetComponent<Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->GetSprite(), nullptr);
    EXPECT_EQ(img->Type, ImageType::Simple);  // default kept
    // One error at least for each of the two bad names; a lower bound, so extra messages do not
    // fail the test.
    EXPECT_GE(log.Errors().size(), 2u);
    UiSystem::BuildFrame();  // an image without a sprite still lays out and draws white
    // The image is the only graphic under the canvas, so a count of 0 would mean it was dropped
    // for lacking a sprite.
    EXPECT_EQ(UiSystem::Items().size(), 1u);
}

}  // namespace

#include "engine/ui/TextMesh.h"

namespace {

// CharacterSize is the height of one line in world units, so at size 2 one line is 2 high and two
// lines are 4.
TEST_F(RenderTemplateTest, WorldTextIsSizedByItsLineHeight) {
    auto* t = GameObject::Create("Victory")->AddComponent<TextMesh>();
    t->SetText("ПОБЕДА");
    t->CharacterSize = 2;
    const Vector2 one = t->Size();
    EXPECT_NEAR(one.y, 2.0f, 1e-4f);
    // A loose bound that avoids exact font widths: six letters must at least be wider than one
    // line is high.
    EXPECT_GT(one.x, 2.0f);
    t->SetText("ПОБЕДА\nWIN");
    EXPECT_NEAR(t->Size().y, 4.0f, 1e-4f);
    // The width is that of the widest line, so adding the shorter "WIN" below leaves it as it was.
    EXPECT_NEAR(t->Size().x, one.x, 1e-4f);
}

}  // namespace

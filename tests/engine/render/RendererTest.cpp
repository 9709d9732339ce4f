/*
 * Checks what the renderer asks of its backend (the order of camera passes, mesh draws, UI draws
 * and 3D text) and the geometry of the built-in meshes. A drawing test installs the recorder,
 * builds a scene, calls RenderFrame and reads the recorded lists. The recorder empties them in
 * BeginFrame, so each reading covers the latest render alone. Tests with canvases or 3D text run
 * one full engine frame before rendering directly. The mesh tests at the end need no backend.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextMesh.h"
#include "tests/engine/render/RecordingBackend.h"
#include "tests/engine/render/RenderTestWorld.h"

using namespace eng;

namespace {

class RendererTest : public RenderTestWorld {
protected:
    // Replaces the null backend set by SetUp. The renderer owns the recorder, so the returned
    // pointer must not be used once another backend is installed, as TearDown does.
    static RecordingBackend* Install() { return RecordingBackend::Install(); }
};

// Sets no mesh and no position: the renderer's default mesh is enough for a draw to be recorded,
// and the tests tell boxes apart by material and layer only.
MeshRenderer* AddBox(const char* material, int layer = 0) {
    GameObject* go = GameObject::Create("Box");
    go->SetLayer(layer);
    auto* r = go->AddComponent<MeshRenderer>();
    r->MaterialName = material;
    return r;
}

// No two neighbours in the creation order share a material, so drawing in that order would give 7
// changes instead of 3.
TEST_F(RendererTest, OpaqueMeshesAreGroupedByMaterial) {
    RecordingBackend* b = Install();
    GameObject::Create("Cam")->AddComponent<Camera>();
    const char* order[] = {"A", "B", "A", "C", "B", "A", "C"};
    for (const char* m : order) AddBox(m);
    Renderer::RenderFrame();
    ASSERT_EQ(b->materials.size(), 7u);
    // Each material's draws are consecutive: 3 changes for 3 materials.
    int changes = 0;
    // The first entry counts as a change, so the result equals the number of runs. The recorder
    // stores one id per instance, so instancing does not alter it.
    for (std::size_t i = 0; i < b->materials.size(); ++i)
        if (i == 0 || b->materials[i] != b->materials[i - 1]) ++changes;
    EXPECT_EQ(changes, 3);
    // Counts the boxes drawn, not the draw calls they were grouped into.
    EXPECT_EQ(Renderer::LastStats().meshes, 7);
}

// The front camera is created first but has the higher depth, so passes in creation order would
// fail.
TEST_F(RendererTest, CamerasDrawInDepthOrderAndSkipCulledLayersAndDisabledRenderers) {
    RecordingBackend* b = Install();
    Camera* front = GameObject::Create("Front")->AddComponent<Camera>();
    Camera* back = GameObject::Create("Back")->AddComponent<Camera>();
    front->Depth = 5;
    back->Depth = -1;
    back->ClearFlags = CameraClear::SolidColor;
    front->ClearFlags = CameraClear::Depth;
    // Bit 8 alone is set, so this camera sees layer 8 and nothing else.
    front->CullingMask = 1 << 8;  // platforms only
    AddBox("M", 0);
    AddBox("M", 8);
    AddBox("M", 8)->SetEnabled(false);
    Renderer::RenderFrame();
    ASSERT_EQ(b->passes.size(), 2u);
    // The clear flags serve as labels: SolidColor marks the camera of depth -1, Depth the one of
    // depth 5.
    EXPECT_EQ(b->passes[0].clear, CameraClear::SolidColor);
    EXPECT_EQ(b->passes[1].clear, CameraClear::Depth);
    EXPECT_EQ(b->materials.size(), 3u);  // 2 for the back camera, 1 for the front one
}

TEST_F(RendererTest, CamerasOverTheUiDrawAfterItInDepthOrder) {
    RecordingBackend* b = Install();
    auto camera = [](float depth, bool overUi, CameraClear clear) {
        Camera* c = GameObject::Create("Cam")->AddComponent<Camera>();
        c->Depth = depth;
        c->OverCanvasesBelow = overUi ? Camera::kOverEveryCanvas : Camera::kUnderCanvases;
        c->ClearFlags = clear;
        return c;
    };
    // Created in the order 5, 0, 1, so only sorting by depth gives the expected passes; the
    // distinct clear flags identify them afterwards.
    camera(5, true, CameraClear::Nothing);
    camera(0, false, CameraClear::SolidColor);
    camera(1, true, CameraClear::Depth);
    // Stands in for the UI, as the scene has no canvas: one triangle sent to the backend is
    // recorded as a single 's'.
    Subscription ui =
        Renderer::DrawScreen.Listen([](RenderBackend& backend, const CanvasRange& range) {
            // The event can come for more than one range of canvases in a frame; answering only
            // the first keeps the UI to one mark.
            if (!range.first) return;
            const ColorVertex quad[3] = {};
            backend.DrawScreen(quad, 3, nullptr, BlendMode::Alpha, nullptr);
        });
    Renderer::RenderFrame();
    EXPECT_EQ(b->sequence, "cscc") << "the scene, the UI, then the two views over it";
    ASSERT_EQ(b->passes.size(), 3u);
    EXPECT_EQ(b->passes[0].clear, CameraClear::SolidColor);
    EXPECT_EQ(b->passes[1].clear, CameraClear::Depth);
    EXPECT_EQ(b->passes[2].clear, CameraClear::Nothing);
}

// A 3D preview over a page's darkened backdrop: a camera with OverCanvasesBelow draws
// after the canvases ordered below it and before the rest; cameras of one value in
// order of depth; the others under every canvas.
TEST_F(RendererTest, ACameraOverCanvasesDrawsBetweenTheCanvasesOfLowerAndHigherOrder) {
    RecordingBackend* b = Install();
    // The x position is the camera's label: the recorder keeps each pass's position, and the
    // string built below prints x after the 'C'.
    auto camera = [](const char* name, float x, float depth, int over) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition({x, 0, 0});
        auto* c = go->AddComponent<Camera>();
        c->Depth = depth;
        c->ClearFlags = CameraClear::Depth;
        c->OverCanvasesBelow = over;
        return c;
    };
    // Race has the highest depth, 9, yet must come first because it lies under the canvases.
    // PreviewLate is created before Preview, so only their depths, 2 and 1, can put them right.
    camera("Race", 1, 9, Camera::kUnderCanvases);
    camera("PreviewLate", 4, 2, 20);
    camera("Preview", 3, 1, 20);
    Camera* page = camera("OverHud", 2, 3, 10);
    // One colour per canvas, so the first vertex of a screen draw tells which canvas that draw
    // starts with.
    const Color colours[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    const int orders[3] = {0, 10, 20};
    for (int i = 0; i < 3; ++i) {
        GameObject* go = GameObject::Create("Canvas");
        go->AddComponent<Canvas>()->SortingOrder = orders[i];
        go->AddComponent<AnchoredRect>();
        GameObject* img = GameObject::Create("Image", go->GetTransform());
        img->AddComponent<AnchoredRect>()->SizeDelta = {100, 100};
        img->AddComponent<Image>()->Color = colours[i];
    }
    Frame();
    // Renders again on each call and spells out the steps: a camera at x = 2 gives "C2 ", a draw
    // starting with the second colour gives "S10 ". A draw of any other colour leaves a bare
    // space, which also breaks the comparison.
    auto steps = [b, &colours, &orders] {
        Renderer::RenderFrame();
        std::string s;
        for (const RecordingBackend::Step& st : b->steps) {
            if (st.kind == 'C') s += "C" + std::to_string(static_cast<int>(st.position.x));
            for (int i = 0; i < 3; ++i)
                if (st.kind == 'S' && st.color == ColorVertex::Pack(colours[i]))
                    s += "S" + std::to_string(orders[i]);
            s += " ";
        }
        return s;
    };
    // OverHud has the value 10, so it follows canvas 0 and precedes canvas 10. The previews have
    // 20: canvas 10 is below that and canvas 20 is not, so they fall between the two, in order of
    // depth.
    EXPECT_EQ(steps(), "C1 S0 C2 S10 C3 C4 S20 ");
    EXPECT_EQ(UiSystem::Mesh().Batches().size(), 3u) << "the frame's mesh holds every pass";
    // Only enabled cameras split the canvases (orders 0 and 10 are then one draw).
    page->SetEnabled(false);
    // S10 is missing because the joined draw is named by its first vertex, which belongs to canvas
    // 0.
    EXPECT_EQ(steps(), "C1 S0 C3 C4 S20 ");
    page->SetEnabled(true);
    page->OverCanvasesBelow = Camera::kUnderCanvases;  // under the UI, by depth
    // Both cameras are now under the UI, and depth 3 comes before depth 9, hence C2 ahead of C1.
    EXPECT_EQ(steps(), "C2 C1 S0 C3 C4 S20 ");
}

// A 3D text's outline is its own copies, drawn before its face from its one text.
TEST_F(RendererTest, AnOutlinedTextMeshDrawsFiveCopiesOfItsTextBeforeItsFace) {
    RecordingBackend* b = Install();
    GameObject::Create("Cam")->AddComponent<Camera>();
    GameObject* go = GameObject::Create("Title");
    go->GetTransform()->SetPosition({0, 0, 10});
    auto* t = go->AddComponent<TextMesh>();
    t->Value = "AB C";  // three glyphs
    Frame();
    Renderer::RenderFrame();
    // Each glyph is a quad of two triangles, 6 vertices, and the space adds none: 3 * 6 = 18.
    EXPECT_EQ(b->worldVertices, 3 * 6);
    t->OutlineColor = {0, 0, 0, 1};
    t->OutlineDistance = 0.05f;
    Renderer::RenderFrame();
    // Five outline copies and the face make six: 6 * 3 * 6 = 108 vertices.
    EXPECT_EQ(b->worldVertices, 6 * 3 * 6);
    // No engine frame runs between the changes and the render, so new text and outline settings
    // must be picked up by RenderFrame itself. Four glyphs give 6 * 4 * 6 = 144.
    t->SetText("ABCD");
    Renderer::RenderFrame();
    EXPECT_EQ(b->worldVertices, 6 * 4 * 6) << "the copies say the new text too";
}

TEST_F(RendererTest, SkyAndFogComeFromTheRenderSettings) {
    RecordingBackend* b = Install();
    GameObject::Create("Cam")->AddComponent<Camera>();
    auto sky = Materials::Get("Background");
    sky->SetColor("_ColorBot", Color::Red());
    sky->SetColor("_ColorTop", Color::Blue());
    // These settings are global to the engine; the fixture resets them so they do not leak into
    // the next test.
    RenderSettings::Skybox = sky;
    RenderSettings::Fog = true;
    RenderSettings::FogColor = Color::Green();
    RenderSettings::FogStartDistance = 5;
    RenderSettings::FogEndDistance = 50;
    Renderer::RenderFrame();
    ASSERT_EQ(b->passes.size(), 1u);
    EXPECT_EQ(b->passes[0].skyBottom, Color::Red());
    EXPECT_EQ(b->passes[0].skyTop, Color::Blue());
    EXPECT_TRUE(b->passes[0].fog);
    EXPECT_EQ(b->passes[0].fogColor, Color::Green());
    EXPECT_EQ(b->passes[0].fogStart, 5.0f);
    EXPECT_EQ(b->passes[0].fogEnd, 50.0f);
    // The overlay is one more screen draw, only while visible.
    EXPECT_EQ(b->screenDraws, 0);
    // Alpha 0.5 makes the overlay visible. The recorder restarts its count each frame, so the 1
    // below belongs to this render alone.
    RenderSettings::Overlay = Color(1, 1, 1, 0.5f);
    Renderer::RenderFrame();
    EXPECT_EQ(b->screenDraws, 1);
}

TEST_F(RendererTest, PrimitivesAreClosedWithOutwardNormals) {
    struct Case {
        const char* name;
        Vector3 size;  // expected bounds size
    };
    // Capsule and Cylinder are 2 high; the other shapes fit a unit cube.
    const Case cases[] = {{"Box", {1, 1, 1}},     {"RoundedBox", {1, 1, 1}}, {"Sphere", {1, 1, 1}},
                          {"Capsule", {1, 2, 1}}, {"Cylinder", {1, 2, 1}},   {"Cone", {1, 1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = Primitives::ByName(c.name);
        ASSERT_NE(m, nullptr);
        ASSERT_FALSE(m->Indices.empty());
        EXPECT_EQ(m->Indices.size() % 3, 0u);
        // An index must be below the vertex count; ASSERT ends the test at the first bad one
        // instead of reporting each.
        for (std::uint32_t i : m->Indices) ASSERT_LT(i, m->Vertices.size());
        const Vector3 size = m->BoundsMax() - m->BoundsMin();
        EXPECT_NEAR(size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(size.y, c.size.y, 1e-3f);
        EXPECT_NEAR(size.z, c.size.z, 1e-3f);
        // Every shape is convex around its centre: normals point away from it.
        for (const MeshVertex& v : m->Vertices) {
            EXPECT_NEAR(v.normal.Magnitude(), 1.0f, 1e-3f);
            // The position doubles as the direction from the centre, since the shapes are centred
            // on the origin. A box corner at (0.5, 0.5, 0.5) with normal (1, 0, 0) gives 0.5, and
            // a flipped normal would give -0.5. The small tolerance allows for rounding.
            EXPECT_GE(Vector3::Dot(v.normal, v.position), -1e-4f);
        }
    }
    EXPECT_EQ(Primitives::ByName("Teapot"), nullptr);
    // Asking twice gives the same mesh object, not an equal copy, so renderers naming it can share
    // it.
    EXPECT_EQ(Primitives::ByName("Box"), Primitives::ByName("Box"));
}

// The radius of 5 is far above half the smallest side (0.4 / 2 = 0.2). The bounds must still be
// the requested size, not grow with the radius.
TEST_F(RendererTest, RoundedBoxRadiusIsClampedToTheBox) {
    auto m = Primitives::RoundedBox({2, 0.4f, 1}, 5.0f);
    const Vector3 size = m->BoundsMax() - m->BoundsMin();
    EXPECT_NEAR(size.x, 2.0f, 1e-3f);
    EXPECT_NEAR(size.y, 0.4f, 1e-3f);
    EXPECT_NEAR(size.z, 1.0f, 1e-3f);
}

}  // namespace

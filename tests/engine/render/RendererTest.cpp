#include <gtest/gtest.h>

#include <set>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/render/RecordingBackend.h"
#include "tests/engine/render/RenderTestWorld.h"

using namespace eng;

namespace {

class RendererTest : public RenderTestWorld {
protected:
    static RecordingBackend* Install() { return RecordingBackend::Install(); }
};

MeshRenderer* AddBox(const char* material, int layer = 0) {
    GameObject* go = GameObject::Create("Box");
    go->SetLayer(layer);
    auto* r = go->AddComponent<MeshRenderer>();
    r->MaterialName = material;
    return r;
}

TEST_F(RendererTest, OpaqueMeshesAreGroupedByMaterial) {
    RecordingBackend* b = Install();
    GameObject::Create("Cam")->AddComponent<Camera>();
    const char* order[] = {"A", "B", "A", "C", "B", "A", "C"};
    for (const char* m : order) AddBox(m);
    Renderer::RenderFrame();
    ASSERT_EQ(b->materials.size(), 7u);
    // Each material's draws are consecutive: 3 changes for 3 materials.
    int changes = 0;
    for (std::size_t i = 0; i < b->materials.size(); ++i)
        if (i == 0 || b->materials[i] != b->materials[i - 1]) ++changes;
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(Renderer::LastStats().meshes, 7);
}

TEST_F(RendererTest, CamerasDrawInDepthOrderAndSkipCulledLayersAndDisabledRenderers) {
    RecordingBackend* b = Install();
    Camera* front = GameObject::Create("Front")->AddComponent<Camera>();
    Camera* back = GameObject::Create("Back")->AddComponent<Camera>();
    front->Depth = 5;
    back->Depth = -1;
    back->ClearFlags = CameraClear::SolidColor;
    front->ClearFlags = CameraClear::Depth;
    front->CullingMask = 1 << 8;  // platforms only
    AddBox("M", 0);
    AddBox("M", 8);
    AddBox("M", 8)->SetEnabled(false);
    Renderer::RenderFrame();
    ASSERT_EQ(b->passes.size(), 2u);
    EXPECT_EQ(b->passes[0].clear, CameraClear::SolidColor);
    EXPECT_EQ(b->passes[1].clear, CameraClear::Depth);
    EXPECT_EQ(b->materials.size(), 3u);  // 2 for the back camera, 1 for the front one
}

TEST_F(RendererTest, CamerasOverTheUiDrawAfterItInDepthOrder) {
    RecordingBackend* b = Install();
    auto camera = [](float depth, bool overUi, CameraClear clear) {
        Camera* c = GameObject::Create("Cam")->AddComponent<Camera>();
        c->Depth = depth;
        c->DrawOverUi = overUi;
        c->ClearFlags = clear;
        return c;
    };
    camera(5, true, CameraClear::Nothing);
    camera(0, false, CameraClear::SolidColor);
    camera(1, true, CameraClear::Depth);
    Subscription ui = Renderer::DrawScreen.Listen([](RenderBackend& backend) {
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

TEST_F(RendererTest, SkyAndFogComeFromTheRenderSettings) {
    RecordingBackend* b = Install();
    GameObject::Create("Cam")->AddComponent<Camera>();
    auto sky = Materials::Get("Background");
    sky->SetColor("_ColorBot", Color::Red());
    sky->SetColor("_ColorTop", Color::Blue());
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
    RenderSettings::Overlay = Color(1, 1, 1, 0.5f);
    Renderer::RenderFrame();
    EXPECT_EQ(b->screenDraws, 1);
}

TEST_F(RendererTest, PrimitivesAreClosedWithOutwardNormals) {
    struct Case {
        const char* name;
        Vector3 size;  // expected bounds size
    };
    const Case cases[] = {{"Box", {1, 1, 1}},     {"RoundedBox", {1, 1, 1}}, {"Sphere", {1, 1, 1}},
                          {"Capsule", {1, 2, 1}}, {"Cylinder", {1, 2, 1}},   {"Cone", {1, 1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = Primitives::ByName(c.name);
        ASSERT_NE(m, nullptr);
        ASSERT_FALSE(m->Indices.empty());
        EXPECT_EQ(m->Indices.size() % 3, 0u);
        for (std::uint32_t i : m->Indices) ASSERT_LT(i, m->Vertices.size());
        const Vector3 size = m->BoundsMax() - m->BoundsMin();
        EXPECT_NEAR(size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(size.y, c.size.y, 1e-3f);
        EXPECT_NEAR(size.z, c.size.z, 1e-3f);
        // Every shape is convex around its centre: normals point away from it.
        for (const MeshVertex& v : m->Vertices) {
            EXPECT_NEAR(v.normal.Magnitude(), 1.0f, 1e-3f);
            EXPECT_GE(Vector3::Dot(v.normal, v.position), -1e-4f);
        }
    }
    EXPECT_EQ(Primitives::ByName("Teapot"), nullptr);
    EXPECT_EQ(Primitives::ByName("Box"), Primitives::ByName("Box"));
}

TEST_F(RendererTest, RoundedBoxRadiusIsClampedToTheBox) {
    auto m = Primitives::RoundedBox({2, 0.4f, 1}, 5.0f);
    const Vector3 size = m->BoundsMax() - m->BoundsMin();
    EXPECT_NEAR(size.x, 2.0f, 1e-3f);
    EXPECT_NEAR(size.y, 0.4f, 1e-3f);
    EXPECT_NEAR(size.z, 1.0f, 1e-3f);
}

}  // namespace

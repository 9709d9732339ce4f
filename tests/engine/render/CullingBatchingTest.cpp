// What the renderer leaves out (outside the view volume, past the fog's end), how it
// groups what it draws (one instanced draw per material and mesh) and that the groups
// follow their members from frame to frame.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/RecordingBackend.h"
#include "tests/engine/render/RenderTestWorld.h"

using namespace eng;

namespace {

// Renders into a RecordingBackend, which keeps the instances and the number of mesh draws of the
// latest RenderFrame. The cases change the scene, render again and compare what was recorded with
// Renderer::LastStats.
class CullingBatchingTest : public RenderTestWorld {
protected:
    void SetUp() override {
        RenderTestWorld::SetUp();
        b = RecordingBackend::Install();
        // At the origin looking along +z: 60 degrees vertical, 540 x 960, far plane 1000.
        cam = GameObject::Create("Cam")->AddComponent<Camera>();
    }
    // Things given the same material and mesh names can share a draw, which the batch counts below
    // rely on.
    static MeshRenderer* Add(const char* material, Vector3 position, const char* mesh = "Box") {
        GameObject* go = GameObject::Create("Thing");
        go->GetTransform()->SetPosition(position);
        auto* r = go->AddComponent<MeshRenderer>();
        r->MaterialName = material;
        r->MeshName = mesh;
        return r;
    }
    // 0 means not drawn; more than 1 would mean an instance was drawn twice.
    int DrawnAt(Vector3 p) const { return b->DrawnNear(p, 1e-3f); }
    RecordingBackend* b = nullptr;
    // Belongs to the scene, so a case that resets the world must make a new camera and assign it
    // here.
    Camera* cam = nullptr;
};

TEST_F(CullingBatchingTest, OnlyWhatTheCameraSeesBeforeTheFogsEndIsDrawn) {
    struct Case {
        const char* what;
        Vector3 position;
        float scale;
        bool fog;
        bool drawn;
    } cases[] = {
        {"in front", {0, 0, 10}, 1, false, true},
        {"behind", {0, 0, -10}, 1, false, false},
        {"off to the right", {30, 0, 10}, 1, false, false},
        {"above", {0, 30, 10}, 1, false, false},
        {"past the far plane", {0, 0, 1200}, 1, false, false},
        {"centre outside, edge inside", {8, 0, 10}, 12, false, true},
        {"past the fog's end", {0, 0, 80}, 1, true, false},
        {"as far, no fog", {0, 0, 80}, 1, false, true},
        {"reaching into the fog's end", {0, 0, 55.3f}, 1, true, true},
        {"just past the fog's end", {0, 0, 55.7f}, 1, true, false},
    };
    // At depth 10 the view reaches 10 * tan(30) = 5.77 up and 5.77 * 540 / 960 = 3.25 sideways.
    // The box at x = 8 scaled by 12 spans 2 to 14, so its edge is inside. The fog ends at 55: a
    // unit box at 55.3 starts at 54.8 and is drawn, one at 55.7 starts at 55.2 and is not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameLoop::ResetWorld();
        cam = GameObject::Create("Cam")->AddComponent<Camera>();
        RenderSettings::Fog = c.fog;
        // Set on every row, so the row without fog shows that the distance counts only while Fog
        // is on.
        RenderSettings::FogEndDistance = 55;
        MeshRenderer* r = Add("M", c.position);
        r->GetTransform()->SetLocalScale(Vector3::One() * c.scale);
        Add("M", {0, 0, 5});  // always seen
        Renderer::RenderFrame();
        EXPECT_EQ(DrawnAt(c.position), c.drawn ? 1 : 0);
        EXPECT_EQ(DrawnAt({0, 0, 5}), 1);
        // The second box is there in every row, so the totals are two drawn and none culled, or
        // one of each.
        EXPECT_EQ(Renderer::LastStats().culled, c.drawn ? 0 : 1);
        EXPECT_EQ(Renderer::LastStats().meshes, c.drawn ? 2 : 1);
    }
}

TEST_F(CullingBatchingTest, MovedThingsAreCulledAgainEveryFrame) {
    GameObject* parent = GameObject::Create("Parent");
    MeshRenderer* r = Add("M", {0, 0, 10});
    r->GetTransform()->SetParent(parent->GetTransform(), true);
    Renderer::RenderFrame();
    EXPECT_EQ(DrawnAt({0, 0, 10}), 1);
    r->GetTransform()->SetPosition({0, 0, -10});  // behind the camera
    Renderer::RenderFrame();
    EXPECT_TRUE(b->drawn.empty());
    r->GetTransform()->SetPosition({0, 0, 10});
    Renderer::RenderFrame();
    EXPECT_EQ(DrawnAt({0, 0, 10}), 1);
    // Moving an ancestor moves the bounds too.
    parent->GetTransform()->SetPosition({100, 0, 0});
    Renderer::RenderFrame();
    EXPECT_TRUE(b->drawn.empty());
    // Brings the box back into view, so that only the camera's turn can explain the next empty
    // frame.
    parent->GetTransform()->SetPosition({0, 0, 0});
    // The camera turning away culls it as well.
    cam->GetTransform()->SetRotation(Quaternion::Euler(0, 180, 0));
    Renderer::RenderFrame();
    EXPECT_TRUE(b->drawn.empty());
    cam->GetTransform()->SetRotation(Quaternion::Identity());
    // A mesh grown in place (its vertices edited) is seen by its new bounds.
    auto mesh = std::make_shared<Mesh>(*Primitives::Box());
    // A private copy, because the primitive is shared and growing it in place would change it for
    // its other users.
    r->SetMesh(mesh);
    r->GetTransform()->SetPosition({6, 0, 10});  // out of view on the right
    Renderer::RenderFrame();
    EXPECT_TRUE(b->drawn.empty());
    for (MeshVertex& v : mesh->Vertices) v.position = v.position * 10;
    // Must follow the edit, so that the next frame culls by the grown bounds.
    mesh->MarkChanged();
    Renderer::RenderFrame();
    // Half the view's width at depth 10 is 3.25. The unit box at x = 6 started at 5.5, out of
    // view; ten times larger it starts at 1.
    EXPECT_EQ(DrawnAt({6, 0, 10}), 1);
}

TEST_F(CullingBatchingTest, OneDrawPerMaterialAndMesh) {
    for (int i = 0; i < 10; ++i) Add("A", {i * 0.5f - 2.5f, 0, 10});
    for (int i = 0; i < 5; ++i) Add("B", {i * 0.5f - 1.0f, 1, 10});
    for (int i = 0; i < 3; ++i) Add("A", {i * 0.5f, -1, 10}, "Sphere");
    Renderer::RenderFrame();
    // Ten boxes in A, five boxes in B and three spheres in A: sharing only the material or only
    // the mesh is not enough to share a draw.
    EXPECT_EQ(b->meshDraws, 3);
    EXPECT_EQ(Renderer::LastStats().batches, 3);
    EXPECT_EQ(Renderer::LastStats().meshes, 18);
    // Every instance is drawn where its object is, in the draw of its material.
    for (MeshRenderer* r : MeshRenderer::All()) {
        const Vector3 p = r->GetTransform()->Position();
        EXPECT_EQ(b->DrawnNear(p, 1e-3f, r->SharedMaterial().get()), 1);
    }
    const std::int64_t triangles = 15 * Primitives::ByName("Box")->TriangleCount() +
                                   3 * Primitives::ByName("Sphere")->TriangleCount();
    // Counts every instance, not every batch: 10 + 5 boxes and 3 spheres. At this distance the
    // spheres count with their full mesh, not the coarse copy.
    EXPECT_EQ(Renderer::LastStats().triangles, triangles);
}

TEST_F(CullingBatchingTest, ABatchFollowsItsMembersMovingGoingAndChangingMaterial) {
    MeshRenderer* a = Add("A", {-1, 0, 10});
    MeshRenderer* c = Add("A", {0, 0, 10});
    MeshRenderer* d = Add("A", {1, 0, 10});
    MeshRenderer* e = Add("A", {2, 0, 10});
    Renderer::RenderFrame();
    ASSERT_EQ(b->meshDraws, 1);
    ASSERT_EQ(b->drawn.size(), 4u);

    a->GetTransform()->SetPosition({-1, 2, 10});
    Renderer::RenderFrame();
    EXPECT_EQ(DrawnAt({-1, 0, 10}), 0) << "a moved member is not left at its old place";
    EXPECT_EQ(DrawnAt({-1, 2, 10}), 1);

    Scene::Destroy(c->GetGameObject());
    Frame();  // destruction happens at the end of the frame
    Renderer::RenderFrame();
    EXPECT_EQ(DrawnAt({0, 0, 10}), 0) << "a destroyed member is gone";
    EXPECT_EQ(b->drawn.size(), 3u);

    d->GetGameObject()->SetActive(false);
    Renderer::RenderFrame();
    EXPECT_EQ(DrawnAt({1, 0, 10}), 0) << "a hidden member is gone";
    d->GetGameObject()->SetActive(true);
    Renderer::RenderFrame();
    EXPECT_EQ(DrawnAt({1, 0, 10}), 1) << "and back when shown";

    // A new material (shared or own copy) moves the member to another draw.
    e->SetSharedMaterial(Materials::Get("B"));
    Renderer::RenderFrame();
    EXPECT_EQ(b->meshDraws, 2);
    EXPECT_EQ(b->DrawnNear({2, 0, 10}, 1e-3f, Materials::Get("B").get()), 1);
    EXPECT_EQ(b->DrawnNear({2, 0, 10}, 1e-3f, Materials::Get("A").get()), 0);
    // Asking for the renderer's own material is enough to give it a copy and part it from the
    // others; SetSharedMaterial above instead joins it to a material others may use.
    const auto& own = a->GetMaterial();
    Renderer::RenderFrame();
    // One draw each for shared A, shared B and the copy.
    EXPECT_EQ(b->meshDraws, 3);
    EXPECT_EQ(b->DrawnNear({-1, 2, 10}, 1e-3f, own.get()), 1);
    // Recolouring a shared material keeps its members together.
    Materials::Get("A")->SetColor(Color::Red());
    Renderer::RenderFrame();
    // The colour belongs to the material and does not split the group, so the count stays at
    // three.
    EXPECT_EQ(b->meshDraws, 3);
}

TEST_F(CullingBatchingTest, RenderersOfOneShapeAndSizeShareOneLowPolyMesh) {
    auto rounded = [&](Vector3 size, float radius) {
        // All stand on the same spot, since only which mesh they get matters here.
        MeshRenderer* r = Add("A", {0, 0, 10}, "RoundedBox");
        r->Size = size;
        r->Radius = radius;
        return r->GetMesh();
    };
    const auto platform = rounded({1.2f, 0.4f, 1.6f}, 0.1f);
    // Compares pointers: the two renderers must hold the very same Mesh, not merely an equal one.
    // The next two checks show that size and radius each lead to a different mesh.
    EXPECT_EQ(rounded({1.2f, 0.4f, 1.6f}, 0.1f), platform);
    EXPECT_NE(rounded({3.0f, 0.4f, 2.4f}, 0.1f), platform);
    EXPECT_NE(rounded({1.2f, 0.4f, 1.6f}, 0.05f), platform);
    EXPECT_EQ(Add("A", {}, "Sphere")->GetMesh(), Add("B", {}, "Sphere")->GetMesh());
    EXPECT_EQ(Add("A", {}, "Box")->GetMesh(), Primitives::ByName("Box"));
    // The spheres and the plain box stand at the origin, around the camera itself, and are still
    // expected among the draws.
    Renderer::RenderFrame();
    std::set<int> platformDraws;
    for (const auto& d : b->drawn)
        if (d.mesh == platform.get()) platformDraws.insert(d.batch);
    EXPECT_EQ(platformDraws.size(), 1u) << "the two platform-sized boxes are one draw";
    EXPECT_EQ(b->meshDraws, 6) << "3 rounded boxes, 2 sphere materials, 1 box";

    // Low-poly budgets, and a coarser copy of the same bounds for far away.
    struct Budget {
        std::shared_ptr<Mesh> mesh;
        // Upper limits on the triangle count of the mesh and of its coarse copy.
        int fine, coarse;
    } budgets[] = {{platform, 300, 108}, {Primitives::ByName("Sphere"), 320, 144}};
    for (const Budget& m : budgets) {
        SCOPED_TRACE(m.mesh->Name);
        EXPECT_LE(m.mesh->TriangleCount(), m.fine);
        // Asserted, because the lines below read through the pointer.
        ASSERT_NE(m.mesh->Coarse, nullptr);
        EXPECT_LE(m.mesh->Coarse->TriangleCount(), m.coarse);
        // Compared exactly: switching to the coarse copy must not change the extent of the thing.
        EXPECT_TRUE(m.mesh->Coarse->BoundsMin() == m.mesh->BoundsMin());
        EXPECT_TRUE(m.mesh->Coarse->BoundsMax() == m.mesh->BoundsMax());
    }
}

TEST_F(CullingBatchingTest, FarRoundedThingsDrawTheirCoarseCopy) {
    auto add = [&](Vector3 p, float scale) {
        MeshRenderer* r = Add("A", p, "RoundedBox");
        r->Size = {1.2f, 0.4f, 1.6f};
        r->GetTransform()->SetLocalScale(Vector3::One() * scale);
        return r;
    };
    // GetMesh gives the fine mesh; the coarse copy shows up only in what the backend records as
    // drawn.
    const auto fine = add({0, 0, 5}, 1)->GetMesh();
    add({0, 0, 40}, 1);
    add({0, 5, 40}, 10);  // as far, but ten times bigger: its rounding still shows
    // Ten times the size at distance 40 looks as large as normal size at distance 4, which is
    // nearer than the first box at 5, so the big one must keep its fine mesh.
    Renderer::RenderFrame();
    ASSERT_EQ(b->drawn.size(), 3u);
    for (const auto& d : b->drawn) {
        // Picks out the small box at z = 40 alone: the near one fails on z, the big one on y = 5.
        const bool far = d.position.z > 20 && d.position.y < 1;
        EXPECT_EQ(d.mesh, far ? fine->Coarse.get() : fine.get())
            << d.position.y << " " << d.position.z;
    }
}

}  // namespace

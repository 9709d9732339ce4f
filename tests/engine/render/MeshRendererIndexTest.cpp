// The renderer finds what a camera sees through the mesh renderers' spatial index. Whatever
// the scene goes through (moves small and large, renderers moving every frame, disabling,
// deactivation, reparenting, destruction, new meshes, layers, a camera flying about with
// fog on and off), a frame draws exactly what a test of every renderer would draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshRendererIndex.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/RecordingBackend.h"
#include "tests/engine/render/RenderTestWorld.h"

using namespace eng;

namespace {

using Record = std::tuple<std::uint64_t, float, float, float>;  // material, position

class MeshRendererIndexTest : public RenderTestWorld {
protected:
    void SetUp() override {
        RenderTestWorld::SetUp();
        b = RecordingBackend::Install();
        cam = GameObject::Create("Cam")->AddComponent<Camera>();
    }

    // What a test of every live renderer would draw this frame.
    std::vector<Record> Reference() const {
        std::vector<Record> out;
        const Frustum f = Frustum::FromViewProjection(cam->ViewProjectionMatrix());
        const Vector3 eye = cam->GetTransform()->Position();
        const bool fog = RenderSettings::Fog;
        const float end = RenderSettings::FogEndDistance;
        for (const Ref<MeshRenderer>& ref : renderers) {
            const MeshRenderer* r = ref.Get();
            if (!r || !r->IsActiveAndEnabled()) continue;
            if (cam->CullingMask != -1 && !(cam->CullingMask & (1 << r->GetGameObject()->Layer())))
                continue;
            const Mesh* mesh = r->GetMesh().get();
            if (!mesh || mesh->Indices.empty()) continue;
            const MeshRenderer::Pose& p = r->WorldPose();
            if (!f.Intersects(p.center, p.extents)) continue;
            if (fog && SqrDistanceToBox(eye, p.center, p.extents) > end * end) continue;
            const Vector3 at = r->GetTransform()->Position();
            out.emplace_back(r->SharedMaterial()->Id(), at.x, at.y, at.z);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<Record> Drawn() const {
        std::vector<Record> out;
        for (const auto& d : b->drawn)
            out.emplace_back(d.material, d.position.x, d.position.y, d.position.z);
        std::sort(out.begin(), out.end());
        return out;
    }
    MeshRenderer* Add(Vector3 at, const char* material = "A", const char* mesh = "Box") {
        GameObject* go = GameObject::Create("Thing");
        go->GetTransform()->SetPosition(at);
        MeshRenderer* r = go->AddComponent<MeshRenderer>();
        r->MaterialName = material;
        r->MeshName = mesh;
        renderers.emplace_back(r);
        return r;
    }

    RecordingBackend* b = nullptr;
    Camera* cam = nullptr;
    std::vector<Ref<MeshRenderer>> renderers;
};

TEST_F(MeshRendererIndexTest, DrawsWhatATestOfEveryRendererWouldThroughEveryChange) {
    std::mt19937 rng(15);
    auto uni = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    auto spot = [&] { return Vector3{uni(-150, 150), uni(-3, 3), uni(-150, 150)}; };

    std::vector<Ref<GameObject>> parents;
    for (int i = 0; i < 6; ++i) {
        GameObject* p = GameObject::Create("Parent");
        p->GetTransform()->SetPosition(spot());
        parents.emplace_back(p);
    }
    for (int i = 0; i < 400; ++i) Add(spot(), i % 3 ? "A" : "B", i % 5 ? "Box" : "Sphere");
    // Two renderers on one object, a ground wider than any cell, one with no mesh.
    MeshRenderer* twin = Add({5, 0, 20});
    MeshRenderer* second = twin->GetGameObject()->AddComponent<MeshRenderer>();
    second->MaterialName = "B";
    renderers.emplace_back(second);
    GameObject* twins = twin->GetGameObject();
    Add({0, -2, 0})->GetTransform()->SetLocalScale({300, 0.5f, 300});
    Add({0, 0, 10}, "A", "NoSuchMesh");
    std::vector<Ref<MeshRenderer>> runners;  // move every frame
    for (int i = 0; i < 8; ++i) runners.emplace_back(Add(spot(), "B"));
    auto grown = std::make_shared<Mesh>(*Primitives::Box());
    for (MeshVertex& v : grown->Vertices) v.position = v.position * 6;
    grown->MarkChanged();

    for (int frame = 0; frame < 240; ++frame) {
        SCOPED_TRACE(frame);
        // The camera flies about, turning; fog and the culling mask come and go.
        Transform* ct = cam->GetTransform();
        ct->SetPosition({uni(-120, 120), uni(0, 10), uni(-120, 120)});
        ct->SetRotation(Quaternion::Euler(uni(-30, 30), uni(0, 360), 0));
        RenderSettings::Fog = frame % 60 < 40;
        RenderSettings::FogEndDistance = 55;
        cam->CullingMask = frame % 50 < 10 ? 0b101 : -1;

        for (Ref<MeshRenderer>& ref : runners)
            if (MeshRenderer* r = ref.Get())
                r->GetTransform()->SetPosition(r->GetTransform()->Position() +
                                               Vector3{uni(-3, 3), 0, uni(-3, 3)});
        for (int op = 0; op < 12; ++op) {
            MeshRenderer* r = renderers[pick(renderers.size())].Get();
            if (!r) continue;
            Transform* t = r->GetTransform();
            GameObject* go = r->GetGameObject();
            switch (pick(11)) {
                case 0:
                    t->SetPosition(t->Position() + Vector3{uni(-0.2f, 0.2f), 0, uni(-0.2f, 0.2f)});
                    break;
                case 1:
                    t->SetPosition(spot());
                    break;
                case 2:
                    t->SetLocalRotation(Quaternion::Euler(0, uni(0, 360), 0));
                    break;
                case 3:
                    r->SetEnabled(!r->Enabled());
                    break;
                case 4:
                    go->SetActive(!go->ActiveSelf());
                    break;
                case 5:
                    t->SetParent(parents[pick(parents.size())]->GetTransform(), pick(2) == 0);
                    break;
                case 6:
                    t->SetParent(nullptr, true);
                    break;
                case 7:
                    go->SetLayer(static_cast<int>(pick(4)));
                    break;
                case 8:
                    r->SetMesh(grown);
                    break;
                case 9:
                    if (go != twins) Scene::Destroy(go);  // the twins jump about below
                    break;
                case 10:
                    Add(spot(), "A", "Sphere");
                    break;
            }
        }
        if (frame % 5 == 0) twins->GetTransform()->SetPosition(spot());
        // Parents move, carrying their children.
        if (frame % 7 == 0) parents[pick(parents.size())]->GetTransform()->SetPosition(spot());
        if (frame == 120) {  // a shared mesh edited in place
            for (MeshVertex& v : grown->Vertices) v.position = v.position * 0.5f;
            grown->MarkChanged();
        }
        Frame();  // destruction happens at the end of the frame
        Renderer::RenderFrame();
        const std::vector<Record> want = Reference();
        ASSERT_EQ(Drawn(), want);
        EXPECT_EQ(Renderer::LastStats().meshes, static_cast<int>(want.size()));
    }
    // The runners went loose and are still drawn right; the index holds only the living.
    for (const Ref<MeshRenderer>& ref : renderers) {
        if (const MeshRenderer* r = ref.Get()) {
            EXPECT_EQ(MeshRenderer::Index().Contains(r), r->IsActiveAndEnabled());
        }
    }
    std::size_t live = 0;
    for (const Ref<MeshRenderer>& ref : renderers)
        live += ref.Get() && ref.Get()->IsActiveAndEnabled();
    EXPECT_EQ(MeshRenderer::All().size(), live);
}

TEST_F(MeshRendererIndexTest, ALongTrackCostsWhatIsNearAndCulledCountsTheRest) {
    // A long track of boxes: with fog, a frame draws the few near the camera.
    for (int i = 0; i < 2000; ++i)
        Add({static_cast<float>(i % 4) * 2 - 3, 0, static_cast<float>(i)});
    cam->GetTransform()->SetPosition({0, 3, 500});
    RenderSettings::Fog = true;
    RenderSettings::FogEndDistance = 55;
    Renderer::RenderFrame();
    const std::vector<Record> want = Reference();
    EXPECT_EQ(Drawn(), want);
    EXPECT_EQ(Renderer::LastStats().culled, 2000 - static_cast<int>(want.size()));
    EXPECT_GT(want.size(), 30u);
    EXPECT_LT(want.size(), 100u);
    EXPECT_EQ(MeshRenderer::Index().LooseCount(), 0);
    EXPECT_LT(MeshRenderer::Index().LastTested(), 200) << "only the cells near the camera";
    // Moving the whole track under a parent, a frame later it is found where it went.
    GameObject* track = GameObject::Create("Track");
    for (const Ref<MeshRenderer>& r : renderers)
        r->GetTransform()->SetParent(track->GetTransform());
    track->GetTransform()->SetPosition({0, 0, 1000});
    cam->GetTransform()->SetPosition({0, 3, 1500});
    Renderer::RenderFrame();
    EXPECT_EQ(Drawn(), Reference());
    EXPECT_EQ(Drawn().size(), want.size()) << "as many boxes, seen from as far";
}

TEST_F(MeshRendererIndexTest, BlendedMeshesAtOneDistanceDrawInTheOrderTheyWereEnabled) {
    Materials::Get("Glass")->Shader = ShaderKind::Transparent;
    // Mirror images about the view axis: the same distance from the camera.
    MeshRenderer* left = Add({-1, 0, 10}, "Glass");
    MeshRenderer* right = Add({1, 0, 10}, "Glass");
    MeshRenderer* far = Add({0, 0, 30}, "Glass");
    auto order = [&] {
        std::vector<float> xs;
        for (const auto& d : b->drawn) xs.push_back(d.position.x + d.position.z);
        return xs;
    };
    Renderer::RenderFrame();
    EXPECT_EQ(order(), (std::vector<float>{30, 9, 11}));  // far first, then left, right
    left->SetEnabled(false);
    left->SetEnabled(true);
    Renderer::RenderFrame();
    EXPECT_EQ(order(), (std::vector<float>{30, 11, 9}));
    (void)right;
    (void)far;
}

}  // namespace

// The preview scenes build from the shipped assets without an error line and show what
// they promise: the sky and fog on, a dressed walker per lane, an apple on every holder.
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/config/ColorSettings.h"
#include "game/tools/PreviewScene.h"
#include "game/world/Apple.h"
#include "game/world/AppleChanger.h"
#include "tests/game/GameTestEnv.h"

namespace {

class PreviewSceneTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
        eng::Materials::Reset();
        preview::RegisterPreviewScenes();
    }
    void TearDown() override {
        eng::RenderSettings::Reset();
        eng::Materials::Reset();
        GameTest::TearDown();
    }
};

TEST_F(PreviewSceneTest, EveryPreviewSceneBuildsCleanlyWithSkyAndFog) {
    for (const char* name : {"preview", "preview-finish", "preview-models"}) {
        gametest::ResetGame();
        eng::Materials::Reset();
        LogCapture log;
        EXPECT_TRUE(preview::IsPreviewScene(name));
        ASSERT_TRUE(Scene::LoadSceneImmediate(name)) << name;
        gametest::Frames(3);
        EXPECT_TRUE(log.Errors().empty()) << name << ": " << log.Errors()[0];
        ASSERT_NE(eng::RenderSettings::Skybox, nullptr) << name;
        EXPECT_EQ(eng::RenderSettings::Skybox->Shader, eng::ShaderKind::Sky) << name;
        EXPECT_TRUE(eng::RenderSettings::Fog) << name;
        EXPECT_NE(Scene::FindWithTag("GameCamera"), nullptr) << name;
    }
    EXPECT_FALSE(preview::IsPreviewScene("Main"));
}

TEST_F(PreviewSceneTest, EachLookSceneKeepsItsOwnCameraPose) {
    // The camera template carries the race's follower; a look scene must not be moved by it.
    struct Case {
        const char* scene;
        Vector3 position, lookAt;
    } cases[] = {{"preview", {-4.4f, 3.7f, -1.3f}, {2.8f, 0.6f, 0.7f}},
                 {"preview-finish", {25.5f, 3.4f, -1.8f}, {34.0f, 0.6f, 0.6f}},
                 {"preview-models", {-5.4f, 3.6f, 0}, {1.2f, 0.3f, 0}}};
    for (const Case& c : cases) {
        gametest::ResetGame();
        eng::Materials::Reset();
        ASSERT_TRUE(Scene::LoadSceneImmediate(c.scene)) << c.scene;
        gametest::Frames(90);
        GameObject* camera = Scene::FindWithTag("GameCamera");
        ASSERT_NE(camera, nullptr) << c.scene;
        const Transform* t = camera->GetTransform();
        EXPECT_LT((t->Position() - c.position).Magnitude(), 1e-3f) << c.scene;
        const Vector3 towards = (c.lookAt - c.position).Normalized();
        EXPECT_GT(Vector3::Dot(t->Forward(), towards), 0.9999f) << c.scene;
    }
}

TEST_F(PreviewSceneTest, RaceStartShowsAWalkerPerLaneAndAnAppleOnEveryHolder) {
    ASSERT_TRUE(Scene::LoadSceneImmediate("preview"));
    gametest::Frames(3);
    int walkers = 0;
    for (GameObject* root : Scene::Roots()) {
        if (root->Name() != "Walker") continue;
        ++walkers;
        Transform* t = root->GetTransform();
        // Two sneakers, a body and the legs line between them.
        ASSERT_EQ(t->ChildCount(), 3);
        EXPECT_LT(t->GetChild(0)->LocalScale().z, 0) << "the left sneaker is mirrored";
        EXPECT_NE(root->GetComponent<eng::LineRenderer>(), nullptr);
        EXPECT_NE(t->GetChild(2)->Find("RopePoint"), nullptr);
    }
    EXPECT_EQ(walkers, 3);
    Transform* eat = ApplicationObserver::EatContainer();
    ASSERT_NE(eat, nullptr);
    int holders = 0;
    for (int i = 0; i < eat->ChildCount(); ++i) {
        Transform* edible = eat->GetChild(i);
        if (!edible->GetGameObject()->GetComponent<AppleChanger>()) continue;
        ++holders;
        const AppleChanger* holder = edible->GetGameObject()->GetComponent<AppleChanger>();
        const Apple* apple = holder->GetApple();
        // Its pooled apple with the apple model, or the preview's own model.
        EXPECT_TRUE((apple && apple->GetTransform()->Find("Model")) || edible->Find("AppleModel"));
        EXPECT_NE(edible->Find("Model"), nullptr) << "the holder's own shadow";
    }
    EXPECT_GT(holders, 0);
    // The first colour theme, as the colour themes would apply it (gradient crossed over).
    EXPECT_EQ(eng::Materials::Get("Platform")->GetColor(),
              ColorSettings::GetColorDatas().front().PlatformColor);
    EXPECT_EQ(eng::Materials::Get("Background")->GetColor("_ColorBot"),
              ColorSettings::GetColorDatas().front().TopGradient);
}

}  // namespace

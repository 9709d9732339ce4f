// The intro scene: the splash fade, the wait for the settings loader and the load of
// the game scene, on the shipped assets; and the loader's report reaching the camera.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "game/camera/CameraMover.h"
#include "game/core/GameScene.h"
#include "game/core/QuillsetConfigLoader.h"
#include "game/level/IntroController.h"
#include "game/level/QuillConfigLoader.h"
#include "tests/game/GameTestEnv.h"

using gametest::Frames;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class IntroTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
        GameScene::Register();
        ASSERT_TRUE(eng::Scene::LoadSceneImmediate(GameScene::kIntro));
        // Frame 1 runs the intro's first frame (its fade starts there).
        Frames(1);
        _start = Time::GameTimeExact();
    }
    static eng::Image* FadeImage() {
        GameObject* fade = Scene::Find("Fade");
        return fade ? fade->GetComponent<eng::Image>() : nullptr;
    }
    /// Seconds since the intro's first frame.
    double Elapsed() const { return Time::GameTimeExact() - _start; }
    /// Runs frames until the game scene is the active one; its time, or none within limit.
    std::optional<double> RunUntilMain(double limit = 6.0) {
        while (Elapsed() < limit) {
            Frames(1);
            if (eng::Scene::ActiveSceneName() == GameScene::kMain) return Elapsed();
        }
        return std::nullopt;
    }
    double _start = 0;
};

TEST_F(IntroTest, TheSplashFadesInHoldsAndFadesOutAgain) {
    eng::Image* fade = FadeImage();
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->Color.a, 1.0f) << "the splash starts covered";
    // Sampled each frame: the alpha at each time, and how it may move.
    double clearedAt = -1, coveredAgainAt = -1;
    float previous = fade->Color.a;
    bool midFadeSeen = false;
    while (eng::Scene::ActiveSceneName() == GameScene::kIntro && Elapsed() < 3.0) {
        Frames(1);
        const GameObject* still = Scene::Find("Fade");
        if (!still) break;
        const float a = fade->Color.a;
        const double t = Elapsed();
        if (t < 0.45) {
            EXPECT_LE(a, previous) << "the first fade only clears, t=" << t;
        }
        if (t < 0.49) {
            // Out-quad from 1 to 0 over half a second: (1 - t / 0.5)^2 left.
            const double left = 1.0 - t / 0.5;
            EXPECT_NEAR(a, left * left, 0.01) << t;
            midFadeSeen = midFadeSeen || (a > 0.2f && a < 0.8f);
        }
        if (clearedAt < 0 && a == 0.0f) clearedAt = t;
        if (clearedAt >= 0 && t < clearedAt + 0.9) {
            EXPECT_EQ(a, 0.0f) << "held clear, t=" << t;
        }
        if (clearedAt >= 0 && coveredAgainAt < 0 && a == 1.0f) coveredAgainAt = t;
        previous = a;
    }
    EXPECT_TRUE(midFadeSeen);
    EXPECT_NEAR(clearedAt, 0.5, 2.5 * kFrame);
    EXPECT_NEAR(coveredAgainAt, 1.9, 3.5 * kFrame);
}

TEST_F(IntroTest, TheLoaderReportsHalfASecondInAndGoesAway) {
    int reports = 0, updates = 0;
    QuillsetConfigLoader::OnLoad.Add(this, 1, [&] { ++reports; });
    QuillConfigLoader::ConfigUpdated.Add(this, 1, [&] { ++updates; });
    ASSERT_NE(Scene::Find(QuillsetConfigLoader::kObjectName), nullptr);
    EXPECT_EQ(SneakersParent::Model, ModelEnum::Gouse) << "the fixed settings apply at once";
    EXPECT_TRUE(QuillConfigLoader::IsFirstCameraConfig);
    double reportedAt = -1;
    while (Elapsed() < 1.0 && reportedAt < 0) {
        Frames(1);
        if (QuillsetConfigLoader::IsLoad) reportedAt = Elapsed();
    }
    EXPECT_NEAR(reportedAt, 0.5, 2.5 * kFrame);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(updates, 1) << "the report applies the settings";
    Frames(1);
    EXPECT_EQ(Scene::Find(QuillsetConfigLoader::kObjectName), nullptr);
    Frames(30);
    EXPECT_EQ(reports, 1);
}

TEST_F(IntroTest, TheGameSceneLoadsWhenTheLoaderHasReportedOrAfterTheThirdCheck) {
    // When the loader reports (never: its object is gone before it could): when "Main" loads.
    const struct {
        const char* name;
        double reportAt;  // < 0: never
        double loadAt;
    } cases[] = {
        {"in time", 0.5, 1.9},  // the first check, right after the fade
        {"late", 2.1, 2.4},     // the second check
        {"later", 2.6, 2.9},    // the third check
        {"never", -1, 3.4},     // 0.5 s after the third failed check
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reportAt != 0.5) {
            // The real loader is taken away; the report comes by hand.
            GameObject* loader = Scene::Find(QuillsetConfigLoader::kObjectName);
            ASSERT_NE(loader, nullptr);
            Scene::DestroyImmediate(loader);
        }
        std::optional<double> loadedAt;
        while (Elapsed() < 5.0 && !loadedAt) {
            Frames(1);
            if (c.reportAt > 0 && Elapsed() >= c.reportAt) QuillsetConfigLoader::IsLoad = true;
            if (eng::Scene::ActiveSceneName() == GameScene::kMain) loadedAt = Elapsed();
        }
        ASSERT_TRUE(loadedAt.has_value());
        EXPECT_NEAR(*loadedAt, c.loadAt, 4 * kFrame);
        // The game scene is the real one: its hub started the race flow.
        EXPECT_NE(ApplicationObserver::GetInstance(), nullptr);
        EXPECT_EQ(Scene::Find("Intro"), nullptr);
        // Next case: a fresh program in the intro again.
        TearDown();
        SetUp();
    }
}

TEST_F(IntroTest, TheLoadersReportReachesTheCameraOfTheGameScene) {
    ASSERT_TRUE(RunUntilMain());
    Frames(2);
    CameraMover* mover = CameraMover::Instance();
    eng::Camera* camera = eng::Camera::Main();
    ASSERT_NE(mover, nullptr);
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(mover->IsFirst);
    const float first = mover->_currentCameraData.FieldOfView;
    const float back = mover->_backCameraData.FieldOfView;
    ASSERT_NE(first, back) << "the shipped profiles must differ for the check to see anything";
    EXPECT_FLOAT_EQ(camera->FieldOfView, first);

    // A camera on the second profile (a debug build keeps its own at creation) is brought
    // back to the first one, which the settings name, by the loader's report.
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug build" : "release build");
        mover->IsDebugBuild = debug;
        CameraMover::ChangeCameraConfig();
        ASSERT_FALSE(mover->IsFirst);
        EXPECT_FLOAT_EQ(camera->FieldOfView, back);
        QuillsetConfigLoader::OnLoad.Raise();
        EXPECT_TRUE(mover->IsFirst);
        EXPECT_FLOAT_EQ(camera->FieldOfView, first);
    }
}

// A missing intro template is one error line, and the game scene comes at once.
class IntroWithoutTemplateTest : public gametest::GameTest {};

TEST_F(IntroWithoutTemplateTest, TheGameSceneLoadsAtOnce) {
    LogCapture log;
    GameScene::Register();
    ASSERT_TRUE(eng::Scene::LoadSceneImmediate(GameScene::kIntro));
    Frames(1);
    EXPECT_EQ(eng::Scene::ActiveSceneName(), GameScene::kMain);
    EXPECT_TRUE(log.HasError("Intro"));
}

// The intro parses the game scene's templates while its splash holds (from half a second
// in, after the fade): once it has, the game scene is built from them even if their files
// are gone; before, nothing of them is parsed (the first frames are left alone).
class IntroPreloadTest : public gametest::GameTest {};

TEST_F(IntroPreloadTest, TheGameScenesTemplatesAreParsedWhileTheSplashHolds) {
    const struct {
        int framesBeforeRemoval;
        bool built;
    } cases[] = {{1, false}, {28, false}, {40, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.framesBeforeRemoval);
        gametest::ResetGame();
        std::filesystem::copy(HOPLANE_SOURCE_DIR "/assets", _root,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        GameScene::Register();
        ASSERT_TRUE(eng::Scene::LoadSceneImmediate(GameScene::kIntro));
        Frames(c.framesBeforeRemoval);
        for (const char* name : {"GameCamera", "Hub", "Screens"})
            std::filesystem::remove(_root / "templates" / (std::string(name) + ".json"));
        eng::LogCapture log;
        for (int i = 0; i < 600 && eng::Scene::ActiveSceneName() != GameScene::kMain; ++i)
            Frames(1);
        ASSERT_EQ(eng::Scene::ActiveSceneName(), GameScene::kMain);
        for (const char* object : {"Main Camera", "ApplicationObserver", "Screens"})
            EXPECT_EQ(Scene::Find(object) != nullptr, c.built) << object;
        EXPECT_EQ(log.HasError("Screens"), !c.built);
    }
}

}  // namespace

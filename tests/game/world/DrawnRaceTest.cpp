// The drawn race frame on the platforms showcase: what the renderer is given after real
// race frames. A crumbling platform that collapsed and a crystal that was eaten leave the
// picture, though both stay alive (parked, pooled) for the next race.
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/world/CrusheblPlatform.h"
#include "game/world/Crystal.h"
#include "tests/engine/render/RecordingBackend.h"
#include "tests/game/RaceFixture.h"

#include <fstream>
#include <sstream>

namespace {

std::string ShowLevel() {
    std::ifstream in(HOPLANE_SOURCE_DIR "/assets/levels/ShowPlatforms.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr std::size_t kCrumbling = 5;  // on the player's lane

class DrawnRaceTest : public gametest::RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        Catalogue({ShowLevel()});
        StartScene();
        GameController::StartGameplay();
        backend = RecordingBackend::Install();
    }
    void TearDown() override {
        eng::Renderer::UseNullBackend();
        RaceTest::TearDown();
    }
    // How many of an object's mesh renderers the frame drew where they are now.
    int Drawn(eng::GameObject* go) {
        eng::Renderer::RenderFrame();
        std::vector<eng::MeshRenderer*> renderers;
        go->GetComponentsInChildren(renderers);
        int n = 0;
        for (eng::MeshRenderer* r : renderers)
            n +=
                backend->DrawnNear(r->GetTransform()->Position(), 1e-3f, r->SharedMaterial().get());
        return n;
    }
    RecordingBackend* backend = nullptr;
};

TEST_F(DrawnRaceTest, ACollapsedPlatformAndAnEatenCrystalLeaveThePicture) {
    auto* p = dynamic_cast<CrusheblPlatform*>(PlatformOf(0, kCrumbling));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->_crystal.Get(), nullptr);
    eng::GameObject* platform = p->GetGameObject();
    eng::GameObject* crystal = p->_crystal->GetGameObject();
    EXPECT_GT(Drawn(platform), 0) << "the platform is in view at the start";
    EXPECT_GT(Drawn(crystal), 0) << "and its crystal";
    EXPECT_LT(eng::Renderer::LastStats().drawCalls, 120);

    _held = true;
    ASSERT_GT(FramesUntil(600, [&] { return p->IsCollapsing(); }), 0);
    ASSERT_GT(FramesUntil(90, [&] { return !p->IsCollapsing(); }), 0);
    ASSERT_GT(FramesUntil(120, [&] { return crystal->GetComponent<Crystal>()->InPool; }), 0);
    EXPECT_EQ(Drawn(platform), 0);
    EXPECT_EQ(backend->DrawnNear(eng::Vector3(CrusheblPlatform::kParkPosition), 3.0f), 0);
    EXPECT_EQ(Drawn(crystal), 0);

    // A restart puts both back in the picture.
    p->Dead();
    gametest::Frames(70);
    GameController::RestartLevel();
    gametest::Frames(2);
    EXPECT_GT(Drawn(platform), 0);
    ASSERT_NE(p->_crystal.Get(), nullptr);
    EXPECT_GT(Drawn(p->_crystal->GetGameObject()), 0);
}

}  // namespace

#include "game/tools/ScreensLookScene.h"

#include <cstdio>
#include <cstdlib>

#include "engine/app/FrameLoop.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/AnchoredRect.h"
#include "game/core/GameController.h"
#include "game/screens/ButtonScript.h"
#include "game/screens/IStartPage.h"
#include "game/screens/PageManager.h"
#include "game/screens/ShowHide.h"
#include "game/tools/LookRun.h"
#include "game/tools/PreviewScene.h"

namespace {

constexpr int kHoldFrames = 20;  // the "PRESSED" button is held this long before the shot

// The look page: the locked button is disabled, PLAY fades the panel's hint out and in.
class ScreensLookPage final : public BasePage, public IStartPage {
public:
    static constexpr const char* kTypeName = "ScreensLookPage";
    const char* TypeName() const override { return kTypeName; }
    static void Reflect(FieldList<ScreensLookPage>& f) { ReflectPage(f); }

    void Open() override {
        Transform* panel = GetTransform()->Find("Middle/Panel/Back");
        if (!panel) return;
        // Each lookup may come back null, so a template lacking one button still gets the other
        // set up.
        if (auto* locked = Button(panel, "Locked")) locked->SetEnabled(false, false);
        if (auto* play = Button(panel, "Play"))
            _play = play->onClick.Listen([] { Log::Info("screens-look: PLAY clicked"); });
    }
    void Close() override { _play.Reset(); }

private:
    static ButtonScript* Button(Transform* parent, const char* name) {
        Transform* t = parent->Find(name);
        return t ? t->GetGameObject()->GetComponent<ButtonScript>() : nullptr;
    }
    Subscription _play;
};

}  // namespace

HOPLANE_REGISTER_COMPONENT(ScreensLookPage)

namespace screenslook {

namespace {

/// The screen point at the middle of a UI element.
Vector2 Centre(Transform* t) {
    auto* rt = t ? t->GetGameObject()->GetComponent<eng::AnchoredRect>() : nullptr;
    if (!rt) return {};
    Vector2 c[4];
    rt->GetScreenCorners(c);
    return (c[0] + c[2]) * 0.5f;
}

// Ends a run that cannot show the page: one line on stderr, exit code 1.
int Fail(const char* why) {
    std::fprintf(stderr, "hoplane: screens-look: %s\n", why);
    eng::FrameLoop::ResetWorld();
    eng::Platform::Shutdown();
    return 1;
}

}  // namespace

int Run(int frames, const std::string& screenshot, bool headless) {
    preview::RegisterPreviewScenes();
    eng::PlatformOptions po;
    // HOPLANE_LOOK_SCALE=2 looks at the design size, 1080 x 1920.
    const char* scale = std::getenv("HOPLANE_LOOK_SCALE");
    const int k = scale && std::string(scale) == "2" ? 2 : 1;
    po.width = 540 * k;
    po.height = 960 * k;
    po.headless = headless;
    if (headless && !screenshot.empty()) {
        std::fprintf(stderr, "hoplane: screens-look: --screenshot needs a window\n");
        return 2;
    }
    if (headless && frames <= 0) frames = 60;  // nobody can close what is not shown
    if (!eng::Platform::Init(po)) return 1;
    Time::SetTargetFrameRate(60);
    Scene::LoadSceneImmediate("preview");  // the race behind the page
    // The preview stands the race flow down while its scene is built, before the hub has
    // woken, which leaves it in place: its first level would open the game screen, closing
    // this page. Once built, it goes for good.
    GameController::StandDown();
    GameObject* look = Templates::Instantiate(Templates::Load("ScreensLook"));
    if (!look) return Fail("the ScreensLook template could not be built (see the log)");
    const ScreensLookPage* page = nullptr;
    if (Transform* t = look->GetTransform()->Find("Page"))
        page = t->GetGameObject()->GetComponent<ScreensLookPage>();
    if (!page) return Fail("the ScreensLook template holds no ScreensLookPage at Page");
    Transform* pressed = look->GetTransform()->Find("Page/Middle/Panel/Back/Pressed");
    looktool::LookHooks hooks;
    hooks.before = [&](int frame) {
        if (!screenshot.empty() && frames > 0 && frame == frames - kHoldFrames && pressed)
            eng::Input::InjectPointer(true, Centre(pressed), true);
    };
    hooks.after = [page](int) {
        // The manager opens the page on the first frame; nothing may close it after.
        if (PageManager::OpenedPage() == page) return 0;
        std::fprintf(stderr, "hoplane: screens-look: the buttons page is not open (see the log)\n");
        return 1;
    };
    return looktool::RunLookFrames(frames, screenshot, hooks);
}

}  // namespace screenslook

/*
 * Puts a prepared player in front of the shop and hands the frame loop to the look runner. The
 * player's rewards, selection and balance are set before the screens are built, and a per-frame
 * hook then opens the shop, turns it to the requested page and, if asked, presses that page's draw
 * button. The hook works on Run's locals by reference, which holds because the frames run inside
 * Run.
 */
#include "game/tools/ShopLookScene.h"

#include <cstdint>
#include <cstdlib>

#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/UiSystem.h"
#include "game/core/PlayerData.h"
#include "game/core/Wallet.h"
#include "game/progression/RewardManager.h"
#include "game/screens/PageManager.h"
#include "game/screens/ShopPage.h"
#include "game/tools/LookRun.h"
#include "game/tools/PreviewScene.h"

namespace shoplook {

namespace {

constexpr int kOpenAt = 5;       // frame the shop opens in
// With 120 frames the press falls in frame 90; below 35 frames it would come before kOpenAt.
constexpr int kDrawBefore = 30;  // frames before the shot that the draw is pressed
// The balance is brought here by the difference: 100 crystals get 540 more, 1000 lose 360.
constexpr int kShopCrystals = 640;

// Averages two opposite corners; a missing object or rect gives the zero point.
Vector2 Centre(const GameObject* go) {
    const auto* rt = go ? go->GetComponent<eng::AnchoredRect>() : nullptr;
    if (!rt) return {};
    eng::UiSystem::BuildFrame();
    Vector2 c[4];
    rt->GetScreenCorners(c);
    return (c[0] + c[2]) * 0.5f;
}

}  // namespace

bool IsShopLookScene(const std::string& name) {
    return name == "shop-look-0" || name == "shop-look-1" || name == "shop-look-2";
}

int Run(const std::string& scene, int frames, const std::string& screenshot) {
    preview::RegisterPreviewScenes();
    // The last character is the page index, so the name must have passed IsShopLookScene;
    // "shop-look-1" gives 1, which picks "Epic" below.
    const int page = scene.back() - '0';
    const bool draw = std::getenv("HOPLANE_SHOP_DRAW") != nullptr;
    if (!eng::Platform::Init(eng::PlatformOptions{})) return 1;
    Time::SetTargetFrameRate(60);
    Scene::LoadSceneImmediate("preview");  // the race behind the shop
    // A player some way in: the first sneaker and the plain skin worn, two more sneakers
    // and the wings owned, crystals to spend.
    for (RewardKey key : {RewardKey::Boots3, RewardKey::Boots5, RewardKey::Skin2})
        if (!RewardManager::IsRewardUnlocked(key)) RewardManager::UnlockReward(key);
    PlayerData::SetSneakerSelected(RewardKey::Boots1);
    PlayerData::SetSkinSelected(RewardKey::SkinNone);
    // Exactly this many, whatever the data directory held.
    if (const std::int64_t more = std::int64_t{kShopCrystals} - Wallet::Balance(); more >= 0)
        Wallet::Pay(more);
    else
        Wallet::Spend(static_cast<int>(-more));
    GameObject* screens = Templates::Instantiate(Templates::Load("Screens"));
    GameObject* drawButton = nullptr;
    if (screens) {
        const char* panels[] = {"Regular", "Epic", "Legendary"};
        if (Transform* t = screens->GetTransform()->Find(
                std::string("ShopPage/Screen/Middle/Panel/Back/Down/") + panels[page] +
                "/UnlockButton"))
            drawButton = t->GetGameObject();
    }
    bool held = false;
    looktool::LookHooks hooks;
    hooks.before = [&](int frame) {
        if (frame == kOpenAt) {
            PageManager::Open<ShopPage>();
            // Runs at most once: the loop serves as a null check on screens.
            for (GameObject* s = screens; s; s = nullptr)
                if (Transform* t = s->GetTransform()->Find("ShopPage"))
                    if (auto* shop = t->GetGameObject()->GetComponent<ShopPage>())
                        if (eng::PageView* view = shop->PageView()) view->GoToPage(page, false);
        }
        // An open-ended run (frames 0) has no last frame to count back from, so nothing is
        // pressed.
        if (draw && frames > 0 && drawButton) {
            if (frame == frames - kDrawBefore) {
                const Vector2 at = Centre(drawButton);
                eng::Input::InjectMove(at);
                eng::Input::InjectPointer(true, at, true);
                held = true;
            } else if (held) {
                // The release waits for the next call of the hook, so press and release never
                // share a frame.
                eng::Input::InjectPointer(false, eng::Input::PointerPosition(), true);
                held = false;
            }
        }
    };
    return looktool::RunLookFrames(frames, screenshot, hooks);
}

}  // namespace shoplook

#include "game/tools/EndScreensLook.h"

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "game/core/GameController.h"
#include "game/core/GameScene.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerSettings.h"
#include "game/core/PointerSource.h"
#include "game/core/RacePause.h"
#include "game/progression/BoxRewardController.h"
#include "game/progression/ChestRoomController.h"
#include "game/screens/ChestRoomPage.h"
#include "game/screens/FinishBonusLevelPage.h"
#include "game/screens/FinishPage.h"
#include "game/screens/FlyController.h"
#include "game/screens/LoosePage.h"
#include "game/screens/PageManager.h"
#include "game/screens/RevivePage.h"
#include "game/screens/RewardPage.h"
#include "game/screens/SettingsPanel.h"
#include "game/tools/ScreenBot.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakersParent.h"

namespace endlook {

namespace {

constexpr int kFrameBudget = 60 * 120;  // two minutes of game time to reach the screen

bool IsPage(const char* typeName) {
    const BasePage* page = PageManager::OpenedPage();
    return page && std::string_view(page->TypeName()) == typeName;
}

bool IsFinishScene(std::string_view scene) {
    return scene == "finish-look" || scene == "finish-coming-look" ||
           scene == "finish-owned-look" || scene == "finish-declined-look";
}

bool Shown(const ButtonScript* b) {
    return b && b->GetGameObject()->ActiveInHierarchy() && b->IsEnabled();
}

}  // namespace

bool IsEndLookScene(std::string_view scene) {
    return scene == "bonus-finish-look" || scene == "revive-look" || scene == "defeat-look" ||
           scene == "chest-room-look" || scene == "chest-room-won-look" || IsFinishScene(scene) ||
           scene == "reward-look" || scene == "settings-look" || scene == "pause-look";
}

int Run(std::string_view scene, const std::string& screenshot, int frames) {
    if (!eng::Platform::Init(eng::PlatformOptions{})) return 1;
    const bool defeat = scene == "defeat-look";
    // The pause menu over a plain level's race, from the first level like the finish.
    const bool finish = IsFinishScene(scene) || scene == "reward-look" || scene == "pause-look";
    const bool chestWon = scene == "chest-room-won-look";
    // Level 5 is the first bonus level; on level 3 (the third shipped level) a rival
    // finishes quickly when the player stands still.
    // The finish and reward screens come after the first level.
    eng::Prefs::SetInt(PlayerData::KeyCurrentLevel, defeat ? 3 : finish ? 1 : 5);
    eng::Prefs::SetInt(PlayerData::KeyCurrentLevelIndexGenerator, defeat ? 2 : finish ? 0 : 4);
    if (scene == "reward-look") eng::Prefs::SetInt(BoxRewardController::KeyBoxRewardProgress, 10);
    // Three keys held: the game screen sends the player to the chest room at once.
    if (scene == "chest-room-look" || chestWon)
        eng::Prefs::SetInt(ChestRoomController::KeyCount, 3);
    // The first box (30) is ready at 10, still coming at 0; or every box prize is owned.
    if (scene == "finish-look" || scene == "finish-declined-look")
        eng::Prefs::SetInt("BoxRewardProgress", 10);
    if (scene == "finish-owned-look")
        for (const char* key : {"Boots2", "Boots3", "Boots4", "Boots5", "Boots6", "Skin1", "Skin2"})
            eng::Prefs::SetInt(key, 1);
    eng::Prefs::Save();
    PointerSource::IsHeld = [] { return eng::Input::IsPointerHeld(); };
    GameScene::Register();
    eng::Scene::LoadSceneImmediate(GameScene::kMain);
    ScreenBot bot(!defeat);
    bool slipped = false;
    int running = 0, since = -1, declined = -1;
    int rc = 2;
    for (int f = 0; f < kFrameBudget && !eng::Platform::ShouldQuit(); ++f) {
        // The bot leaves the screen being looked at alone.
        const bool press = scene != "settings-look" && !RacePause::IsPaused() &&
                           !(scene == "revive-look" && slipped) &&
                           !(defeat && IsPage(LoosePage::kTypeName)) &&
                           !(IsFinishScene(scene) && IsPage(FinishPage::kTypeName)) &&
                           !(chestWon && IsPage(ChestRoomPage::kTypeName)) &&
                           !(scene == "reward-look" && IsPage(RewardPage::kTypeName));
        if (press) bot.BeforeFrame();
        eng::FrameLoop::RunFrame(1.0f / 60.0f);
        if (GameController::IsGameStarted()) ++running;
        bool shoot = false;
        if (scene == "bonus-finish-look" && IsPage(FinishBonusLevelPage::kTypeName)) {
            const FlyController* fly = PageManager::GetPage<FinishBonusLevelPage>()->Fly();
            if (fly && fly->FlyGemCount() > 0 && since < 0) since = 0;
            shoot = since >= 0 && ++since == 18;  // the gems have burst and head home
        } else if (scene == "revive-look") {
            if (!slipped && running > 150 && LevelGenerator::IsBonusLevelSpawned) {
                const auto& players = GameController::PlayerSneakerParents();
                if (!players.empty() && players.front()) {
                    slipped = true;
                    eng::Input::InjectPointer(false, eng::Input::PointerPosition(), true);
                    GameController::Dead(players.front()->_leftSneaker.Get(), false, nullptr);
                }
            }
            if (IsPage(RevivePage::kTypeName)) shoot = ++since == 270;  // 4.5 s in
        } else if (scene == "chest-room-look" && IsPage(ChestRoomPage::kTypeName)) {
            const FlyController* fly = PageManager::GetPage<ChestRoomPage>()->Fly();
            if (fly && fly->FlyGemCount() > 0 && since < 0) since = 0;
            shoot = since >= 0 && ++since == 18;  // a chest's gems on their way to the count
        } else if (chestWon && IsPage(ChestRoomPage::kTypeName)) {
            // The main chest opened by hand: the room's prize is won.
            ChestRoomPage* room = PageManager::GetPage<ChestRoomPage>();
            if (++since == 30 && room->MainChest() >= 0)
                if (ChestRoomItem* main = room->Items()[room->MainChest()].Get())
                    main->ClaimRewardButtonCLick();
            shoot = since == 60;
        } else if (IsFinishScene(scene) && IsPage(FinishPage::kTypeName)) {
            const FinishPage* page = FinishPage::Instance();
            const bool offered = Shown(page->ClaimRewardButton());
            if (since < 0 && (offered || Shown(page->NextLevelButton()))) since = 0;
            if (since >= 0) ++since;
            if (scene == "finish-declined-look") {
                // No thanks once it has come in; the shot is taken in the next race.
                if (declined < 0 && page->NoThanksGroup()->GetGameObject()->ActiveSelf() &&
                    since > 60 * 4) {
                    declined = 0;
                    FinishPage::Instance()->NoThanksButtonClick();
                }
            } else {
                // By default once the 3D box has come, and the claim button with it.
                shoot = since == (frames > 0 ? frames : offered ? 60 : 20);
            }
        } else if (declined >= 0 && GameController::IsGameStarted()) {
            shoot = ++declined == 150;  // the next race under way
        } else if (defeat && IsPage(LoosePage::kTypeName)) {
            shoot = ++since == 100;  // the continue button has come in
        } else if (scene == "reward-look" && IsPage(RewardPage::kTypeName)) {
            shoot = ++since == (frames > 0 ? frames : 60);  // the sneakers have popped in
        } else if (scene == "settings-look") {
            // The waiting screen's gear pressed, music switched off.
            if (f == 60) {
                SettingsPanel::Show();
                PlayerSettings::SetMusicOn(false);
            }
            shoot = f == 60 + 30;
        } else if (scene == "pause-look") {
            // Two seconds into the race, paused; the menu has popped in.
            if (running == 120 && !RacePause::IsPaused()) RacePause::Request();
            if (RacePause::IsPaused()) shoot = ++since == 30;
        }
        if (shoot) {
            rc = screenshot.empty() || eng::Platform::SaveScreenshot(screenshot) ? 0 : 3;
            break;
        }
        eng::Platform::Present();
    }
    if (rc == 2) eng::Log::Error(std::string(scene) + ": the screen was not reached");
    eng::FrameLoop::ResetWorld();
    eng::Platform::Shutdown();
    return rc;
}

}  // namespace endlook

/*
 * Moves the game screen between waiting for a tap and racing. Open picks the state from
 * GameController, and OnStartGameClicked makes the crossing while the page is up, swapping the
 * logo for the information group. The logo and that group change through FadeIn and FadeOut,
 * chained by completion callbacks so that one is gone before the other appears, while the two
 * buttons slide on tweens kept in members. Delayed callbacks that return to the page hold a Ref
 * and check it, since the page may be destroyed before they run.
 */
#include "game/screens/GamePage.h"

#include "game/progression/ChestRoomController.h"
#include "game/screens/ChestRoomPage.h"

#include "engine/tween/Tweens.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/GameController.h"
#include "game/core/LevelGenerator.h"
#include "game/core/UiTweens.h"
#include "game/screens/ButtonScript.h"
#include "game/screens/CountCrystalsIndicator.h"
#include "game/screens/LevelProgressUI.h"
#include "game/screens/PageManager.h"
#include "game/screens/ShopPage.h"
#include "game/screens/TapAndReleaseAnimator.h"
#include "game/screens/UITextController.h"

HOPLANE_REGISTER_COMPONENT(GamePage)
HOPLANE_REGISTER_COMPONENT(TapToStartArea)

using eng::Ease;
using eng::Tweens;

void GamePage::Reflect(FieldList<GamePage>& f) {
    ReflectPage(f);
    f.Field("_topPanelBonusLevel", &GamePage::_topPanelBonusLevel)
        .Field("_topPanelDefault", &GamePage::_topPanelDefault)
        .Field("_levelIndicatorDefault", &GamePage::_levelIndicatorDefault)
        .Field("_levelIndicatorBonus", &GamePage::_levelIndicatorBonus)
        .Field("_boosterProgressBar", &GamePage::_boosterProgressBar)
        .Field("_tapAndReleaseAnimator", &GamePage::_tapAndReleaseAnimator)
        .Field("_logo", &GamePage::_logo)
        .Field("_shopBtn", &GamePage::_shopBtn)
        .Field("_skipLevelButton", &GamePage::_skipLevelButton)
        .Field("_gameInfoRoot", &GamePage::_gameInfoRoot)
        .Field("_countCrystalsIndicator", &GamePage::_countCrystalsIndicator)
        .Field("_startTapArea", &GamePage::_startTapArea);
}

namespace {

// A missing rectangle and one without a ButtonScript both give null, so Awake simply skips that
// button's listener.
ButtonScript* ButtonOn(const eng::AnchoredRect* rect) {
    return rect ? rect->GetGameObject()->GetComponent<ButtonScript>() : nullptr;
}

GameObject* HintObject(const TapAndReleaseAnimator* hint) {
    return hint ? hint->GetGameObject() : nullptr;
}

}  // namespace

void GamePage::Awake() {
    _progressChanged = LevelProgressUI::ProgressChanged.Listen(this, &GamePage::ProgressChanged);
    _bonusLevel =
        LevelGenerator::IsBonusLevelSpawnedEvent.Listen(this, &GamePage::IsBonusLevelSpawnedEvent);
    // Picks the default panels right away, so one of each bonus/default pair is already hidden
    // before the first event arrives.
    IsBonusLevelSpawnedEvent(false);
    _instance = this;
    // _startDelay starts true and is cleared only here, so presses in the first 0.5 seconds are
    // dropped by OnStartGameClicked.
    Routines::Delay(this, kStartDelay, [self = Ref<GamePage>(this)] {
        if (GamePage* page = self.Get()) page->_startDelay = false;
    });
    if (TapToStartArea* area = _startTapArea.Get())
        _tap = area->Pressed.Listen(this, &GamePage::OnStartGameClicked);
    if (ButtonScript* shop = ButtonOn(_shopBtn.Get()))
        _shopClick = shop->onClick.Listen(this, &GamePage::OnShopButtonClicked);
    if (ButtonScript* skip = ButtonOn(_skipLevelButton.Get()))
        _skipClick = skip->onClick.Listen(this, &GamePage::SkipLevelButtonPressed);
}

void GamePage::Start() {
    _rewardedReady =
        ApplicationObserver::RewardedReady.Listen([self = Ref<GamePage>(this)](bool ready) {
            if (GamePage* page = self.Get()) page->ShowSkipButton(ready);
        });
    // The listener hears only later changes, so the present readiness is applied by hand.
    ShowSkipButton(ApplicationObserver::IsReady);
}

void GamePage::OnDestroy() {
    _shopbtnAnimation.Kill();
    _skipbtnAnimation.Kill();
    // A newer page's Awake may already have taken the instance over; destroying the older page
    // must not clear it.
    if (_instance.Get() == this) _instance.Reset();
}

void GamePage::IsBonusLevelSpawnedEvent(bool isBonusLevel) {
    uitween::SetActive(_topPanelBonusLevel.Get(), isBonusLevel);
    uitween::SetActive(_levelIndicatorBonus.Get(), isBonusLevel);
    uitween::SetActive(_topPanelDefault.Get(), !isBonusLevel);
    uitween::SetActive(_levelIndicatorDefault.Get(), !isBonusLevel);
}

void GamePage::ProgressChanged(float percent) {
    // Without this check, progress below the limit would switch the hint back on after Close has
    // hidden it.
    if (GetPageState() != PageState::Open) return;
    // With the limit at 4, 3.9 percent keeps the hint and exactly 4 hides it; a fall back below 4
    // shows it again.
    uitween::SetActive(HintObject(_tapAndReleaseAnimator.Get()), percent < kHintUntil);
}

// The hint and the crystal count are switched on for both states; with a race already running,
// OpenWithStartedGame hides the count again.
void GamePage::Open() {
    uitween::SetActive(HintObject(_tapAndReleaseAnimator.Get()), true);
    if (CountCrystalsIndicator* crystals = _countCrystalsIndicator.Get()) crystals->Show();
    UITextController::GamePageOpen();
    if (GameController::IsGameStarted()) {
        OpenWithStartedGame();
        return;
    }
    ShowBtnShop(true);
    // The logo waits for the information group's 0.2 second fade. With no such group FadeOut calls
    // back at once, so the logo still appears.
    HideInfoRoot([self = Ref<GamePage>(this)] {
        if (GamePage* page = self.Get()) page->ShowLogo();
    });
    // Three keys held: the chest room first (this page closes again; its tweens run on).
    if (ChestRoomController::IsChestRoomReady()) PageManager::Open<ChestRoomPage>();
}

// Sets the racing look directly instead of fading to it, apart from the sliding buttons, because
// there is no start tap to lead into it.
void GamePage::OpenWithStartedGame() {
    ShowBtnShop(false);
    if (CountCrystalsIndicator* crystals = _countCrystalsIndicator.Get()) crystals->Hide();
    ApplicationObserver::LockInput = false;
    if (eng::UiGroup* logo = _logo.Get()) logo->GetGameObject()->SetActive(false);
    if (eng::UiGroup* info = _gameInfoRoot.Get()) {
        // A fade still running would keep writing alpha and scale over the values set below, and
        // the end of a FadeOut would switch the group off. The sequence is bound to the group, the
        // scaling acts on its transform, so both are killed.
        Tweens::Kill(info);
        Tweens::Kill(info->GetTransform());
        info->Alpha = 1;
        info->GetTransform()->SetLocalScale(Vector3::One());
        info->GetGameObject()->SetActive(true);
    }
    ShowSkipButton(ApplicationObserver::IsReady);
}

void GamePage::OnStartGameClicked() {
    // The tap area reports presses during the race too, so a started game must be turned away here
    // or it would be started again.
    if (_startDelay || GameController::IsGameStarted()) return;
    GameController::StartGameplay();
    ShowBtnShop(false);
    if (CountCrystalsIndicator* crystals = _countCrystalsIndicator.Get()) crystals->Hide();
    ApplicationObserver::LockInput = false;
    // The information group starts to fade in once the logo is gone, so the swap takes about 0.4
    // seconds, while the shop button slides out alongside for 0.7.
    HideLogo([self = Ref<GamePage>(this)] {
        if (GamePage* page = self.Get()) page->ShowInfoRoot();
    });
    ShowSkipButton(ApplicationObserver::IsReady);
}

void GamePage::Close() {
    uitween::SetActive(HintObject(_tapAndReleaseAnimator.Get()), false);
    // Undone by OnStartGameClicked or OpenWithStartedGame, the two places here that unlock input
    // for a race.
    ApplicationObserver::LockInput = true;
    ShowBtnShop(false);
}

void GamePage::OnShopButtonClicked() {
    ShowBtnShop(false);
    PageManager::Open<ShopPage>();
}

void GamePage::SkipLevelButtonPressed() {
    ShowSkipButton(false);
}

void GamePage::ShowBtnShop(bool toShow, std::function<void()> onComplete) {
    // Ends the earlier slide first, so that a quick hide after a show does not leave two tweens
    // pulling the same X to 0 and to -398.
    _shopbtnAnimation.Kill();
    _shopbtnAnimation =
        uitween::AnchorPosX(_shopBtn.Get(), toShow ? kShopShownX : kShopHiddenX, kSlideTime)
            .SetEase(Ease::InOutBack)
            .OnComplete([done = std::move(onComplete)] {
                if (done) done();
            });
}

// Works like ShowBtnShop but towards the other side: hiding raises X from -300 to 50, where the
// shop button's hidden X is lower than its shown one.
void GamePage::ShowSkipButton(bool toShow, std::function<void()> onComplete) {
    _skipbtnAnimation.Kill();
    _skipbtnAnimation =
        uitween::AnchorPosX(_skipLevelButton.Get(), toShow ? kSkipShownX : kSkipHiddenX, kSlideTime)
            .SetEase(Ease::InOutBack)
            .OnComplete([done = std::move(onComplete)] {
                if (done) done();
            });
}

// Runs scale and alpha together from their present values up to 1. It does not activate the
// object, so callers do that first. A missing group counts as already finished, which keeps
// chained callbacks going.
void GamePage::FadeIn(eng::UiGroup* group, std::function<void()> onComplete) {
    if (!group) {
        if (onComplete) onComplete();
        return;
    }
    Transform* t = group->GetTransform();
    Tweens::NewSequence()
        .Append(Tweens::Scale(t, 1.0f, kFadeTime))
        .Join(uitween::FadeGroup(group, 1.0f, kFadeTime))
        .OnComplete([done = std::move(onComplete)] {
            if (done) done();
        })
        .SetTarget(group);
}

void GamePage::FadeOut(eng::UiGroup* group, std::function<void()> onComplete) {
    if (!group) {
        if (onComplete) onComplete();
        return;
    }
    Transform* t = group->GetTransform();
    // The callback runs only after the fade, so the object is held by a Ref and checked again
    // there.
    Ref<GameObject> go(group->GetGameObject());
    Tweens::NewSequence()
        .Append(Tweens::Scale(t, 0.0f, kFadeTime))
        .Join(uitween::FadeGroup(group, 0.0f, kFadeTime))
        .OnComplete([done = std::move(onComplete), go] {
            // Runs before the object is switched off, so the callback must not show this same
            // group again: the next line would hide it at once.
            if (done) done();
            if (GameObject* g = go.Get()) g->SetActive(false);
        })
        .SetTarget(group);
}

void GamePage::ShowLogo(std::function<void()> onComplete) {
    eng::UiGroup* logo = _logo.Get();
    // FadeOut leaves the object inactive at scale 0 and alpha 0, so after a hide the logo grows
    // from nothing.
    if (logo) logo->GetGameObject()->SetActive(true);
    FadeIn(logo, std::move(onComplete));
}

void GamePage::HideLogo(std::function<void()> onComplete) {
    FadeOut(_logo.Get(), std::move(onComplete));
}

void GamePage::ShowInfoRoot(std::function<void()> onComplete) {
    eng::UiGroup* info = _gameInfoRoot.Get();
    if (info) {
        info->GetGameObject()->SetActive(true);
        // OpenWithStartedGame leaves alpha at 1; starting from 0 makes the fade visible whatever
        // was set before.
        info->Alpha = 0;
    }
    FadeIn(info, std::move(onComplete));
}

void GamePage::HideInfoRoot(std::function<void()> onComplete) {
    FadeOut(_gameInfoRoot.Get(), std::move(onComplete));
}

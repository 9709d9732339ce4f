#pragma once
// The game screen: the start page and the page shown during a race. Waiting, it shows
// the logo, the crystal count, the shop button and the tap hint, and a press anywhere
// on its tap area starts the race; racing, it shows the information group (level
// label, progress line, boost bar). The skip-level button follows the rewarded
// readiness, which nothing raises, so it rests at its hidden place.
#include <functional>

#include "engine/tween/Tween.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "game/config/EngineTypes.h"
#include "game/screens/BasePage.h"
#include "game/screens/IStartPage.h"

class ButtonScript;
class CountCrystalsIndicator;
class TapAndReleaseAnimator;

/// The tap-to-start area: the whole screen under the buttons. It answers the press,
/// not the click, so the finger that starts the race is already the one that walks.
class TapToStartArea final : public Component, public eng::PressListener {
public:
    const char* TypeName() const override { return "TapToStartArea"; }
    static void Reflect(FieldList<TapToStartArea>& f) { (void)f; }

    /// A press began on the area.
    Event<> Pressed;

    void OnPointerDown(const eng::PointerEventData&) override { Pressed.Raise(); }
};

class GamePage final : public BasePage, public IStartPage {
public:
    static constexpr const char* kTypeName = "GamePage";
    const char* TypeName() const override { return kTypeName; }
    static void Reflect(FieldList<GamePage>& f);

    static constexpr float kStartDelay = 0.5f;  // seconds after creation before a tap counts
    static constexpr float kSlideTime = 0.7f;   // seconds, in-out-back
    static constexpr float kShopShownX = 0, kShopHiddenX = -398;  // anchored X, canvas units
    static constexpr float kSkipShownX = -300, kSkipHiddenX = 50;
    static constexpr float kFadeTime = 0.2f;  // seconds, logo and information group
    static constexpr float kHintUntil = 4;    // percent of progress that retires the tap hint

    void Open() override;
    void Close() override;

    void OnStartGameClicked();
    void OnShopButtonClicked();
    void SkipLevelButtonPressed();

    void ShowBtnShop(bool toShow, std::function<void()> onComplete = nullptr);
    void ShowSkipButton(bool toShow, std::function<void()> onComplete = nullptr);
    void ShowLogo(std::function<void()> onComplete = nullptr);
    void HideLogo(std::function<void()> onComplete = nullptr);
    void ShowInfoRoot(std::function<void()> onComplete = nullptr);
    void HideInfoRoot(std::function<void()> onComplete = nullptr);
    void OpenWithStartedGame();

    /// Whether taps are still ignored after creation.
    bool StartDelay() const { return _startDelay; }
    static GamePage* Instance() { return _instance.Get(); }
    /// The tap area, for tools that press it as a player would.
    TapToStartArea* StartTapArea() const { return _startTapArea.Get(); }

    /// Forgets the instance (tests).
    static void Reset() { _instance.Reset(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ProgressChanged(float percent);
    void IsBonusLevelSpawnedEvent(bool isBonusLevel);
    void FadeIn(eng::UiGroup* group, std::function<void()> onComplete);
    void FadeOut(eng::UiGroup* group, std::function<void()> onComplete);

    Ref<GameObject> _topPanelBonusLevel;
    Ref<GameObject> _topPanelDefault;
    Ref<GameObject> _levelIndicatorDefault;
    Ref<GameObject> _levelIndicatorBonus;
    Ref<eng::AnchoredRect> _boosterProgressBar;
    Ref<TapAndReleaseAnimator> _tapAndReleaseAnimator;
    Ref<eng::UiGroup> _logo;
    Ref<eng::AnchoredRect> _shopBtn;
    Ref<eng::AnchoredRect> _skipLevelButton;
    Ref<eng::UiGroup> _gameInfoRoot;
    Ref<CountCrystalsIndicator> _countCrystalsIndicator;
    Ref<TapToStartArea> _startTapArea;

    eng::Tween _shopbtnAnimation;
    eng::Tween _skipbtnAnimation;
    bool _startDelay = true;

    Subscription _progressChanged, _bonusLevel, _rewardedReady;
    Subscription _tap, _shopClick, _skipClick;

    static inline Ref<GamePage> _instance;
};

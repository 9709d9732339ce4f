#pragma once
// The bonus level's finish: the crystals collected on the level, a claim x5 (granted
// at once) and, a second later, a plain claim. Either claim flies the crystals as gems
// into the counter, credits them and goes on to the next level.
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/config/EngineTypes.h"
#include "game/screens/BasePage.h"
#include "game/screens/ButtonScript.h"
#include "game/screens/CollectedCrystalIndicator.h"
#include "game/screens/FlyController.h"

class FinishBonusLevelPage final : public BasePage {
public:
    static constexpr const char* kTypeName = "FinishBonusLevelPage";
    const char* TypeName() const override { return kTypeName; }
    static void Reflect(FieldList<FinishBonusLevelPage>& f);

    static constexpr int kBonusFactor = 5;
    static constexpr float kCountUpTime = 1.0f;      // seconds, the x5 count
    static constexpr float kClaimDelay = 1.0f;       // seconds after x5 comes in
    static constexpr float kBackTime = 0.2f;         // seconds
    static constexpr float kVictoryBackTime = 0.5f;  // seconds
    static constexpr float kFadeOutTime = 0.25f;     // seconds

    void Open() override;
    void Close() override {}
    void ClaimButtonClick();
    void ClaimX5ButtonClick();
    /// The x5 offer granted: the count goes up five-fold, then flies.
    void ShowedReward(bool isShow);

    ButtonScript* ClaimButton() const { return _claimButton.Get(); }
    ButtonScript* ClaimX5Button() const { return _claimX5Button.Get(); }
    bool ClaimStarted() const { return _closedAnimation; }
    FlyController* Fly() const { return _flyController.Get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    void ShowButtons();
    void HideButtons();
    /// Flies the collected crystals into the counter, then leaves.
    void FlyCrystals(int collected);
    void Leave();

    float _flocePause = 0.5f;
    Ref<Transform> _gemStart, _gemFinish;
    Ref<FlyController> _flyController;
    Ref<ButtonScript> _claimButton, _claimX5Button;
    Ref<eng::Image> _back;
    Ref<eng::UiGroup> _uiParent, _victoryBack;
    float _topPanelShowDuration = 0.1f, _middlePanelShowDuration = 0.1f,
          _downPanelShowDuration = 0.1f;
    Ref<eng::UiGroup> _topPanel, _middlePanel, _downPanel;
    Ref<CollectedCrystalIndicator> _collectedCrystalIndicator;
    Color _startColor{0.106f, 0.122f, 0.227f, 0.6f};

    eng::Sequence _openSequence;
    bool _closedAnimation = false;
    int _toShow = 0;  // crystals paid by this page that the counters do not show yet
    eng::Sequence _showClaimButton;
    eng::Tween _countUp;
    eng::Sequence _leave;
    Subscription _claimClick, _claimX5Click;
};

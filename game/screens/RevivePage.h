#pragma once
// The second chance on a bonus level: the crystals collected so far, a revive button
// (granted at once) and a 10-second countdown ring; after 3 s a no-thanks button fades
// in. Revive puts the walker back into the race; no thanks, or the countdown running
// out, banks the collected crystals with a gem flight and ends the level as lost.
#include "engine/scene/Routine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/config/EngineTypes.h"
#include "game/screens/AdsButton.h"
#include "game/screens/BasePage.h"
#include "game/screens/CollectedCrystalIndicator.h"
#include "game/screens/FlyController.h"
#include "game/screens/ReviveTimer.h"
#include "game/walkers/SneakersParent.h"

class RevivePage final : public BasePage {
public:
    static constexpr const char* kTypeName = "RevivePage";
    const char* TypeName() const override { return kTypeName; }
    static void Reflect(FieldList<RevivePage>& f);

    static constexpr float kNoThanksDelay = 3.0f;  // seconds before no thanks comes in
    static constexpr float kNoThanksFade = 3.0f;   // seconds of its fade
    static constexpr float kBackTime = 0.2f;       // seconds
    static constexpr float kFadeOutTime = 0.25f;   // seconds

    /// The dead player walker to revive (set as the death is offered, before the page
    /// opens; cleared on close).
    static inline Ref<::SneakersParent> SneakersParent;

    void Open() override;
    void Close() override;
    void ReviveButtonClick();
    void NoThanksButtonCLick();
    /// The revive offer granted: the walker comes back.
    void ShowSkipReward(bool isShown);

    ButtonScript* ReviveButton() const { return _reviveButton.Get(); }
    ButtonScript* NoThanksButton() const { return _noThanksButton.Get(); }
    bool NoThanksStarted() const { return _noThanksButtonClick; }
    bool ReviveTaken() const { return _reviveTaken; }
    ReviveTimer* Timer() const { return _reviveTimer.Get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    void HideButtons();
    void StopNoThanksDelay();
    /// Waits, fades the page out, runs work, then clears the backdrop.
    void Leave(void (*work)());

    float _flocePause = 0.5f;
    Ref<Transform> _gemStart, _gemFinish;
    Ref<FlyController> _flyController;
    Ref<eng::UiGroup> _uiParent;
    Ref<eng::Image> _back;
    float _topPanelShowDuration = 0.1f, _middlePanelShowDuration = 0.1f,
          _downPanelShowDuration = 0.1f;
    Ref<eng::UiGroup> _topPanel, _middlePanel, _downPanel;
    Ref<CollectedCrystalIndicator> _collectedCrystalIndicator;
    float _reviveTime = 10.0f;
    Ref<AdsButton> _reviveButton;
    Ref<eng::UiGroup> _noThanks;
    Ref<ButtonScript> _noThanksButton;  // the button inside _noThanks
    Ref<ReviveTimer> _reviveTimer;
    Color _startColor{0.106f, 0.122f, 0.227f, 0.6f};

    eng::Sequence _openSequence;
    eng::Sequence _waitShowNoShanks;
    eng::Sequence _leave;
    bool _noThanksButtonClick = false;
    bool _reviveTaken = false;  // a revive is on its way: the countdown's end is ignored
    Subscription _reviveClick, _noThanksClick;
    Subscription _reviveOffered;  // a bonus-level death hands the walker here
};

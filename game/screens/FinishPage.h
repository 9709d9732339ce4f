#pragma once
// The finish screen of a won normal level. A victory entrance, then the box bar
// advancing by one level's step; a ready box turns from its picture into the 3D box
// and is offered (claim, or no thanks after a delay), else the next-level button comes
// in. Every way out ends in the next level (a claim by way of the reward screen).
#include "engine/render/Material.h"
#include "engine/scene/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/config/EngineTypes.h"
#include "game/screens/BasePage.h"
#include "game/screens/BoxProgressWidget.h"
#include "game/screens/ButtonScript.h"
#include "game/screens/CountCrystalsIndicator.h"
#include "game/screens/ShowHide.h"

class FinishPage final : public BasePage {
public:
    static constexpr const char* kTypeName = "FinishPage";
    const char* TypeName() const override { return kTypeName; }
    static void Reflect(FieldList<FinishPage>& f);

    // seconds
    static constexpr float kTopTime = 0.5f;          // top block in (in-out-back)
    static constexpr float kHoldTime = 2.0f;         // before the backdrop colours
    static constexpr float kBackTime = 0.2f;         // backdrop to its colour
    static constexpr float kBoxStepDelay = 0.5f;     // before the ribbons and the bar
    static constexpr float kBoxOutTime = 0.3f;       // the box picture shrinking (in-back 10)
    static constexpr float kBox3DInTime = 0.3f;      // the 3D box growing (out-back 10)
    static constexpr float kLabelOutTime = 0.2f;     // the label fading with it
    static constexpr float kNoThanksDelay = 3.0f;    // from the claim button to no thanks
    static constexpr float kNoThanksFade = 3.0f;     // no thanks fading in
    static constexpr float kClaimTime = 0.5f;        // the box bursting open
    static constexpr float kClaimBoxScale = 8.0f;    // the 3D box's scale at the burst
    static constexpr float kLeaveTime = 0.25f;       // the page fading out, then the backdrop
    static constexpr float kColorChangeTime = 1.0f;  // DoColorChange

    // The caption under the gift picture.
    static constexpr const char* kCaptionReady = "A GIFT IS WAITING";
    static constexpr const char* kCaptionComing = "YOUR NEXT GIFT";
    static constexpr const char* kCaptionAllOwned = "ALL GIFTS WON!";

    void Open() override;
    void Close() override;

    /// Bound to the claim button: the box is won, then the reward screen.
    void ClaimButtonClick();
    /// Bound to the no-thanks button: the box is forfeited, then the next level.
    void NoThanksButtonClick();
    /// Bound to the next-level button: one level's step of progress, then the next level.
    void NextLevelButtonClick();
    /// Fades the backdrop of the finish page to its colour (the camera reached the finish).
    static void DoColorChange();

    static FinishPage* Instance() { return _instance.Get(); }
    ButtonScript* NextLevelButton() const { return _nextLevelButton.Get(); }
    ButtonScript* ClaimRewardButton() const { return _claimRewardButton.Get(); }
    ButtonScript* NoThanksButton() const;
    BoxProgressWidget* ProgressWidget() const { return progressWidget.Get(); }
    eng::UiGroup* NoThanksGroup() const { return _noThanks.Get(); }
    eng::UiGroup* Box3D() const { return _3DBox.Get(); }
    eng::UiGroup* Splash() const { return _splash.Get(); }
    ShowHide* RibonReward() const { return _ribonReward.Get(); }
    ShowHide* RibonNotReward() const { return _ribonNotReward.Get(); }
    /// Forgets the instance (tests).
    static void Reset() { _instance.Reset(); }

    void Awake() override;
    void OnDestroy() override;

    // The box material's property names.
    static constexpr const char* ToonColor = "_ToonColor";
    static constexpr const char* Intensity = "_Intensity";

private:
    void ClaimReward();
    void SetCaption(const char* caption);
    void BoxStep();
    void BoxFinished();
    void StartNoThanksDelay();
    void StopNoThanks();
    void LeavePage();
    void KillTweens();

    Ref<eng::UiGroup> _uiParent;
    Ref<eng::Image> _back;
    Ref<ButtonScript> _nextLevelButton;
    Ref<ButtonScript> _claimRewardButton;
    Ref<eng::UiGroup> _box;
    Ref<eng::UiGroup> _label;
    Ref<eng::UiGroup> _topGroup;
    Ref<eng::UiGroup> _3DBox;
    Ref<eng::UiGroup> _splash;
    Ref<eng::UiGroup> _noThanks;
    Ref<CountCrystalsIndicator> _countCrystalsIndicator;
    Ref<BoxProgressWidget> progressWidget;
    Color _startColor{0.106f, 0.122f, 0.227f, 0.45f};
    std::string _boxMaterialName;
    std::shared_ptr<eng::Material> _boxMaterial;
    Color _toonStartColor{0, 0, 0, 1};
    Color _emissionStartColor{0.1f, 0.1f, 0.1f, 1};
    Ref<ShowHide> _ribonReward, _ribonNotReward, _levelIndicator;

    eng::RoutineHandle _waitShowNoShanks;
    eng::Tween _noThanksFade;
    eng::Tween _sequence;   // the running entrance, box, claim or leave sequence
    eng::Tween _backTween;  // the backdrop colour
    eng::RoutineHandle _boxStepWait;
    bool _noThanksButtonCLicked = false;
    bool _nextButtonCLicked = false;
    bool _leaving = false;  // one way out per opening: claim, no thanks or next level

    Subscription _claimClick, _nextClick, _noThanksClick, _finishView;

    static inline Ref<FinishPage> _instance;
};

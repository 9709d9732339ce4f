#pragma once
// The reward screen after a box claim: the won sneakers (or the sneakers in the won
// skin) in the 3D preview, their name, and a next button to the next level.
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/config/EngineTypes.h"
#include "game/config/RewardKey.h"
#include "game/screens/BasePage.h"
#include "game/screens/ButtonScript.h"

class RewardPage final : public BasePage {
public:
    static constexpr const char* kTypeName = "RewardPage";
    const char* TypeName() const override { return kTypeName; }
    static void Reflect(FieldList<RewardPage>& f);

    static constexpr float kBackTime = 0.5f;   // seconds, backdrop to its end colour
    static constexpr float kBootsTime = 0.3f;  // seconds, the picture growing (out-bounce)
    static constexpr float kLeaveTime = 0.25f;

    void Open() override;
    void Close() override;
    /// Bound to the next button: the next level, once per opening.
    void NextButtonCLick();

    ButtonScript* NextButton() const { return _nextButton.Get(); }
    /// The reward the page shows: the last one unlocked.
    RewardKey ShownReward() const { return _lastUnlocked; }
    /// The title label's text (the outline copies under it say the same).
    eng::Text* Title() const;

    void Awake() override;
    void OnDestroy() override;

private:
    Ref<eng::UiGroup> _uiParent;
    Ref<eng::Image> _back;
    Ref<eng::UiGroup> _boots;
    Ref<ButtonScript> _nextButton;
    Ref<Transform> _title;  // the label saying what was won, with its outline copies
    Color _startColor{1, 1, 1, 0.9f};
    Color _endColor{0.106f, 0.122f, 0.227f, 0.45f};
    bool _nextButtonCLicked = false;
    RewardKey _lastUnlocked = RewardKey::Boots1;

    eng::Tween _sequence;
    Subscription _nextClick, _unlocked;
};

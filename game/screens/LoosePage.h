#pragma once
// The defeat screen: the defeat title comes in in three steps, then a tap to continue
// restarts the level (a lost bonus level goes on to the next one).
#include "engine/tween/Tweens.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/config/EngineTypes.h"
#include "game/screens/BasePage.h"
#include "game/screens/ButtonScript.h"

class LoosePage final : public BasePage {
public:
    static constexpr const char* kTypeName = "LoosePage";
    const char* TypeName() const override { return kTypeName; }
    static void Reflect(FieldList<LoosePage>& f);

    static constexpr float kStepTime = 0.5f;   // seconds, each of the three steps
    static constexpr float kPopFade = 0.1f;    // seconds, a step's fade
    static constexpr float kHoldTime = 0.25f;  // seconds before the continue acts
    static constexpr float kEndTime = 0.25f;   // seconds, the backdrop to its end colour

    void Open() override;
    void Close() override { _nextButtonCLicked = false; }
    void RestartLevelButtonCLick();

    ButtonScript* ContinueButton() const { return _continueButton.Get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    Ref<eng::UiGroup> _uiParent;
    Ref<eng::AnchoredRect> _defeatText;
    Ref<eng::Image> _back;
    Ref<eng::UiGroup> _defeatTextGroup;
    Ref<eng::UiGroup> _tapToContinue;
    Ref<ButtonScript> _continueButton;  // the button of _tapToContinue
    Color _startColor{0.106f, 0.122f, 0.227f, 0.6f};
    Color _endColor{0.106f, 0.122f, 0.227f, 0.85f};
    Ref<eng::UiGroup> _label;
    bool _nextButtonCLicked = false;

    eng::Sequence _steps;
    eng::Sequence _leave;
    Subscription _continueClick;
};

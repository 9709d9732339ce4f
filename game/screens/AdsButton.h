#pragma once
// A button for a rewarded offer. There is no advertising layer: the button turns ready
// on the first step of its readiness routine and stays ready, and its click is a plain
// click whose handler grants the reward at once. Its look follows the ready flag: the
// ready or not-ready back sprite (from the ButtonStates cache) and the icon pair.
#include <string>

#include "engine/ui/Graphic.h"
#include "game/screens/ADSReadyCheker.h"
#include "game/screens/ButtonScript.h"
#include "game/screens/ButtonStates.h"
#include "game/screens/ButtonsIconChanger.h"

class AdsButton final : public ButtonScript {
public:
    const char* TypeName() const override { return "AdsButton"; }
    static void Reflect(FieldList<AdsButton>& f);

    static constexpr float kCheckPeriod = 5.0f;  // seconds between readiness checks

    /// The placement key of an offer; empty (and an error line) for a value out of range.
    static std::string PlacementKey(ADSReadyCheker offer);

    void Awake() override;
    void OnEnable() override;

    bool IsButtonReady() const { return _isButtonReady; }
    void SetIsButtonReady(bool value);
    const std::string& RewardPlace() const { return _myRewardPlace; }

    BackButtonState _defaultButtonState = BackButtonState::Green;
    BackButtonState _disalbeButtonState = BackButtonState::Grey;
    ADSReadyCheker _adsReadyCheker = ADSReadyCheker::Skip;
    Ref<eng::Image> _image;
    Ref<ButtonsIconChanger> _buttonsIconChanger;
    ButtonStatesData _defaultBackSprite;  // shown when ready
    ButtonStatesData _disableBackSprite;  // shown when not ready
    bool _isButtonReady = false;

private:
    void DataUpdate();
    void RefreshLook();
    Routine CheckState();

    RoutineHandle _checkState;
    Subscription _dataUpdated;
    std::string _myRewardPlace;
};

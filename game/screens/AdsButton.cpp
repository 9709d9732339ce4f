/*
 * Keeps a rewarded button's ready flag and its look together. Awake turns the offer into its
 * placement key, takes the back sprites from ButtonStates and starts the CheckState loop, which
 * OnEnable restarts. Changes made through SetIsButtonReady reach the image and icons by way of
 * RefreshLook.
 */
#include "game/screens/AdsButton.h"

#include "game/core/Advertisment.h"

HOPLANE_REGISTER_COMPONENT(AdsButton)

void AdsButton::Reflect(FieldList<AdsButton>& f) {
    ReflectButton(f);
    f.Field("_defaultButtonState", &AdsButton::_defaultButtonState)
        .Field("_disalbeButtonState", &AdsButton::_disalbeButtonState)
        .Field("_adsReadyCheker", &AdsButton::_adsReadyCheker)
        .Field("_image", &AdsButton::_image)
        .Field("_buttonsIconChanger", &AdsButton::_buttonsIconChanger)
        .Field("_defaultBackSprite", &AdsButton::_defaultBackSprite)
        .Field("_disableBackSprite", &AdsButton::_disableBackSprite)
        .Field("_isButtonReady", &AdsButton::_isButtonReady);
}

std::string AdsButton::PlacementKey(ADSReadyCheker offer) {
    switch (offer) {
        case ADSReadyCheker::Skip:
            return "ad_rewarded_skip";
        case ADSReadyCheker::PickupBonusCrystals:
            return "ad_rewarded_claim_bonus_crystals";
        case ADSReadyCheker::GetNewBoots:
            return "ad_rewarded_bootsReward";
        case ADSReadyCheker::ChestRoom:
            return "ad_rewarded_chestRoom";
        case ADSReadyCheker::Revive:
            return "ad_rewarded_revive";
    }
    // The switch has no default, so only a number outside the listed offers gets here.
    Log::Error("AdsButton: offer " + std::to_string(static_cast<int>(offer)) +
               " is out of range (0 to 4)");
    return {};
}

void AdsButton::Awake() {
    _myRewardPlace = PlacementKey(_adsReadyCheker);
    _defaultBackSprite.Resolve();
    _disableBackSprite.Resolve();
    _dataUpdated = ButtonStates::DataUpdated.Listen(this, &AdsButton::DataUpdate);
    // With the cache already filled, its sprites are read at once rather than on the next update.
    // Otherwise the button shows its own stored sprites until DataUpdated comes.
    if (ButtonStates::IsInit())
        DataUpdate();
    else
        RefreshLook();
    _checkState = StartRoutine(CheckState());
}

void AdsButton::OnEnable() {
    // The loop never ends by itself, so the earlier one is stopped first; otherwise Awake and each
    // enabling would add another.
    StopRoutine(_checkState);
    _checkState = StartRoutine(CheckState());
}

void AdsButton::DataUpdate() {
    _defaultBackSprite = ButtonStates::GetValue(_defaultButtonState);
    _disableBackSprite = ButtonStates::GetValue(_disalbeButtonState);
    RefreshLook();
}

void AdsButton::RefreshLook() {
    (_isButtonReady ? _defaultBackSprite : _disableBackSprite).ApplyTo(_image.Get());
    if (ButtonsIconChanger* icons = _buttonsIconChanger.Get()) icons->SetState(_isButtonReady);
}

void AdsButton::SetIsButtonReady(bool value) {
    // An unchanged value leaves the image and icons alone.
    if (value == _isButtonReady) return;
    _isButtonReady = value;
    RefreshLook();
}

Routine AdsButton::CheckState() {
    // Later passes matter only if the flag was set to false from outside: the button is then ready
    // again within about kCheckPeriod.
    for (;;) {
        // No advertising layer: an offer is always there to grant.
        if (!_isButtonReady) SetIsButtonReady(true);
        co_await WaitSeconds{kCheckPeriod};
    }
}

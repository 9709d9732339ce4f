/*
 * Keeps one shop tile's look in step with what the player owns and wears. The state is not set by
 * the tap itself: unlock and selection events lead to UpdateState, which works it out afresh from
 * RewardManager and PlayerData and hands it to SetState for painting. The draw's flash borrows the
 * tile's scale and back colour for a while, so SetState stops it before painting.
 */
#include "game/screens/ShopItem.h"

#include "engine/tween/Tweens.h"
#include "game/core/PlayerData.h"
#include "game/progression/RewardManager.h"
#include "game/screens/ButtonScript.h"

HOPLANE_REGISTER_COMPONENT(ShopItem)

template <>
struct eng::EnumNames<ShopItem::State> {
    // Same order as the values of State, 0 to 2, so that a value used as an index finds its own
    // name.
    static constexpr const char* names[] = {"Locked", "Disable", "Active"};
};

void ShopItem::Reflect(FieldList<ShopItem>& f) {
    f.Field("_backGround", &ShopItem::_backGround)
        .Field("_boots", &ShopItem::_boots)
        .Field("_lockIcon", &ShopItem::_lockIcon)
        .Field("_button", &ShopItem::_button)
        .Field("_rewardKey", &ShopItem::_rewardKey)
        .Field("_enableSprite", &ShopItem::_enableSprite)
        .Field("_disableSprite", &ShopItem::_disableSprite)
        .Field("_lockSprite", &ShopItem::_lockSprite)
        .Field("_enableColor", &ShopItem::_enableColor)
        .Field("_disableColor", &ShopItem::_disableColor)
        .Field("_openColor", &ShopItem::_openColor);
}

void ShopItem::Awake() {
    // Must be read before any shake runs, since StopFlash puts the tile back to this scale.
    _restScale = GetTransform()->LocalScale();
    if (ButtonScript* b = _button.Get())
        _click = b->onClick.Listen(this, &ShopItem::SelectedButtonClicked);
    // The key in the event is ignored: a new selection also changes the tile worn until now, whose
    // key is not the one sent, so every tile works out its state again.
    _unlocked = RewardManager::RewardUnlocked.Listen([this](::RewardKey) { UpdateState(); });
    _sneakerSelected =
        PlayerData::SneakerSelectedChanged.Listen([this](::RewardKey) { UpdateState(); });
    _skinSelected = PlayerData::SkinSelectedChanged.Listen([this](::RewardKey) { UpdateState(); });
    // Already here, so the draw buttons created beside the tiles see the true states.
    UpdateState();
}

void ShopItem::Start() {
    UpdateState();
    if (eng::Image* picture = _boots.Get())
        if (const Reward* reward = RewardManager::GetReward(_rewardKey))
            picture->SetSprite(reward->Visualize());
}

void ShopItem::OnDestroy() {
    _selectRandomTween.Kill();
}

// A shake stopped half-way would leave the tile crooked: it goes back to its rest size.
void ShopItem::StopFlash() {
    // With no flash running the scale is left alone, so routine state updates do not overwrite it.
    if (!_selectRandomTween.IsPlaying()) return;
    _selectRandomTween.Kill();
    GetTransform()->SetLocalScale(_restScale);
}

void ShopItem::UpdateState() {
    const ::RewardKey selected =
        IsSkinRewardKey(_rewardKey) ? PlayerData::SkinSelected() : PlayerData::SneakerSelected();
    // Being worn is tested first and wins, so a selected reward shows as Active without its unlock
    // being looked up. Skins and sneakers are compared with separate selections, so one tile of
    // each kind can be Active at once.
    if (selected == _rewardKey)
        SetState(State::Active);
    else
        SetState(RewardManager::IsRewardUnlocked(_rewardKey) ? State::Disable : State::Locked);
}

void ShopItem::SetState(State state) {
    StopFlash();
    _myState = state;
    const bool locked = state == State::Locked;
    if (eng::Image* picture = _boots.Get()) picture->GetGameObject()->SetActive(!locked);
    if (eng::Image* lock = _lockIcon.Get()) lock->GetGameObject()->SetActive(locked);
    if (eng::Image* back = _backGround.Get()) {
        // Locked and owned tiles share the disabled sprite; the colour chosen below and the lock
        // icon tell them apart.
        back->SetSprite(state == State::Active ? _enableSprite : _disableSprite);
        back->Color = state == State::Locked    ? _disableColor
                      : state == State::Disable ? _openColor
                                                : _enableColor;
    }
}

void ShopItem::SelectedButtonClicked() {
    if (_myState == State::Locked) return;
    if (IsSkinRewardKey(_rewardKey))
        PlayerData::SetSkinSelected(_rewardKey);
    else
        PlayerData::SetSneakerSelected(_rewardKey);
}

void ShopItem::PlaySelectRandom(float time) {
    // Ends an earlier flash first, so that the new shake starts from the rest scale and not from a
    // half-shaken one.
    StopFlash();
    Ref<eng::Image> back = _backGround;
    const Color on = _enableColor, off = _disableColor;
    // The flash ends on _disableColor, which is the back colour of a locked tile. A tile in
    // another state would keep that colour until its next SetState, so this is meant for locked
    // tiles. Both callbacks hold a Ref to the image and do nothing once it is gone.
    _selectRandomTween = eng::Tweens::ShakeScale(GetTransform(), time, kFlashStrength,
                                                 kFlashVibrato, kFlashRandomness, true)
                             .OnStart([back, on] {
                                 if (eng::Image* b = back.Get()) b->Color = on;
                             })
                             .OnComplete([back, off] {
                                 if (eng::Image* b = back.Get()) b->Color = off;
                             })
                             .SetTarget(this);
}

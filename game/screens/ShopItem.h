#pragma once
// One shop tile: a reward that is locked (lock icon), owned (its picture on the open
// colour) or worn (its picture on the enabled sprite and colour). Tapping an owned tile
// wears it; a random draw flashes the locked tiles with PlaySelectRandom.
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/config/EngineTypes.h"
#include "game/config/RewardKey.h"

class ButtonScript;

class ShopItem final : public Component {
public:
    const char* TypeName() const override { return "ShopItem"; }
    static void Reflect(FieldList<ShopItem>& f);

    enum class State { Locked = 0, Disable = 1, Active = 2 };

    static constexpr float kFlashStrength = 0.1f;  // of the tile's scale
    static constexpr int kFlashVibrato = 0;
    static constexpr float kFlashRandomness = 90;  // degrees

    /// The tile's tap: wears an owned reward; a locked tile ignores it.
    void SelectedButtonClicked();
    /// One flash of a draw, lasting time seconds.
    void PlaySelectRandom(float time);

    State MyState() const { return _myState; }
    ::RewardKey RewardKey() const { return _rewardKey; }
    bool IsLocked() const { return _myState == State::Locked; }
    bool IsFake() const { return _rewardKey == ::RewardKey::FAKE; }
    /// Whether a flash is running.
    bool IsFlashing() const { return _selectRandomTween.IsPlaying(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateState();
    void SetState(State state);
    void StopFlash();

    Ref<eng::Image> _backGround;
    Ref<eng::Image> _boots;  // the reward's picture
    Ref<eng::Image> _lockIcon;
    Ref<ButtonScript> _button;  // the tile's button (its click is the tap)
    ::RewardKey _rewardKey = ::RewardKey::Boots1;
    std::string _enableSprite, _disableSprite, _lockSprite;  // sprite names; the lock one is unused
    Color _enableColor{1, 1, 1, 1};
    Color _disableColor{1, 1, 1, 1};
    Color _openColor{0.94f, 1.0f, 0.94f, 0.66f};

    State _myState = State::Locked;
    eng::Tween _selectRandomTween;
    Vector3 _restScale = Vector3::One();  // a stopped flash leaves the tile at this scale
    Subscription _unlocked, _sneakerSelected, _skinSelected, _click;
};

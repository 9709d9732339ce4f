#pragma once
// The random-unlock button of a shop page: for a crystal price it flashes the page's
// locked tiles for a moment and then unlocks one of them, which is worn at once. A press
// that cannot draw (too few crystals, nothing locked) or comes while a draw runs does
// nothing; the first two say why on the button's message label.
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/ShinyEffect.h"
#include "engine/ui/Text.h"
#include "game/config/EngineTypes.h"
#include "game/config/RewardKey.h"
#include "game/progression/RewardManager.h"

class ButtonScript;
class ShopItem;

class UnlockRandom final : public Component {
public:
    const char* TypeName() const override { return "UnlockRandom"; }
    static void Reflect(FieldList<UnlockRandom>& f);

    enum class States { Enable = 0, Disable = 1, DoNotHaveReward = 2 };

    static constexpr const char* kNoPrizeMessage = "Все награды заблокированны какого??";
    static constexpr float kMessageTime = 2.0f;  // seconds a refusal stays on the label

    /// The button's press: pays and starts a draw when one can run.
    void UnlockRandomButtonClick();

    States State() const { return _state; }
    /// Affordable and a locked tile exists.
    bool IsUnlockReady() const { return IsHaveNeedCrystals() && IsHaveClosedItems(); }
    bool IsHaveNeedCrystals() const;
    /// A locked tile that is not the fake one exists.
    bool IsHaveClosedItems() const;
    /// Whether a draw is under way (its flashes running).
    bool IsDrawRunning() const { return _drawRunning; }
    int UnlockRandomCost() const { return _unlockRandomCost; }
    /// The dearest draw a designer may set; the cheapest costs 1 crystal.
    static constexpr int kMaxCost = 100000;
    /// The prize of the draw under way (or of the last one).
    ::RewardKey Prize() const { return _prize; }
    /// Flashes shown by the draw under way (or by the last one).
    int Flashes() const { return _flashes; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void UpdateState();
    void SetState(States state);
    void Say(const std::string& message, bool stays);
    Routine Draw(std::vector<ShopItem*> flashSet, bool hasPrize);
    void FinishDraw();

    std::vector<Ref<ShopItem>> _shopItems;
    Ref<eng::Image> _backgroundImage;
    Ref<eng::Text> _unlockRandomCostText;
    Ref<eng::ShinyEffect> _shinyEffect;
    Ref<ButtonScript> _button;
    Ref<eng::Text> _messageText;  // where a refused press says why
    std::string _enableSprite, _disableSprite;
    Color _enableColor{1, 1, 1, 1};   // the background's tint with _enableSprite
    Color _disableColor{1, 1, 1, 1};  // and with _disableSprite
    int _unlockRandomCost = 250;      // crystals
    float _animationTime = 1.0f;      // seconds of flashing
    float _minSelected = 0.1f;        // seconds, shortest flash
    float _maxSelected = 0.2f;        // seconds, longest flash
    States _state = States::Enable;

    bool _drawRunning = false;
    ::RewardKey _prize = ::RewardKey::Crystals;
    bool _hasPrize = false;
    std::optional<RewardManager::Unlock> _unlock;  // the prize, stored, not shown yet
    int _flashes = 0;
    RoutineHandle _draw;
    RoutineHandle _messageHide;
    Subscription _unlocked, _crystals, _click;
};

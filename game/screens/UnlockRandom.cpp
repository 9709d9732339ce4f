#include "game/screens/UnlockRandom.h"

#include <cmath>
#include <utility>

#include "game/core/FeedbackEvents.h"
#include "game/core/PlayerData.h"
#include "game/core/Wallet.h"
#include "game/progression/RewardManager.h"
#include "game/screens/ButtonScript.h"
#include "game/screens/ShopItem.h"

HOPLANE_REGISTER_COMPONENT(UnlockRandom)

template <>
struct eng::EnumNames<UnlockRandom::States> {
    static constexpr const char* names[] = {"Enable", "Disable", "DoNotHaveReward"};
};

namespace {
// A draw that costs nothing hands out every reward for free; one beyond this no player
// ever saves for. A price outside is refused at load and the default kept.
bool Price(const int& v) {
    return v >= 1 && v <= UnlockRandom::kMaxCost;
}
}  // namespace

void UnlockRandom::Reflect(FieldList<UnlockRandom>& f) {
    f.Field("_shopItems", &UnlockRandom::_shopItems)
        .Field("_backgroundImage", &UnlockRandom::_backgroundImage)
        .Field("_unlockRandomCostText", &UnlockRandom::_unlockRandomCostText)
        .Field("_shinyEffect", &UnlockRandom::_shinyEffect)
        .Field("_button", &UnlockRandom::_button)
        .Field("_messageText", &UnlockRandom::_messageText)
        .Field("_enableSprite", &UnlockRandom::_enableSprite)
        .Field("_disableSprite", &UnlockRandom::_disableSprite)
        .Field("_enableColor", &UnlockRandom::_enableColor)
        .Field("_disableColor", &UnlockRandom::_disableColor)
        .Field("_unlockRandomCost", &UnlockRandom::_unlockRandomCost, Price,
               "within 1..100000 crystals")
        .Field("_animationTime", &UnlockRandom::_animationTime)
        .Field("_minSelected", &UnlockRandom::_minSelected)
        .Field("_maxSelected", &UnlockRandom::_maxSelected)
        .Field("_state", &UnlockRandom::_state);
}

void UnlockRandom::Awake() {
    // Flashes of no length would never end the draw: such values fall back to the
    // defaults, once, here.
    const bool timesOk = std::isfinite(_animationTime) && std::isfinite(_minSelected) &&
                         std::isfinite(_maxSelected) && _animationTime >= 0 && _minSelected > 0 &&
                         _maxSelected >= _minSelected && _animationTime <= 60;
    if (!timesOk) {
        Log::Error(
            "UnlockRandom: flash times must be finite with 0 < min <= max and a length of "
            "0 to 60 s; the defaults 1, 0.1, 0.2 are used");
        _animationTime = 1.0f;
        _minSelected = 0.1f;
        _maxSelected = 0.2f;
    }
    _unlocked = RewardManager::RewardUnlocked.Listen([this](RewardKey) { UpdateState(); });
    _crystals = PlayerData::CountСrystalsChanged.Listen([this](int) { UpdateState(); });
    if (ButtonScript* b = _button.Get())
        _click = b->onClick.Listen(this, &UnlockRandom::UnlockRandomButtonClick);
    if (eng::Text* cost = _unlockRandomCostText.Get())
        cost->SetText(std::to_string(_unlockRandomCost));
    if (eng::Text* message = _messageText.Get()) message->SetText("");
    UpdateState();
}

void UnlockRandom::OnEnable() {
    UpdateState();
}

// The tiles take their state on their first frame; by now every one has its own.
void UnlockRandom::Start() {
    UpdateState();
}

// A page swipe hides this button's panel, which would stop the draw under way after it
// was paid for: the prize is given at once instead.
void UnlockRandom::OnDisable() {
    if (!_drawRunning) return;
    Routines::Stop(_draw);
    FinishDraw();
}

bool UnlockRandom::IsHaveNeedCrystals() const {
    return Wallet::Balance() >= _unlockRandomCost;
}

bool UnlockRandom::IsHaveClosedItems() const {
    for (const Ref<ShopItem>& ref : _shopItems)
        if (const ShopItem* item = ref.Get(); item && item->IsLocked() && !item->IsFake())
            return true;
    return false;
}

void UnlockRandom::UpdateState() {
    if (!IsHaveClosedItems())
        SetState(States::DoNotHaveReward);
    else if (IsHaveNeedCrystals())
        SetState(States::Enable);
    else
        SetState(States::Disable);
}

void UnlockRandom::SetState(States state) {
    _state = state;
    eng::ShinyEffect* shiny = _shinyEffect.Get();
    ButtonScript* button = _button.Get();
    switch (state) {
        case States::Enable:
            if (shiny) shiny->Play();
            if (eng::Image* back = _backgroundImage.Get()) {
                back->SetSprite(_enableSprite);
                back->Color = _enableColor;
            }
            if (button) button->AppearAnimated();
            break;
        case States::Disable:
            if (shiny) shiny->Stop();
            if (eng::Image* back = _backgroundImage.Get()) {
                back->SetSprite(_disableSprite);
                back->Color = _disableColor;
            }
            // Still pressable: the press says how many crystals a draw takes.
            if (button && !button->GetGameObject()->ActiveSelf()) button->AppearAnimated();
            break;
        case States::DoNotHaveReward:
            if (shiny) shiny->Stop();
            if (button && button->GetGameObject()->ActiveSelf()) button->Hide(true);
            Say("EVERYTHING HERE IS YOURS!", true);
            return;
    }
    if (!Routines::IsRunning(_messageHide)) Say("", true);
}

void UnlockRandom::Say(const std::string& message, bool stays) {
    eng::Text* label = _messageText.Get();
    if (!label) return;
    Routines::Stop(_messageHide);
    label->SetText(message);
    if (stays || !GetGameObject()->ActiveInHierarchy()) return;
    Ref<eng::Text> ref = _messageText;
    _messageHide = Routines::Delay(this, kMessageTime, [this, ref] {
        if (eng::Text* t = ref.Get())
            t->SetText(_state == States::DoNotHaveReward ? "EVERYTHING HERE IS YOURS!" : "");
    });
}

void UnlockRandom::UnlockRandomButtonClick() {
    if (_drawRunning) return;  // one draw at a time: a second could pick the same prize
    if (!IsHaveClosedItems()) {
        Say("EVERYTHING HERE IS YOURS!", true);
        return;
    }
    if (!IsHaveNeedCrystals()) {
        Say("YOU NEED " + std::to_string(_unlockRandomCost) + " CRYSTALS", false);
        return;
    }
    // The price and the prize are one commit, made here at the press: the flashing that
    // follows only shows a prize already won (a kill during it loses neither).
    Prefs::Batch commit;
    Wallet::Spend(_unlockRandomCost);

    std::vector<ShopItem*> flashSet, prizes;
    for (const Ref<ShopItem>& ref : _shopItems)
        if (ShopItem* item = ref.Get(); item && item->IsLocked()) {
            flashSet.push_back(item);
            if (!item->IsFake()) prizes.push_back(item);
        }
    _hasPrize = !prizes.empty();
    if (_hasPrize) {
        // As authored: the last of several locked tiles is never the prize.
        const int count = static_cast<int>(prizes.size());
        _prize = prizes[static_cast<std::size_t>(Random::Range(0, count - 1))]->RewardKey();
        _unlock = RewardManager::CommitUnlock(_prize);
    } else {
        Log::Error(kNoPrizeMessage);
    }
    if (flashSet.empty()) Log::Error(kNoPrizeMessage);
    _drawRunning = true;
    _flashes = 0;
    _draw = StartRoutine(Draw(std::move(flashSet), _hasPrize));
}

Routine UnlockRandom::Draw(std::vector<ShopItem*> flashSet, bool hasPrize) {
    (void)hasPrize;
    std::vector<Ref<ShopItem>> tiles(flashSet.begin(), flashSet.end());
    float elapsed = 0;
    while (!tiles.empty() && elapsed < _animationTime) {
        const float d = Random::Range(_minSelected, _maxSelected);
        const int count = static_cast<int>(tiles.size());
        if (ShopItem* tile = tiles[static_cast<std::size_t>(Random::Range(0, count - 1))].Get())
            tile->PlaySelectRandom(d);
        FeedbackEvents::ShopDrawTicked.Raise();
        ++_flashes;
        elapsed += d;
        co_await WaitSeconds{d};
    }
    FinishDraw();
}

void UnlockRandom::FinishDraw() {
    _drawRunning = false;
    _draw = {};
    if (_hasPrize) {
        _hasPrize = false;
        // Stored at the press; the tiles and the walker show it now.
        if (const std::optional<RewardManager::Unlock> unlock = std::exchange(_unlock, {}))
            RewardManager::AnnounceUnlock(*unlock);
        FeedbackEvents::ShopPrizeShown.Raise();
    }
    UpdateState();
}

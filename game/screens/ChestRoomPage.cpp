/*
 * Runs the chest room from opening to leaving: the page deals the prizes, and each chest settles
 * its own tap. Open hands every chest its reward through SetReward, and ShowChests later makes
 * them tappable through the shared flag IsRewardReady. A tap spends a key in ChestRoomController
 * and pays through Wallet or RewardManager; at zero keys CountKeysChanged decides between the key
 * offer and the next button. Close raises ChestRoomClose, on which each chest settles its gem
 * flight and returns to its closed look, ready for the next Open.
 */
#include "game/screens/ChestRoomPage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Sprite.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/FeedbackEvents.h"
#include "game/core/UiTweens.h"
#include "game/core/Wallet.h"
#include "game/progression/ChestRoomController.h"
#include "game/progression/RewardManager.h"
#include "game/screens/PageManager.h"
#include "game/walkers/CrystalPickaper.h"

HOPLANE_REGISTER_COMPONENT(ChestRoomPage)
HOPLANE_REGISTER_COMPONENT(ChestRoomItem)

using eng::Ease;
using eng::Random;
using eng::Tweens;

namespace {

// The test rests on enum order: each key numbered up to Crystals2 counts as crystals, so a sneaker
// or skin key numbered below it would be paid out as crystals.
bool IsCrystalKey(RewardKey key) {
    return static_cast<int>(key) <= static_cast<int>(RewardKey::Crystals2);
}

// A sneaker's or skin's picture (the gem stands for crystal prizes); a reward whose
// picture is missing shows a star in its colour.
void ShowPrize(eng::Image* image, RewardKey key) {
    if (!image || IsCrystalKey(key)) return;
    const Reward* reward = RewardManager::GetReward(key);
    if (reward && eng::Sprites::Get(reward->Visualize())) {
        image->SetSprite(reward->Visualize());
        // White also clears the tint a star may have left on this image in an earlier room.
        image->Color = eng::Color{1, 1, 1, 1};
        return;
    }
    image->SetSprite("Star");
    image->Color = reward ? reward->LineColor().WithAlpha(1) : eng::Color{1, 0.78f, 0.1f, 1};
}

// A forced swap of a chest's faces: no tween, the one out at 0, the other in at 1.
void SwapFaces(Transform* out, Transform* in) {
    if (out) out->SetLocalScale(Vector3::Zero());
    if (in) in->SetLocalScale(Vector3::One());
}

}  // namespace

// ---------------------------------------------------------------- the page

void ChestRoomPage::Reflect(FieldList<ChestRoomPage>& f) {
    ReflectPage(f);
    f.Field("_chestAnimationOpenTime", &ChestRoomPage::_chestAnimationOpenTime)
        .Field("_topPanelShowDuration", &ChestRoomPage::_topPanelShowDuration)
        .Field("_middlePanelShowDuration", &ChestRoomPage::_middlePanelShowDuration)
        .Field("_downPanelShowDuration", &ChestRoomPage::_downPanelShowDuration)
        .Field("_topPanel", &ChestRoomPage::_topPanel)
        .Field("_middlePanel", &ChestRoomPage::_middlePanel)
        .Field("_downPanel", &ChestRoomPage::_downPanel)
        .Field("_claimRewardButton", &ChestRoomPage::_claimRewardButton)
        .Field("_chestRoomItems", &ChestRoomPage::_chestRoomItems)
        .Field("_noThanks", &ChestRoomPage::_noThanks)
        .Field("_noThanksButton", &ChestRoomPage::_noThanksButton)
        .Field("_mainReward", &ChestRoomPage::_mainReward)
        .Field("_crystalReward", &ChestRoomPage::_crystalReward)
        .Field("_prizeHeading", &ChestRoomPage::_prizeHeading)
        .Field("_countKeysIndicator", &ChestRoomPage::_countKeysIndicator)
        .Field("_nextButton", &ChestRoomPage::_nextButton)
        .Field("_flyController", &ChestRoomPage::_flyController);
}

void ChestRoomPage::Awake() {
    _countKeysChanged =
        ChestRoomController::CountKeysChanged.Listen(this, &ChestRoomPage::CountKeysChanged);
    if (ButtonScript* b = _claimRewardButton.Get())
        _claimClick = b->onClick.Listen([this] { InterstitialFreeKeysClick(); });
    if (ButtonScript* b = _noThanksButton.Get())
        _noThanksClick = b->onClick.Listen([this] { NoThanksButtonClick(); });
    if (ButtonScript* b = _nextButton.Get())
        _nextClick = b->onClick.Listen([this] { NextButtonCLick(); });
}

void ChestRoomPage::OnDestroy() {
    _openSequence.Kill();
    _waitShowNoShanks.Kill();
}

void ChestRoomPage::Open() {
    // Taps stay off until ShowChests turns them on, after the top and middle fades: 0.1 + 0.1 =
    // 0.2 s with the default durations.
    ChestRoomItem::IsRewardReady = false;
    ApplicationObserver::LockInput = true;

    // The panels fade in one after the other; the chests pop in once the middle is shown.
    _openSequence.Kill();
    // Zeroed here because a group may still be at alpha 1 from the last opening, and each fade
    // starts only when its turn comes.
    for (const auto* group : {&_topPanel, &_middlePanel, &_downPanel})
        if (eng::UiGroup* g = group->Get()) g->Alpha = 0;
    Ref<ChestRoomPage> self(this);
    _openSequence =
        Tweens::NewSequence()
            .Append(uitween::FadeGroup(_topPanel.Get(), 1.0f, _topPanelShowDuration))
            .Append(uitween::FadeGroup(_middlePanel.Get(), 1.0f, _middlePanelShowDuration))
            .AppendCallback([self] {
                if (ChestRoomPage* page = self.Get()) page->ShowChests();
            })
            .Append(uitween::FadeGroup(_downPanel.Get(), 1.0f, _downPanelShowDuration))
            .SetTarget(this);

    CountKeysChanged(ChestRoomController::CountKeys());
    StopNoThanks();
    if (ButtonScript* claim = _claimRewardButton.Get()) {
        claim->GetGameObject()->SetActive(true);
        claim->Hide(false);
    }
    if (ButtonScript* next = _nextButton.Get()) next->Hide(false);
    if (CountKeysIndicator* keys = _countKeysIndicator.Get()) {
        keys->Hide(false);
        keys->AppearAnimated();
    }

    // The prizes: one chest, drawn at random, holds the main one.
    const ChestRoomRewardConfig config = ChestRoomRewardConfigGenerator::GetConfig();
    const int count = static_cast<int>(_chestRoomItems.size());
    // Range leaves out its upper bound, so the index fits _chestRoomItems; with no chests it is
    // -1, which matches no i below.
    _mainChest = count > 0 ? Random::Range(0, count) : -1;
    const bool crystals = IsCrystalKey(config.Key);
    SetPrizeHeading(kPrizeHeading);
    ShowPrize(_mainReward.Get(), config.Key);
    if (eng::Image* main = _mainReward.Get()) main->GetGameObject()->SetActive(!crystals);
    if (GameObject* gem = _crystalReward.Get()) gem->SetActive(crystals);
    // SetReward fills a chest but does not close it: chests are closed by Awake and by the
    // ChestRoomClose raised in Close.
    for (int i = 0; i < count; ++i)
        if (ChestRoomItem* item = _chestRoomItems[i].Get())
            item->SetReward(config, i == _mainChest);
}

void ChestRoomPage::SetPrizeHeading(const char* heading) {
    Transform* label = _prizeHeading.Get();
    if (!label) return;
    std::vector<eng::Text*> texts;
    label->GetGameObject()->GetComponentsInChildren(texts, true);
    for (eng::Text* t : texts) t->SetText(heading);
}

void ChestRoomPage::MainPrizeWon() {
    SetPrizeHeading(kPrizeWonHeading);
}

// Pops the chests in one after another in random order; a drawn chest leaves the list, so none is
// picked twice. Each starts when the one before ends: with nine chests and 0.05 s, the last starts
// at 0.4 s and ends at 0.45 s. Empty references are dropped first and leave no gap.
void ChestRoomPage::ShowChests() {
    std::vector<ChestRoomItem*> left;
    for (const Ref<ChestRoomItem>& ref : _chestRoomItems)
        if (ChestRoomItem* item = ref.Get()) left.push_back(item);
    float delay = 0;
    while (!left.empty()) {
        const int pick = Random::Range(0, static_cast<int>(left.size()));
        left[pick]->ShowChest(delay, _chestAnimationOpenTime);
        left.erase(left.begin() + pick);
        delay += _chestAnimationOpenTime;
    }
    // Tappable at once, while they still pop in.
    ChestRoomItem::IsRewardReady = true;
}

// Acts only when the keys run out. The choice is made in the callback handed to the keys row's
// Hide: while a chest is still closed, the key offer appears and the no-thanks countdown starts;
// with every chest open, only the next button appears.
void ChestRoomPage::CountKeysChanged(int count) {
    if (count != 0) return;
    CountKeysIndicator* keys = _countKeysIndicator.Get();
    Ref<ChestRoomPage> self(this);
    auto then = [self] {
        ChestRoomPage* page = self.Get();
        if (!page) return;
        const bool anyClosed = std::any_of(
            page->_chestRoomItems.begin(), page->_chestRoomItems.end(), [](const auto& ref) {
                const ChestRoomItem* item = ref.Get();
                return item && item->MyState() == ChestRoomItem::State::Close;
            });
        if (anyClosed) {
            if (ButtonScript* claim = page->_claimRewardButton.Get()) claim->AppearAnimated();
            page->RestartNoThanks();
        } else {
            if (ButtonScript* next = page->_nextButton.Get()) next->AppearAnimated();
            page->StopNoThanks();
        }
    };
    if (keys)
        keys->Hide(true, then);
    else
        then();
}

void ChestRoomPage::StopNoThanks() {
    _waitShowNoShanks.Kill();
    if (eng::UiGroup* g = _noThanks.Get()) {
        g->Alpha = 0;
        g->GetGameObject()->SetActive(false);
    }
}

// Starts the wait afresh, so a second call does not stack two countdowns. The group turns active
// after 3 s at alpha 0 and, with a 3 s fade, is fully visible 6 s after the call.
void ChestRoomPage::RestartNoThanks() {
    StopNoThanks();
    Ref<eng::UiGroup> group = _noThanks;
    _waitShowNoShanks = Tweens::NewSequence()
                            .AppendInterval(kNoThanksDelay)
                            .AppendCallback([group] {
                                if (eng::UiGroup* g = group.Get()) {
                                    g->GetGameObject()->SetActive(true);
                                    g->Alpha = 0;
                                }
                            })
                            .Append(uitween::FadeGroup(_noThanks.Get(), 1.0f, kNoThanksFade))
                            .SetTarget(this);
}

// Swaps the offer for the keys row: the offer button hides, appear brings the row back, and the
// count goes to MaxCountKeys. That count is not zero, so CountKeysChanged returns early and no new
// offer starts.
void ChestRoomPage::InterstitialFreeKeysClick() {
    if (GetPageState() != PageState::Open) return;
    StopNoThanks();
    Ref<CountKeysIndicator> keys = _countKeysIndicator;
    auto appear = [keys] {
        if (CountKeysIndicator* k = keys.Get()) k->AppearAnimated();
    };
    if (ButtonScript* claim = _claimRewardButton.Get())
        claim->Hide(true, appear);
    else
        appear();
    ChestRoomController::SetKeysCount(ChestRoomController::MaxCountKeys);
}

void ChestRoomPage::NoThanksButtonClick() {
    if (GetPageState() != PageState::Open) return;
    PageManager::OpenStartPage();
}

void ChestRoomPage::NextButtonCLick() {
    if (GetPageState() != PageState::Open) return;
    PageManager::OpenStartPage();
}

// Clear also drops the RoomClosed listeners of live chests, which subscribe only in Awake.
void ChestRoomPage::Reset() {
    ChestRoomClose.Clear();
    ChestRoomItem::IsRewardReady = false;
}

void ChestRoomPage::Close() {
    // Killed first: a ShowChests still waiting in the sequence would otherwise run on a closing
    // page and set IsRewardReady.
    _openSequence.Kill();
    StopNoThanks();
    // The chests pay what is still on its way, then the gems left go.
    ChestRoomClose.Raise();
    // Comes after the raise: by then the chests have revealed what they owed and hold new flight
    // numbers, so an arrival callback from these gems pays nothing.
    if (FlyController* fly = _flyController.Get()) fly->FlyAllDestroy(FlyController::FlyImage::Gem);
}

// ---------------------------------------------------------------- one chest

void ChestRoomItem::Reflect(FieldList<ChestRoomItem>& f) {
    f.Field("_gemStart", &ChestRoomItem::_gemStart)
        .Field("_gemFinish", &ChestRoomItem::_gemFinish)
        .Field("_chestRoomPage", &ChestRoomItem::_chestRoomPage)
        .Field("_chestBackColor", &ChestRoomItem::_chestBackColor)
        .Field("_rewardBackColor", &ChestRoomItem::_rewardBackColor)
        .Field("_back", &ChestRoomItem::_back)
        .Field("_duration", &ChestRoomItem::_duration)
        .Field("_chestGroup", &ChestRoomItem::_chestGroup)
        .Field("_rewardGroup", &ChestRoomItem::_rewardGroup)
        .Field("_chestGroupImage", &ChestRoomItem::_chestGroupImage)
        .Field("_countCrystalsText", &ChestRoomItem::_countCrystalsText)
        .Field("_rewardCrystal", &ChestRoomItem::_rewardCrystal)
        .Field("_rewardBoots", &ChestRoomItem::_rewardBoots)
        .Field("_crystalSprite", &ChestRoomItem::_crystalSprite)
        .Field("_switchStateParticle", &ChestRoomItem::_switchStateParticle)
        .Field("_mainRewardBack", &ChestRoomItem::_mainRewardBack)
        .Field("_defaultRewardBack", &ChestRoomItem::_defaultRewardBack)
        .Field("_button", &ChestRoomItem::_button);
}

void ChestRoomItem::Awake() {
    _roomClose = ChestRoomPage::ChestRoomClose.Listen(this, &ChestRoomItem::RoomClosed);
    if (ButtonScript* b = _button.Get())
        _click = b->onClick.Listen([this] { ClaimRewardButtonCLick(); });
    SetClose(true);
}

void ChestRoomItem::OnDestroy() {
    // Paid already; the counters show it even though no gem lands any more.
    if (_gemsInFlight > 0) Wallet::Reveal(std::exchange(_owed, 0));
    _gemsInFlight = 0;
    _stateTween.Kill();
    _backTween.Kill();
    _showChestTween.Kill();
    _particle.Kill();
}

// Scales the chest picture only. The scale of _chestGroup belongs to SetClose and SetOpen, so the
// pop-in and the face swap do not fight over one transform.
void ChestRoomItem::HideChest() {
    if (Transform* t = _chestGroupImage.Get()) t->SetLocalScale(Vector3::Zero());
}

void ChestRoomItem::ShowChest(float delay, float duration) {
    _showChestTween.Kill();
    Transform* t = _chestGroupImage.Get();
    if (!t) return;
    // Comes to rest at 1.1, not 1; OutBack runs past that scale before it settles.
    _showChestTween =
        Tweens::Scale(t, kPopScale, duration).SetEase(Ease::OutBack, kPopOvershoot).SetDelay(delay);
}

// Loads the chest for the next tap: ClaimRewardButtonCLick later pays from _rewardKey and
// _countCrystals. A main crystal prize sets both, a sneaker or skin sets the key and a count of
// -1, and an ordinary chest has no key and one of the two crystal amounts.
void ChestRoomItem::SetReward(const ChestRoomRewardConfig& config, bool isMainReward) {
    HideChest();
    _myConfig = config;
    if (GameObject* go = _mainRewardBack.Get()) go->SetActive(isMainReward);
    if (GameObject* go = _defaultRewardBack.Get()) go->SetActive(!isMainReward);
    int crystals = 0;
    if (isMainReward && IsCrystalKey(config.Key)) {
        _rewardKey = config.Key;
        crystals = config.CrystalReward;
    } else if (isMainReward) {
        _rewardKey = config.Key;
        ShowPrize(_rewardBoots.Get(), config.Key);
        _countCrystals = -1;
        if (eng::Text* text = _countCrystalsText.Get()) text->GetGameObject()->SetActive(false);
        if (eng::Image* gem = _rewardCrystal.Get()) gem->GetGameObject()->SetActive(false);
        if (eng::Image* boots = _rewardBoots.Get()) boots->GetGameObject()->SetActive(true);
        return;
    } else {
        _rewardKey.reset();
        // One of the two amounts, never one in between.
        crystals = Random::Value() > 0.5f ? config.MaxCrystal : config.MinCrystal;
    }
    _countCrystals = crystals;
    if (eng::Text* text = _countCrystalsText.Get()) {
        text->SetText(std::to_string(crystals));
        text->GetGameObject()->SetActive(true);
    }
    if (eng::Image* gem = _rewardCrystal.Get()) {
        gem->SetSprite(_crystalSprite);
        gem->GetGameObject()->SetActive(true);
    }
    if (eng::Image* boots = _rewardBoots.Get()) boots->GetGameObject()->SetActive(false);
}

// Turns the chest back to its closed face. Both tweens are killed first, or a running SetOpen
// would go on scaling the faces the other way. The back's colour takes 2 * _duration, the length
// of the two face halves: 0.1 + 0.1 = 0.2 s.
void ChestRoomItem::SetClose(bool isForce) {
    _myState = State::Close;
    _stateTween.Kill();
    _backTween.Kill();
    if (isForce) {
        SwapFaces(_rewardGroup.Get(), _chestGroup.Get());
    } else {
        _stateTween = Tweens::NewSequence()
                          .Append(Tweens::Scale(_rewardGroup.Get(), 0.0f, _duration))
                          .Append(Tweens::Scale(_chestGroup.Get(), 1.0f, _duration))
                          .SetTarget(this);
    }
    if (eng::Image* back = _back.Get())
        _backTween = chestroom::ImageColor(back, _chestBackColor, 2 * _duration);
}

void ChestRoomItem::SetOpen(bool isForce) {
    // Set before any animation, so a second tap during the swap fails the check in
    // ClaimRewardButtonCLick.
    _myState = State::Open;
    _stateTween.Kill();
    _backTween.Kill();
    StartParticles();
    if (isForce) {
        SwapFaces(_chestGroup.Get(), _rewardGroup.Get());
    } else {
        _stateTween = Tweens::NewSequence()
                          .Append(Tweens::Scale(_chestGroup.Get(), 0.0f, _duration))
                          .Append(Tweens::Scale(_rewardGroup.Get(), 1.0f, _duration))
                          .SetTarget(this);
    }
    if (eng::Image* back = _back.Get())
        _backTween = chestroom::ImageColor(back, _rewardBackColor, 2 * _duration);
}

void ChestRoomItem::StartParticles() {
    GameObject* sparkle = _switchStateParticle.Get();
    if (!sparkle) return;
    sparkle->SetActive(true);
    // A timer from an earlier start would switch the new sparkle off too soon.
    _particle.Kill();
    Ref<GameObject> ref(sparkle);
    // The tween's setter does nothing; it serves as a one-second timer that switches the sparkle
    // off.
    _particle = Tweens::Float(0.0f, 1.0f, kParticleTime, [](float) {})
                    .OnComplete([ref] {
                        if (GameObject* g = ref.Get()) g->SetActive(false);
                    })
                    .SetTarget(this);
}

void ChestRoomItem::ClaimRewardButtonCLick() {
    if (!IsRewardReady || !ChestRoomController::IsCanClaimReward() || _myState != State::Close)
        return;
    // Comes before RemoveKey: when the last key goes, CountKeysChanged looks for chests still in
    // State::Close, and this one must not be among them, or opening the last chest would bring the
    // key offer instead of the next button.
    SetOpen(false);
    FeedbackEvents::ChestOpened.Raise();
    // The key and what its chest holds are one commit, made at the tap; the gems only show
    // crystals already paid.
    Prefs::Batch commit;
    ChestRoomController::RemoveKey();
    if (!_rewardKey) {
        FlyCrystals(_countCrystals);
    } else if (IsCrystalKey(*_rewardKey)) {
        Wallet::Pay(_countCrystals);
    } else {
        RewardManager::UnlockReward(*_rewardKey);
    }
    if (_rewardKey)
        if (ChestRoomPage* page = _chestRoomPage.Get()) page->MainPrizeWon();
}

// Pays the whole count now and lets the gems reveal it on the counter as they land, in LandGem.
void ChestRoomItem::FlyCrystals(int count) {
    LandAllGems();  // a flight still under way lands first
    // ceil(5 log10(count)) gems, each showing count / n. The last arrival shows what is
    // left of this chest's amount rather than a total worked out before the flight, so two
    // chests in flight at once both show in full.
    const GemBudget budget = GemBudget::For(count, Wallet::Shown());
    ChestRoomPage* page = _chestRoomPage.Get();
    FlyController* fly = page ? page->Fly() : nullptr;
    if (budget.count <= 0 || !fly) {
        // One crystal or none (or no flight to show): paid and shown at once.
        Wallet::Pay(count);
        CrystalPickaper::SetCountGemsPickaped(0);
        return;
    }
    _perGem = budget.perGem;
    _owed = Wallet::PayShownLater(count);
    _gemsInFlight = budget.count;
    // LandAllGems above has already raised the number, so a chest at 0 goes to 1 there and 2 here;
    // only callbacks carrying 2 then reach LandGem.
    const int number = ++_flightNumber;
    Ref<ChestRoomItem> self(this);
    fly->SpawnFly(1000, budget.count, _gemStart.Get(), _gemFinish.Get(),
                  FlyController::FlyImage::Gem,
                  [self, number] {
                      ChestRoomItem* item = self.Get();
                      if (item && item->_flightNumber == number) item->LandGem();
                  },
                  1.0f, {});
}

// Reveals one gem's share. With 50 owed, 9 gems and 5 per gem, eight arrivals show 5 each, 40 in
// all, and the last shows the remaining 10. The min covers a share that is too large: at 7 per
// gem, seven arrivals show 49, the eighth 1 and the last 0, so the total stays 50.
void ChestRoomItem::LandGem() {
    if (_gemsInFlight <= 0) return;
    const bool last = --_gemsInFlight == 0;
    const int value = last ? _owed : std::min(_perGem, _owed);
    _owed -= value;
    Wallet::Reveal(value);
    if (last) CrystalPickaper::SetCountGemsPickaped(0);
}

// Ends the flight early by revealing all that is owed in one step. With no gems in flight it only
// raises the number, so FlyCrystals and RoomClosed can call it without checking first.
void ChestRoomItem::LandAllGems() {
    ++_flightNumber;  // gems of the flight paid here credit nothing when they arrive
    if (_gemsInFlight <= 0) return;
    _gemsInFlight = 0;
    Wallet::Reveal(_owed);
    _owed = 0;
    CrystalPickaper::SetCountGemsPickaped(0);
}

void ChestRoomItem::RoomClosed() {
    // Crystals still on their way are not lost with the room.
    LandAllGems();
    _rewardKey.reset();
    _myConfig.reset();
    _countCrystals = -1;
    SetClose(true);
}

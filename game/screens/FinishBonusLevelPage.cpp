/*
 * Runs the end of a bonus level: pays the collected crystals, fades the page in and lets the
 * player claim them as they are or five-fold. Open pays and saves first, and _toShow keeps the
 * amount the counters do not show yet. A claim hands that amount to FlyController::FlyPaid, and
 * Leave goes on to the next level when the flight ends. The x5 claim pays its extra part and
 * counts the label up before the flight. _closedAnimation lets one claim through per opening.
 */
#include "game/screens/FinishBonusLevelPage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

#include "game/core/GameController.h"
#include "game/core/LevelGenerator.h"
#include "game/core/UiTweens.h"
#include "game/core/Wallet.h"
#include "game/screens/ButtonScript.h"
#include "game/screens/CollectedCrystalIndicator.h"
#include "game/screens/FlyController.h"
#include "game/screens/UITextController.h"
#include "game/walkers/CrystalPickaper.h"

HOPLANE_REGISTER_COMPONENT(FinishBonusLevelPage)

using eng::Tweens;

namespace {
constexpr Color kClear{0, 0, 0, 0};

// The durations come from reflected fields, so a NaN, an infinity or a negative number is replaced
// by 0.1 s; zero passes unchanged.
float Duration(float seconds) {
    return std::isfinite(seconds) && seconds >= 0 ? seconds : 0.1f;
}
}  // namespace

void FinishBonusLevelPage::Reflect(FieldList<FinishBonusLevelPage>& f) {
    ReflectPage(f);
    f.Field("_flocePause", &FinishBonusLevelPage::_flocePause)
        .Field("_gemStart", &FinishBonusLevelPage::_gemStart)
        .Field("_gemFinish", &FinishBonusLevelPage::_gemFinish)
        .Field("_flyController", &FinishBonusLevelPage::_flyController)
        .Field("_claimButton", &FinishBonusLevelPage::_claimButton)
        .Field("_claimX5Button", &FinishBonusLevelPage::_claimX5Button)
        .Field("_back", &FinishBonusLevelPage::_back)
        .Field("_uiParent", &FinishBonusLevelPage::_uiParent)
        .Field("_victoryBack", &FinishBonusLevelPage::_victoryBack)
        .Field("_topPanelShowDuration", &FinishBonusLevelPage::_topPanelShowDuration)
        .Field("_middlePanelShowDuration", &FinishBonusLevelPage::_middlePanelShowDuration)
        .Field("_downPanelShowDuration", &FinishBonusLevelPage::_downPanelShowDuration)
        .Field("_topPanel", &FinishBonusLevelPage::_topPanel)
        .Field("_middlePanel", &FinishBonusLevelPage::_middlePanel)
        .Field("_downPanel", &FinishBonusLevelPage::_downPanel)
        .Field("_collectedCrystalIndicator", &FinishBonusLevelPage::_collectedCrystalIndicator)
        .Field("_startColor", &FinishBonusLevelPage::_startColor);
}

void FinishBonusLevelPage::Awake() {
    _flocePause = Duration(_flocePause);
    _topPanelShowDuration = Duration(_topPanelShowDuration);
    _middlePanelShowDuration = Duration(_middlePanelShowDuration);
    _downPanelShowDuration = Duration(_downPanelShowDuration);
    if (ButtonScript* b = _claimButton.Get())
        _claimClick = b->onClick.Listen(this, &FinishBonusLevelPage::ClaimButtonClick);
    if (ButtonScript* b = _claimX5Button.Get())
        _claimX5Click = b->onClick.Listen(this, &FinishBonusLevelPage::ClaimX5ButtonClick);
}

void FinishBonusLevelPage::OnDestroy() {
    Wallet::Reveal(std::exchange(_toShow, 0));  // paid; no gem will show it now
    // The opening sequence, the claim delay and the end of the count-up capture a raw this, so
    // they are killed before the page goes.
    _openSequence.Kill();
    _showClaimButton.Kill();
    _countUp.Kill();
    _leave.Kill();
}

void FinishBonusLevelPage::Open() {
    {
        // The level's outcome is decided as it ends, and saved whole: its crystals (the
        // gems show them later), the level marked played and the move to the next level.
        Prefs::Batch commit;
        LevelGenerator::Save();
        // Has to run before the next line overwrites _toShow, or the older amount would be lost to
        // the counters.
        Wallet::Reveal(std::exchange(_toShow, 0));  // an earlier opening's, if any
        _toShow = Wallet::PayShownLater(CrystalPickaper::CountGemsPickaped());
        GameController::CommitNextLevel();
    }
    _closedAnimation = false;
    // A count-up left from an earlier opening would go on writing the crystal count, and an old
    // leave sequence would still ask for the next level.
    _countUp.Kill();
    _leave.Kill();
    _showClaimButton.Kill();
    if (ButtonScript* b = _claimButton.Get()) b->Hide(false);
    if (ButtonScript* b = _claimX5Button.Get()) b->Hide(false);
    if (eng::UiGroup* g = _uiParent.Get()) g->Alpha = 1;
    if (eng::UiGroup* g = _victoryBack.Get()) g->Alpha = 0;
    if (eng::Image* back = _back.Get()) back->Color = kClear;
    if (CollectedCrystalIndicator* c = _collectedCrystalIndicator.Get())
        c->SetValue(CrystalPickaper::CountGemsPickaped());
    UITextController::VictoryPageOpen();

    _openSequence.Kill();
    for (auto* p : {_topPanel.Get(), _middlePanel.Get(), _downPanel.Get()})
        if (p) p->Alpha = 0;
    // The backdrop and the victory picture start together, then the top and middle panels follow.
    // The callback comes ahead of the bottom panel's fade, so the buttons begin to appear as that
    // panel does, not after it.
    _openSequence =
        Tweens::NewSequence()
            .Append(uitween::ImageColor(_back.Get(), _startColor, kBackTime))
            .Join(uitween::FadeGroup(_victoryBack.Get(), 1.0f, kVictoryBackTime))
            .Append(uitween::FadeGroup(_topPanel.Get(), 1.0f, _topPanelShowDuration))
            .Append(uitween::FadeGroup(_middlePanel.Get(), 1.0f, _middlePanelShowDuration))
            .AppendCallback([this] { ShowButtons(); })
            .Append(uitween::FadeGroup(_downPanel.Get(), 1.0f, _downPanelShowDuration))
            .SetTarget(this);
}

void FinishBonusLevelPage::ShowButtons() {
    if (_closedAnimation) return;  // a claim came first: the buttons stay hidden
    if (ButtonScript* b = _claimX5Button.Get()) b->AppearAnimated();
    // The x5 button is already on its way in; the plain claim follows one second later. The
    // delayed call is kept so that HideButtons can cancel it.
    _showClaimButton.Kill();
    _showClaimButton = Tweens::DelayedCall(kClaimDelay, [this] {
        if (ButtonScript* b = _claimButton.Get()) b->AppearAnimated();
    });
}

void FinishBonusLevelPage::HideButtons() {
    // Without this a claim made within that second would be followed by the plain claim button
    // popping up.
    _showClaimButton.Kill();
    for (ButtonScript* b : {_claimButton.Get(), _claimX5Button.Get()})
        if (b && b->GetGameObject()->ActiveSelf()) b->Hide(true);
}

void FinishBonusLevelPage::ClaimX5ButtonClick() {
    if (_closedAnimation) return;
    _closedAnimation = true;
    ShowedReward(true);
}

// Pays the difference at once, then lets the label catch up. 12 crystals give from = 12 and to =
// 60, so 48 more are paid; with the 12 that Open paid, the gems have 60 to show.
void FinishBonusLevelPage::ShowedReward(bool isShow) {
    if (!isShow) return;
    HideButtons();
    const int from = CrystalPickaper::CountGemsPickaped();
    // The product is made in a long long and capped at INT_MAX, so a large count cannot overflow
    // the int.
    const int to = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(from) * kBonusFactor, 0, INT_MAX));
    // The four more fifths are paid at the press; the count-up and the gems show them.
    _toShow += Wallet::PayShownLater(std::int64_t{to} - from);
    _countUp.Kill();
    Ref<CollectedCrystalIndicator> label(_collectedCrystalIndicator.Get());
    _countUp = Tweens::Float(static_cast<float>(from), static_cast<float>(to), kCountUpTime,
                             [label](float v) {
                                 // Each step is rounded to the nearest whole crystal. Above 2^24 a
                                 // float cannot hold every integer, so OnComplete writes the exact
                                 // value once more.
                                 const int n = static_cast<int>(std::lround(v));
                                 CrystalPickaper::SetCountGemsPickaped(n);
                                 if (CollectedCrystalIndicator* c = label.Get()) c->SetValue(n);
                             })
                   .SetTarget(this)
                   .OnComplete([this, to] {
                       CrystalPickaper::SetCountGemsPickaped(to);
                       FlyCrystals(to);
                   });
}

void FinishBonusLevelPage::ClaimButtonClick() {
    if (_closedAnimation) return;
    _closedAnimation = true;
    HideButtons();
    FlyCrystals(CrystalPickaper::CountGemsPickaped());
}

void FinishBonusLevelPage::FlyCrystals(int collected) {
    (void)collected;  // paid already: the gems show what this page holds back
    if (CollectedCrystalIndicator* c = _collectedCrystalIndicator.Get()) c->SetValue(0);
    // The exchange hands the held amount to the flight and leaves zero here, so OnDestroy cannot
    // reveal it a second time. With nothing to fly, or no controller, the callback runs inside
    // this call.
    FlyController::FlyPaid(_flyController.Get(), _gemStart.Get(), _gemFinish.Get(),
                           std::exchange(_toShow, 0), [self = Ref<FinishBonusLevelPage>(this)] {
                               // The count is cleared even if the page has gone meanwhile; only
                               // the leaving needs it.
                               CrystalPickaper::SetCountGemsPickaped(0);
                               if (FinishBonusLevelPage* page = self.Get()) page->Leave();
                           });
}

// The next level is asked for once the page's UI has faded out, while the backdrop still has its
// colour; the backdrop clears after that.
void FinishBonusLevelPage::Leave() {
    _leave.Kill();
    _leave = Tweens::NewSequence()
                 .AppendInterval(_flocePause)
                 .Append(uitween::FadeGroup(_uiParent.Get(), 0.0f, kFadeOutTime))
                 .AppendCallback([] { GameController::NextLevelButtonCLick(); })
                 .Append(uitween::ImageColor(_back.Get(), kClear, kFadeOutTime))
                 .SetTarget(this);
}

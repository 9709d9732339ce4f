/*
 * Runs the revive offer from a walker's death to one of two exits. A ReviveOffered signal stores
 * the walker in a static reference and opens the page, which locks walker input, starts the
 * countdown and fades its panels in. A revive press goes through ShowSkipReward, while a no-thanks
 * press and the countdown's end share NoThanksButtonCLick. Two flags, reset in Open, let just one
 * of these exits win. Both end in Leave, which fades the page and then calls Revive or Lost.
 */
#include "game/screens/RevivePage.h"

#include <cmath>

#include "game/core/Advertisment.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/GameController.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"
#include "game/core/UiTweens.h"
#include "game/core/Wallet.h"
#include "game/screens/AdsButton.h"
#include "game/screens/CollectedCrystalIndicator.h"
#include "game/screens/FlyController.h"
#include "game/screens/GamePage.h"
#include "game/screens/PageManager.h"
#include "game/screens/ReviveTimer.h"
#include "game/walkers/CrystalPickaper.h"
#include "game/walkers/Reviver.h"
#include "game/walkers/SneakersParent.h"

HOPLANE_REGISTER_COMPONENT(RevivePage)

using eng::Tweens;

namespace {
constexpr Color kClear{0, 0, 0, 0};

// Keeps a finite duration of zero or more and replaces the rest: 0.25 stays 0.25 and 0 stays 0,
// while -1 or NaN gives the fallback.
float Duration(float seconds, float fallback) {
    return std::isfinite(seconds) && seconds >= 0 ? seconds : fallback;
}

void Revive() {
    // A rival that crossed the finish while the revive was on its way has ended the race:
    // the defeat screen is due, and a walker put back now would race a race that is over.
    if (!GameController::IsGameStarted()) return;
    // The walker is read from the static reference before another page is opened, because Close
    // clears that reference.
    Reviver::RespawnPlayer(RevivePage::SneakersParent.Get(), false);
    PageManager::Open<GamePage>();
}

void Lost() {
    GameController::AIFinished(false);
}
}  // namespace

void RevivePage::Reflect(FieldList<RevivePage>& f) {
    ReflectPage(f);
    f.Field("_flocePause", &RevivePage::_flocePause)
        .Field("_gemStart", &RevivePage::_gemStart)
        .Field("_gemFinish", &RevivePage::_gemFinish)
        .Field("_flyController", &RevivePage::_flyController)
        .Field("_uiParent", &RevivePage::_uiParent)
        .Field("_back", &RevivePage::_back)
        .Field("_topPanelShowDuration", &RevivePage::_topPanelShowDuration)
        .Field("_middlePanelShowDuration", &RevivePage::_middlePanelShowDuration)
        .Field("_downPanelShowDuration", &RevivePage::_downPanelShowDuration)
        .Field("_topPanel", &RevivePage::_topPanel)
        .Field("_middlePanel", &RevivePage::_middlePanel)
        .Field("_downPanel", &RevivePage::_downPanel)
        .Field("_collectedCrystalIndicator", &RevivePage::_collectedCrystalIndicator)
        .Field("_reviveTime", &RevivePage::_reviveTime)
        .Field("_reviveButton", &RevivePage::_reviveButton)
        .Field("_noThanks", &RevivePage::_noThanks)
        .Field("_noThanksButton", &RevivePage::_noThanksButton)
        .Field("_reviveTimer", &RevivePage::_reviveTimer)
        .Field("_startColor", &RevivePage::_startColor);
}

void RevivePage::Awake() {
    // The signal is heard from Awake on, so the page must be awake before a death can open it. The
    // type is written with a leading :: because inside this class the plain name means the static
    // member.
    _reviveOffered = Reviver::ReviveOffered.Listen([](::SneakersParent* walker) {
        SneakersParent = walker;
        PageManager::Open<RevivePage>();
    });
    _flocePause = Duration(_flocePause, 0.5f);
    _topPanelShowDuration = Duration(_topPanelShowDuration, 0.1f);
    _middlePanelShowDuration = Duration(_middlePanelShowDuration, 0.1f);
    _downPanelShowDuration = Duration(_downPanelShowDuration, 0.1f);
    // Unlike the panel durations, zero is refused here too: a countdown of no length would decline
    // the offer as soon as the page opened.
    if (!std::isfinite(_reviveTime) || _reviveTime <= 0) {
        Log::Error("RevivePage: a bad _reviveTime, 10 s is used");
        _reviveTime = 10.0f;
    }
    if (ButtonScript* b = _reviveButton.Get())
        _reviveClick = b->onClick.Listen(this, &RevivePage::ReviveButtonClick);
    if (ButtonScript* b = _noThanksButton.Get())
        _noThanksClick = b->onClick.Listen(this, &RevivePage::NoThanksButtonCLick);
}

void RevivePage::OnDestroy() {
    // The reference is static and would outlive this component, so it is cleared here as well as
    // in Close.
    SneakersParent.Reset();
    _openSequence.Kill();
    _waitShowNoShanks.Kill();
    _leave.Kill();
}

// Puts back everything an earlier visit changed before anything new starts. Leave ends with the
// group at alpha 0 and HideButtons hides the revive button, so both are restored here.
void RevivePage::Open() {
    _noThanksButtonClick = false;
    _reviveTaken = false;
    // A previous leave may still be clearing the backdrop, and would work against the opening fade
    // of the same image.
    _leave.Kill();
    if (eng::Image* back = _back.Get()) back->Color = kClear;
    if (eng::UiGroup* g = _uiParent.Get()) g->Alpha = 1;
    if (CollectedCrystalIndicator* c = _collectedCrystalIndicator.Get())
        c->SetValue(CrystalPickaper::CountGemsPickaped());
    if (AdsButton* b = _reviveButton.Get()) {
        b->GetGameObject()->SetActive(true);
        b->Hide(false);
    }
    if (eng::UiGroup* g = _noThanks.Get()) g->Alpha = 0;
    ApplicationObserver::LockInput = true;  // the walkers take no press while this is open
    if (AdsButton* b = _reviveButton.Get()) b->AppearAnimated();

    StopNoThanksDelay();
    Ref<eng::UiGroup> noThanks(_noThanks.Get());
    // The group was just switched off, so the callback first activates it at alpha 0 and the fade
    // follows. With 3 s of delay and 3 s of fade it is fully visible 6 s after opening, leaving 4
    // s of a 10 s countdown.
    _waitShowNoShanks = Tweens::DelayedCall(kNoThanksDelay,
                                            [noThanks] {
                                                if (eng::UiGroup* g = noThanks.Get()) {
                                                    g->GetGameObject()->SetActive(true);
                                                    g->Alpha = 0;
                                                }
                                            })
                            .Append(uitween::FadeGroup(_noThanks.Get(), 1.0f, kNoThanksFade))
                            .SetTarget(this);

    // The countdown's end takes the same path as a no-thanks press. The page is held by a Ref and
    // looked up again when the time is up, so a page that has gone is skipped.
    if (ReviveTimer* t = _reviveTimer.Get())
        t->StartTimer(_reviveTime, [self = Ref<RevivePage>(this)] {
            if (RevivePage* p = self.Get()) p->NoThanksButtonCLick();
        });

    _openSequence.Kill();
    for (auto* p : {_topPanel.Get(), _middlePanel.Get(), _downPanel.Get()})
        if (p) p->Alpha = 0;
    // The steps run one after another: with the default durations the backdrop takes 0.2 s and the
    // three panels 0.1 s each, so the page is complete after 0.5 s.
    _openSequence =
        Tweens::NewSequence()
            .Append(uitween::ImageColor(_back.Get(), _startColor, kBackTime))
            .Append(uitween::FadeGroup(_topPanel.Get(), 1.0f, _topPanelShowDuration))
            .Append(uitween::FadeGroup(_middlePanel.Get(), 1.0f, _middlePanelShowDuration))
            .Append(uitween::FadeGroup(_downPanel.Get(), 1.0f, _downPanelShowDuration))
            .SetTarget(this);
}

// Releases the walker and the input lock taken for the offer. The leave sequence is not killed
// here, since its last step clears the backdrop after the work has run.
void RevivePage::Close() {
    SneakersParent.Reset();
    ApplicationObserver::LockInput = false;
    StopNoThanksDelay();
    if (ReviveTimer* t = _reviveTimer.Get()) t->StopTimer();
}

// The delay is killed before the group is switched off, otherwise its pending callback would
// switch the group on again. Open uses this as a reset, and HideButtons and Close to take the
// button away.
void RevivePage::StopNoThanksDelay() {
    _waitShowNoShanks.Kill();
    if (eng::UiGroup* g = _noThanks.Get()) {
        g->Alpha = 0;
        g->GetGameObject()->SetActive(false);
    }
}

void RevivePage::HideButtons() {
    if (AdsButton* b = _reviveButton.Get()) b->Hide(true);
    StopNoThanksDelay();
}

void RevivePage::ReviveButtonClick() {
    if (_noThanksButtonClick || _reviveTaken) return;
    ShowSkipReward(true);
}

void RevivePage::ShowSkipReward(bool isShown) {
    if (!isShown) return;
    // Set before the wait in Leave, because the countdown is not stopped until Close and may still
    // run out during that wait.
    _reviveTaken = true;
    HideButtons();
    Leave(&Revive);
}

void RevivePage::NoThanksButtonCLick() {
    // Once: a press and the countdown's end in the same moment take this path once, and
    // a revive on its way is not undone by the countdown running out behind it.
    if (_noThanksButtonClick || _reviveTaken) return;
    int paid = 0;
    {
        // The lost level's outcome, saved whole at the decline: its crystals (the gems show
        // them later), the level marked played and the move on past it.
        Prefs::Batch commit;
        // The block closes the batch before any animation starts, so the outcome does not wait for
        // the gem flight.
        LevelGenerator::Save();
        paid = Wallet::PayShownLater(CrystalPickaper::CountGemsPickaped());
        GameController::CommitNextLevel();
    }
    HideButtons();
    _noThanksButtonClick = true;
    Advertisment::ReviveSkip(PlayerData::AnalyticsLevelIndex());

    if (CollectedCrystalIndicator* c = _collectedCrystalIndicator.Get()) c->SetValue(0);
    // The count is zeroed when the flight ends, even if the page has gone by then. Only the leave
    // needs the page, so it alone is behind the check.
    FlyController::FlyPaid(_flyController.Get(), _gemStart.Get(), _gemFinish.Get(), paid,
                           [self = Ref<RevivePage>(this)] {
                               CrystalPickaper::SetCountGemsPickaped(0);
                               if (RevivePage* page = self.Get()) page->Leave(&Lost);
                           });
}

// With the default pause the work runs after 0.5 + 0.25 = 0.75 s. The backdrop stays up until then
// and takes another 0.25 s to clear, covering the change of screen.
void RevivePage::Leave(void (*work)()) {
    _leave.Kill();
    _leave = Tweens::NewSequence()
                 .AppendInterval(_flocePause)
                 .Append(uitween::FadeGroup(_uiParent.Get(), 0.0f, kFadeOutTime))
                 .AppendCallback([work] { work(); })
                 .Append(uitween::ImageColor(_back.Get(), kClear, kFadeOutTime))
                 .SetTarget(this);
}

/*
 * Runs the screen after a won normal level, from the victory entrance through the box step to one
 * way out. Open commits the payout and the next level, resets the view and starts the entrance;
 * BoxStep then sets the ribbons and lets the progress bar play, and BoxFinished offers either the
 * next-level button or the ready box. The claim opens the reward page, while no thanks and next
 * level go through LeavePage. The stages share _sequence and hand on in callbacks, and _leaving
 * lets one way out through per opening. KillTweens stops what is pending when the page opens,
 * closes or is destroyed.
 */
#include "game/screens/FinishPage.h"

#include <vector>

#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraMover.h"
#include "game/core/Advertisment.h"
#include "game/core/GameController.h"
#include "game/core/UiTweens.h"
#include "game/progression/BoxRewardController.h"
#include "game/screens/BootsAndBoxVisible.h"
#include "game/screens/BoxProgressWidget.h"
#include "game/screens/ButtonScript.h"
#include "game/screens/CountCrystalsIndicator.h"
#include "game/screens/PageManager.h"
#include "game/screens/RewardPage.h"
#include "game/screens/ShowHide.h"
#include "game/screens/UITextController.h"
#include "game/walkers/CrystalPickaper.h"

HOPLANE_REGISTER_COMPONENT(FinishPage)

using eng::Ease;
using eng::Tweens;

using namespace uitween;

void FinishPage::Reflect(FieldList<FinishPage>& f) {
    ReflectPage(f);
    f.Field("_uiParent", &FinishPage::_uiParent)
        .Field("_back", &FinishPage::_back)
        .Field("_nextLevelButton", &FinishPage::_nextLevelButton)
        .Field("_claimRewardButton", &FinishPage::_claimRewardButton)
        .Field("_box", &FinishPage::_box)
        .Field("_label", &FinishPage::_label)
        .Field("_topGroup", &FinishPage::_topGroup)
        .Field("_3DBox", &FinishPage::_3DBox)
        .Field("_splash", &FinishPage::_splash)
        .Field("_noThanks", &FinishPage::_noThanks)
        .Field("_countCrystalsIndicator", &FinishPage::_countCrystalsIndicator)
        .Field("progressWidget", &FinishPage::progressWidget)
        .Field("_startColor", &FinishPage::_startColor)
        .Field("_boxMaterial", &FinishPage::_boxMaterialName)
        .Field("_toonStartColor", &FinishPage::_toonStartColor)
        .Field("_emissionStartColor", &FinishPage::_emissionStartColor)
        .Field("_ribonReward", &FinishPage::_ribonReward)
        .Field("_ribonNotReward", &FinishPage::_ribonNotReward)
        .Field("_levelIndicator", &FinishPage::_levelIndicator);
}

ButtonScript* FinishPage::NoThanksButton() const {
    const eng::UiGroup* group = _noThanks.Get();
    return group ? group->GetGameObject()->GetComponent<ButtonScript>() : nullptr;
}

void FinishPage::Awake() {
    _instance = this;
    // With no name the material stays null, and the colour reset in BoxFinished and the colour
    // tweens in ClaimReward are skipped.
    if (!_boxMaterialName.empty()) _boxMaterial = eng::Materials::Get(_boxMaterialName);
    if (CountCrystalsIndicator* c = _countCrystalsIndicator.Get()) c->Hide();
    for (ShowHide* s : {_levelIndicator.Get(), _ribonNotReward.Get(), _ribonReward.Get()})
        if (s) s->Hide();
    if (ButtonScript* b = _claimRewardButton.Get())
        _claimClick = b->onClick.Listen(this, &FinishPage::ClaimButtonClick);
    if (ButtonScript* b = _nextLevelButton.Get())
        _nextClick = b->onClick.Listen(this, &FinishPage::NextLevelButtonClick);
    if (ButtonScript* b = NoThanksButton())
        _noThanksClick = b->onClick.Listen(this, &FinishPage::NoThanksButtonClick);
    // The listener is a static function that finds the page through _instance, so the event has no
    // effect unless _instance is set.
    _finishView = CameraMover::FinishViewReached.Listen(&FinishPage::DoColorChange);
}

void FinishPage::OnDestroy() {
    KillTweens();
    // Another page may have registered itself since, and its entry must stay.
    if (_instance.Get() == this) _instance.Reset();
}

void FinishPage::KillTweens() {
    _sequence.Kill();
    _backTween.Kill();
    _noThanksFade.Kill();
    Routines::Stop(_boxStepWait);
    Routines::Stop(_waitShowNoShanks);
}

void FinishPage::Open() {
    // Goes first: a leave sequence or box step left from an earlier opening would otherwise run on
    // into the new one and move the game on or show old ribbons.
    KillTweens();
    {
        // The won level's payout and the move to the next level are one commit, made as
        // the level ends: a kill on this screen neither replays the level nor pays twice.
        Prefs::Batch commit;
        CrystalPickaper::PickupGems();
        GameController::CommitNextLevel();
        // With the box not ready the only way on adds the level's step: saved with it.
        if (BoxRewardController::HasNextReward() && !BoxRewardController::IsRewardReady())
            BoxRewardController::CommitProgressStep();
    }
    StopNoThanks();
    _noThanksButtonCLicked = false;
    _nextButtonCLicked = false;
    _leaving = false;
    SetAlpha(_uiParent.Get(), 1);
    SetAlpha(_label.Get(), 0);
    SetAlpha(_splash.Get(), 0);
    SetActive(_splash.Get(), false);
    UITextController::VictoryPageOpen();
    // The caption under the gift says what the box bar will show: a gift to open now,
    // the next one on its way, or none left to win (and then no gift is pictured).
    SetCaption(!BoxRewardController::HasNextReward()  ? kCaptionAllOwned
               : BoxRewardController::IsRewardReady() ? kCaptionReady
                                                      : kCaptionComing);
    if (BoxRewardController::HasNextReward()) {
        // BoxFinished shrinks the picture to zero when it swaps it for the 3D box, so its scale is
        // put back here.
        SetScale(_box.Get(), 1);
        if (BoxProgressWidget* w = progressWidget.Get()) {
            w->GetGameObject()->SetActive(true);
            w->SetupBaseValue();
        }
    } else {
        SetScale(_box.Get(), 0);
        if (BoxProgressWidget* w = progressWidget.Get()) w->GetGameObject()->SetActive(false);
    }
    // BoxFinished switches off the claim button or the next-level button, depending on the box.
    // Both are made active again here, then hidden until their turn.
    for (ButtonScript* b : {_nextLevelButton.Get(), _claimRewardButton.Get()})
        if (b) {
            b->GetGameObject()->SetActive(true);
            b->Hide(false);
        }
    SetAlpha(_3DBox.Get(), 0);
    SetActive(_3DBox.Get(), false);
    if (eng::Image* back = _back.Get()) back->Color = Color{0, 0, 0, 0};
    SetScale(_topGroup.Get(), 0);
    SetAlpha(_topGroup.Get(), 0);

    Ref<FinishPage> self(this);
    Ref<ShowHide> level = _levelIndicator;
    // The top block and the label come in together over 0.5 s, and the level indicator shows at
    // that mark. After the 2 s hold and the 0.2 s backdrop fade BoxStep starts at about 2.7 s, and
    // its own delay puts the ribbons at about 3.2 s.
    _sequence = Tweens::NewSequence()
                    .Append(ScaleGroupOrWait(_topGroup.Get(), 1, kTopTime).SetEase(Ease::InOutBack))
                    .Join(FadeGroupOrWait(_label.Get(), 1, kTopTime))
                    .Join(FadeGroupOrWait(_topGroup.Get(), 1, kTopTime))
                    .InsertCallback(kTopTime,
                                    [level] {
                                        if (ShowHide* s = level.Get()) s->Show();
                                    })
                    .AppendInterval(kHoldTime)
                    .Append(ImageColorOrWait(_back.Get(), _startColor, kBackTime))
                    .OnComplete([self] {
                        if (FinishPage* p = self.Get()) p->BoxStep();
                    })
                    .SetTarget(this);
}

void FinishPage::SetCaption(const char* caption) {
    eng::UiGroup* label = _label.Get();
    if (!label) return;
    // The caption is the label's one text (its outline is drawn from it).
    std::vector<eng::Text*> texts;
    label->GetGameObject()->GetComponentsInChildren(texts, true);
    for (eng::Text* t : texts) t->SetText(caption);
}

void FinishPage::BoxStep() {
    Routines::Stop(_boxStepWait);
    _boxStepWait = Routines::Delay(this, kBoxStepDelay, [self = Ref<FinishPage>(this)] {
        FinishPage* p = self.Get();
        if (!p) return;
        ShowHide* ready = p->_ribonReward.Get();
        ShowHide* notReady = p->_ribonNotReward.Get();
        ShowHide* level = p->_levelIndicator.Get();
        if (BoxRewardController::HasNextReward()) {
            if (BoxRewardController::IsRewardReady()) {
                // The reward ribbon is shown from the callback of the level indicator's Hide, so
                // the one gives way to the other; with no indicator the ribbon shows directly.
                Ref<ShowHide> readyRef(ready);
                if (level)
                    level->Hide([readyRef] {
                        if (ShowHide* s = readyRef.Get()) s->Show();
                    });
                else if (ready)
                    ready->Show();
                if (notReady) notReady->Hide();
            } else {
                if (ready) ready->Hide();
                if (level) level->Show();
                if (notReady) notReady->Show();
            }
            // The bar decides when the page goes on, as BoxFinished is called from its animation's
            // callback. Without a widget it is called directly, or no button would come in.
            if (BoxProgressWidget* w = p->progressWidget.Get())
                w->ShowAnimations([self] {
                    if (FinishPage* q = self.Get()) q->BoxFinished();
                });
            else
                p->BoxFinished();
        } else {
            p->BoxFinished();
            if (ready) ready->Hide();
            if (level) level->Show();
        }
    });
}

// A box that is not ready leaves one way on, the next-level button, and the claim button is
// switched off. A ready box is turned into its 3D form, and the claim button appears when that is
// done.
void FinishPage::BoxFinished() {
    if (ButtonScript* next = _nextLevelButton.Get()) next->GetGameObject()->SetActive(true);
    if (!BoxRewardController::IsRewardReady()) {
        if (CountCrystalsIndicator* c = _countCrystalsIndicator.Get()) c->Show();
        if (ButtonScript* next = _nextLevelButton.Get()) next->AppearAnimated();
        if (ButtonScript* claim = _claimRewardButton.Get())
            claim->GetGameObject()->SetActive(false);
        return;
    }
    BootsAndBoxVisible::ShowBox();
    eng::UiGroup* box3d = _3DBox.Get();
    SetAlpha(box3d, 1);
    // Scaled to zero before it is switched on, so the box does not flash up at full size ahead of
    // its growth.
    SetScale(box3d, 0);
    // ClaimReward takes both colours to white, so they are set back before the box is shown again.
    if (_boxMaterial) {
        _boxMaterial->SetColor(ToonColor, _toonStartColor);
        _boxMaterial->SetColor(Intensity, _emissionStartColor);
    }
    SetActive(box3d, true);
    if (CountCrystalsIndicator* c = _countCrystalsIndicator.Get()) c->Hide();
    Ref<FinishPage> self(this);
    // The picture shrinks for 0.3 s, then the 3D box grows for 0.3 s while the label fades, so the
    // claim button comes in after about 0.6 s.
    _sequence =
        Tweens::NewSequence()
            .Append(ScaleGroupOrWait(_box.Get(), 0, kBoxOutTime).SetEase(Ease::InBack, 10.0f))
            .Append(ScaleGroupOrWait(box3d, 1, kBox3DInTime).SetEase(Ease::OutBack, 10.0f))
            .Join(FadeGroupOrWait(_label.Get(), 0, kLabelOutTime))
            .OnComplete([self] {
                FinishPage* p = self.Get();
                if (!p) return;
                if (ButtonScript* claim = p->_claimRewardButton.Get()) claim->AppearAnimated();
                if (ButtonScript* next = p->_nextLevelButton.Get())
                    next->GetGameObject()->SetActive(false);
                p->StartNoThanksDelay();
            })
            .SetTarget(this);
}

// Counts from the claim button's entrance: the group starts to fade in 3 s later and is fully
// visible after 6 s. Alpha is zeroed before the object is switched on, so nothing shows early.
void FinishPage::StartNoThanksDelay() {
    StopNoThanks();
    _waitShowNoShanks = Routines::Delay(this, kNoThanksDelay, [self = Ref<FinishPage>(this)] {
        FinishPage* p = self.Get();
        eng::UiGroup* group = p ? p->_noThanks.Get() : nullptr;
        if (!group) return;
        group->Alpha = 0;
        group->GetGameObject()->SetActive(true);
        p->_noThanksFade = uitween::FadeGroup(group, 1, kNoThanksFade);
    });
}

// Stops both the wait and a fade under way, then hides the group, so the result is the same at
// whatever stage it is called. Open and each way out use it.
void FinishPage::StopNoThanks() {
    Routines::Stop(_waitShowNoShanks);
    _noThanksFade.Kill();
    SetAlpha(_noThanks.Get(), 0);
    SetActive(_noThanks.Get(), false);
}

void FinishPage::ClaimButtonClick() {
    ClaimReward();
}

void FinishPage::ClaimReward() {
    ButtonScript* claim = _claimRewardButton.Get();
    // The button hides itself at once: a second press while the box bursts finds it off.
    // A page already on its way out (no thanks pressed) gives nothing more.
    if (_leaving || (claim && !claim->IsEnabled())) return;
    _leaving = true;
    // The reward is taken before the animation starts, so it does not depend on the burst playing
    // to its end.
    BoxRewardController::ClaimReward();
    if (claim) claim->Hide(true);
    SetAlpha(_splash.Get(), 0);
    SetActive(_splash.Get(), true);
    StopNoThanks();
    eng::UiGroup* box3d = _3DBox.Get();
    // The parts all last kClaimTime, so the box reaches scale 8 and white just as the top block is
    // gone, and the reward page opens after 0.5 s.
    eng::Sequence s =
        Tweens::NewSequence().Append(ScaleGroupOrWait(box3d, kClaimBoxScale, kClaimTime));
    if (_boxMaterial) {
        s.Join(Tweens::MaterialColor(_boxMaterial, ToonColor, Color{1, 1, 1, 1}, kClaimTime))
            .Join(Tweens::MaterialColor(_boxMaterial, Intensity, Color{1, 1, 1, 1}, kClaimTime));
    }
    _sequence = s.Join(ScaleGroupOrWait(_topGroup.Get(), 0, kClaimTime))
                    .Join(FadeGroupOrWait(_topGroup.Get(), 0, kClaimTime))
                    .OnComplete([] { PageManager::Open<RewardPage>(); })
                    .SetTarget(this);
}

void FinishPage::NoThanksButtonClick() {
    if (_noThanksButtonCLicked || _leaving) return;
    _leaving = true;
    StopNoThanks();
    _noThanksButtonCLicked = true;
    BoxRewardController::ResetProgress();
    LeavePage();
}

void FinishPage::NextLevelButtonClick() {
    // Both flags are checked before anything is done, so a double press calls UpdateProgress once.
    if (_nextButtonCLicked || _leaving) return;
    _leaving = true;
    StopNoThanks();
    BoxRewardController::UpdateProgress();
    _nextButtonCLicked = true;
    Advertisment::ShowRateUs();
    LeavePage();
}

// The next level is requested when the page has faded, after 0.25 s, and the backdrop's own fade
// is queued behind it.
void FinishPage::LeavePage() {
    _sequence = Tweens::NewSequence()
                    .Append(FadeGroupOrWait(_uiParent.Get(), 0, kLeaveTime))
                    .AppendCallback([] { GameController::NextLevelButtonCLick(); })
                    .Append(ImageColorOrWait(_back.Get(), Color{0, 0, 0, 0}, kLeaveTime))
                    .SetTarget(this);
}

// Runs when the camera reports the finish view, and does nothing if no page is registered. It
// keeps to _backTween, so a running _sequence is not replaced.
void FinishPage::DoColorChange() {
    FinishPage* p = _instance.Get();
    if (!p) return;
    p->_backTween.Kill();
    p->_backTween = ImageColorOrWait(p->_back.Get(), p->_startColor, kColorChangeTime);
}

void FinishPage::Close() {
    // A reveal still pending would play over the next race, and so would the 3D box:
    // every way out (the next level, no thanks, the claim on to the reward screen,
    // which shows its own preview) takes the preview down.
    KillTweens();
    BootsAndBoxVisible::HideAll();
    // Open does not reset these ribbons, so they have to be hidden here, or the last result would
    // still be up at the next opening.
    for (ShowHide* s : {_levelIndicator.Get(), _ribonNotReward.Get(), _ribonReward.Get()})
        if (s) s->Hide();
    if (CountCrystalsIndicator* c = _countCrystalsIndicator.Get()) c->Hide();
}

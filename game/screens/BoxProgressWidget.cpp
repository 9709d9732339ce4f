/*
 * Animates the gift box bar as one sequence over values read from BoxRewardController.
 * SetupBaseValue lays down the hidden starting state and should come before ShowAnimations, which
 * tweens the fade, picture and fill from wherever they stand. The fade and the picture start
 * together, and the fill and the counter follow once the picture has grown.
 */
#include "game/screens/BoxProgressWidget.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/tween/Tweens.h"
#include "game/core/UiTweens.h"
#include "game/progression/BoxRewardController.h"

HOPLANE_REGISTER_COMPONENT(BoxProgressWidget)

using eng::Ease;
using eng::Tweens;

namespace {

// progress / count in floating point, within [0, 1]; a count of 0 or less is a full bar.
float Ratio(int progress, int count) {
    // Caught before the division, which would give infinity or NaN for a zero count.
    if (count <= 0) return 1.0f;
    // The casts keep the fraction: 3 of 5 gives 0.6, where integer division would give 0. Progress
    // beyond the count, such as 7 of 5, is held at 1.
    return std::clamp(static_cast<float>(progress) / static_cast<float>(count), 0.0f, 1.0f);
}

}  // namespace

void BoxProgressWidget::Reflect(FieldList<BoxProgressWidget>& f) {
    f.Field("fillImage", &BoxProgressWidget::fillImage)
        .Field("percentText", &BoxProgressWidget::percentText)
        .Field("imageRoot", &BoxProgressWidget::imageRoot)
        .Field("fadeGroup", &BoxProgressWidget::fadeGroup);
}

void BoxProgressWidget::SetPercentText(float countGems) {
    eng::Text* text = percentText.Get();
    if (!text) return;
    // Converting NaN or infinity to an integer is undefined, so such a value shows as 0. Otherwise
    // 2.9 with a count of 5 reads "2/5".
    const long long shown = std::isfinite(countGems) ? static_cast<long long>(countGems) : 0;
    text->SetText(std::to_string(shown) + "/" +
                  std::to_string(BoxRewardController::GetCountGemsToNextReward()));
}

void BoxProgressWidget::SetupBaseValue() {
    // A running animation would go on writing over the values set below.
    _percentAnimation.Kill();
    if (eng::Image* fill = fillImage.Get())
        fill->SetFillAmount(Ratio(BoxRewardController::CurrentProgress(),
                                  BoxRewardController::GetCountGemsToNextReward()));
    if (eng::UiGroup* group = fadeGroup.Get()) group->Alpha = 0;
    if (Transform* root = imageRoot.Get()) root->SetLocalScale(Vector3::Zero());
    SetPercentText(static_cast<float>(BoxRewardController::CurrentProgress()));
}

void BoxProgressWidget::ShowAnimations(std::function<void()> onComplete) {
    _percentAnimation.Kill();
    const int from = BoxRewardController::CurrentProgress();
    const int to = BoxRewardController::GetNextProgress();
    const float fillTo = Ratio(to, BoxRewardController::GetCountGemsToNextReward());
    // The callbacks hold references instead of raw pointers, so an image or widget destroyed
    // during the animation is skipped.
    Ref<eng::Image> fill = fillImage;
    Ref<BoxProgressWidget> self(this);
    eng::Sequence s = Tweens::NewSequence();
    if (eng::UiGroup* group = fadeGroup.Get())
        s.Insert(0, uitween::FadeGroup(group, 1.0f, kFadeTime));
    if (Transform* root = imageRoot.Get())
        s.Insert(0, Tweens::Scale(root, 1.0f, kPictureTime).SetEase(Ease::OutBack, 2.0f));
    if (fill)
        s.Insert(kFillStart, Tweens::To(
                                 [fill] {
                                     const eng::Image* i = fill.Get();
                                     return i ? i->FillAmount() : 0.0f;
                                 },
                                 [fill](float v) {
                                     if (eng::Image* i = fill.Get()) i->SetFillAmount(v);
                                 },
                                 fillTo, AnimationTime)
                                 .SetTarget(fill.Get()));
    // The counter truncates, so a step from 3 to 4 shows 3 for as long as the value is below 4.
    s.Insert(kFillStart, Tweens::Float(static_cast<float>(from), static_cast<float>(to),
                                       AnimationTime, [self](float v) {
                                           if (BoxProgressWidget* w = self.Get())
                                               w->SetPercentText(v);
                                       }));
    // The timeline is 1.7 s long even when the widget misses a part.
    s.InsertCallback(kFillStart + AnimationTime, [] {});
    s.OnComplete([done = std::move(onComplete)] {
         if (done) done();
     }).SetTarget(this);
    _percentAnimation = s;
}

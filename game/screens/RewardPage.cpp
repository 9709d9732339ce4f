/*
 * Shows the last unlocked reward and leads on to the next level. The unlock signal only records
 * its key, and Open later turns that key into the title, so the unlock has to arrive before the
 * page opens. One sequence handle serves both the entrance and the exit, and starting either kills
 * the other. The next level is requested from inside the exit sequence, once the page's content
 * has faded.
 */
#include "game/screens/RewardPage.h"

#include <vector>

#include "engine/tween/Tweens.h"
#include "game/core/Advertisment.h"
#include "game/core/GameController.h"
#include "game/core/UiTweens.h"
#include "game/progression/RewardManager.h"
#include "game/screens/BootsAndBoxVisible.h"
#include "game/screens/ButtonScript.h"
#include "game/screens/UITextController.h"

HOPLANE_REGISTER_COMPONENT(RewardPage)

using eng::Ease;
using eng::Tweens;

namespace {

// Crystals and skins are tested for, and any other key counts as sneakers.
const char* TitleOf(RewardKey key) {
    if (IsCrystalRewardKey(key)) return "CRYSTALS!";
    if (IsSkinRewardKey(key)) return "NEW SKIN!";
    return "NEW SNEAKERS!";
}

}  // namespace

void RewardPage::Reflect(FieldList<RewardPage>& f) {
    ReflectPage(f);
    f.Field("_uiParent", &RewardPage::_uiParent)
        .Field("_back", &RewardPage::_back)
        .Field("_boots", &RewardPage::_boots)
        .Field("_nextButton", &RewardPage::_nextButton)
        .Field("_title", &RewardPage::_title)
        .Field("_startColor", &RewardPage::_startColor)
        .Field("_endColor", &RewardPage::_endColor);
}

void RewardPage::Awake() {
    if (ButtonScript* b = _nextButton.Get())
        _nextClick = b->onClick.Listen(this, &RewardPage::NextButtonCLick);
    _unlocked =
        RewardManager::RewardUnlocked.Listen([this](RewardKey key) { _lastUnlocked = key; });
}

// Gives null when the title, its "Text" child or the text component is absent.
eng::Text* RewardPage::Title() const {
    Transform* title = _title.Get();
    Transform* text = title ? title->Find("Text") : nullptr;
    return text ? text->GetGameObject()->GetComponent<eng::Text>() : nullptr;
}

void RewardPage::OnDestroy() {
    _sequence.Kill();
}

void RewardPage::Open() {
    // The exit's last step fades the backdrop after the next level was requested, and must not go
    // on over a new opening.
    _sequence.Kill();
    _nextButtonCLicked = false;
    uitween::SetAlpha(_uiParent.Get(), 1);
    if (eng::Image* back = _back.Get()) back->Color = _startColor;
    if (Transform* title = _title.Get()) {
        std::vector<eng::Text*> texts;
        title->GetGameObject()->GetComponentsInChildren(texts, true);
        for (eng::Text* t : texts) t->SetText(TitleOf(_lastUnlocked));
    }
    // The prize takes the stage: the victory text of the finish screen goes.
    UITextController::GamePageOpen();
    BootsAndBoxVisible::ShowBoots();
    eng::UiGroup* boots = _boots.Get();
    // Scaled to zero before being activated, so the picture never appears at full size ahead of
    // its growth.
    uitween::SetScale(boots, 0);
    uitween::SetActive(boots, true);
    // Both steps start together: the picture is grown after 0.3 s, while the backdrop goes on to
    // 0.5 s.
    _sequence = Tweens::NewSequence()
                    .Append(uitween::ImageColorOrWait(_back.Get(), _endColor, kBackTime))
                    .Join(uitween::ScaleGroupOrWait(boots, 1, kBootsTime).SetEase(Ease::OutBounce))
                    .SetTarget(this);
    if (ButtonScript* next = _nextButton.Get()) {
        next->GetGameObject()->SetActive(true);
        next->Hide(false);
        next->AppearAnimated();
    }
}

void RewardPage::Close() {
    BootsAndBoxVisible::HideAll();
}

void RewardPage::NextButtonCLick() {
    // The button stays in place during the fade, so a second press would otherwise request another
    // level.
    if (_nextButtonCLicked) return;
    _nextButtonCLicked = true;
    Advertisment::ShowRateUs();
    _sequence.Kill();
    _sequence = Tweens::NewSequence()
                    .Append(uitween::FadeGroupOrWait(_uiParent.Get(), 0, kLeaveTime))
                    .AppendCallback([] { GameController::NextLevelButtonCLick(); })
                    .Append(uitween::ImageColorOrWait(_back.Get(), Color{0, 0, 0, 0}, kLeaveTime))
                    .SetTarget(this);
}

/*
 * Plays the defeat screen as one tween sequence and leaves it with another. Open resets the parts
 * to hidden, then brings in the title, the defeat group and the continue group in turn, 0.5 s
 * each. A click on the continue button starts the leave sequence, which waits, asks GameController
 * for the next or the same level, and then darkens the backdrop. Both sequences are killed before
 * a rebuild and on destruction, so an earlier run does not keep writing to the same objects.
 */
#include "game/screens/LoosePage.h"

#include "game/core/GameController.h"
#include "game/core/LevelGenerator.h"
#include "game/core/UiTweens.h"
#include "game/screens/ButtonScript.h"
#include "game/screens/UITextController.h"

HOPLANE_REGISTER_COMPONENT(LoosePage)

using eng::Ease;
using eng::Tweens;

namespace {
constexpr Color kClear{0, 0, 0, 0};

// Only the end scale of 1 is set here; callers zero the scale themselves so that the part grows
// from nothing.
eng::Tween ScaleIn(Transform* t) {
    if (!t) return {};
    return Tweens::Scale(Ref<Transform>(t), 1.0f, LoosePage::kStepTime).SetEase(Ease::InOutBack);
}
}  // namespace

void LoosePage::Reflect(FieldList<LoosePage>& f) {
    ReflectPage(f);
    f.Field("_uiParent", &LoosePage::_uiParent)
        .Field("_defeatText", &LoosePage::_defeatText)
        .Field("_back", &LoosePage::_back)
        .Field("_defeatTextGroup", &LoosePage::_defeatTextGroup)
        .Field("_tapToContinue", &LoosePage::_tapToContinue)
        .Field("_continueButton", &LoosePage::_continueButton)
        .Field("_startColor", &LoosePage::_startColor)
        .Field("_endColor", &LoosePage::_endColor)
        .Field("_label", &LoosePage::_label);
}

void LoosePage::Awake() {
    if (ButtonScript* b = _continueButton.Get())
        _continueClick = b->onClick.Listen(this, &LoosePage::RestartLevelButtonCLick);
}

void LoosePage::OnDestroy() {
    _steps.Kill();
    _leave.Kill();
}

void LoosePage::Open() {
    _nextButtonCLicked = false;
    // A leave still darkening the backdrop would otherwise compete with the fade to the start
    // colour below.
    _leave.Kill();
    if (eng::UiGroup* g = _uiParent.Get()) g->Alpha = 1;
    UITextController::DefeatPageOpen();
    for (eng::UiGroup* g : {_defeatTextGroup.Get(), _tapToContinue.Get()})
        if (g) {
            g->GetGameObject()->SetActive(false);
            g->Alpha = 0;
        }
    if (eng::Image* back = _back.Get()) back->Color = kClear;

    // Step 1: the title grows in over the dimming backdrop.
    if (eng::UiGroup* g = _label.Get()) g->Alpha = 0;
    Transform* title = _defeatText.Get() ? _defeatText->GetTransform() : nullptr;
    if (title) title->SetLocalScale(Vector3::Zero());
    _steps.Kill();
    _steps =
        Tweens::NewSequence()
            .Append(ScaleIn(title))
            .Join(uitween::FadeGroup(_label.Get(), 1.0f, kStepTime))
            .Join(uitween::ImageColor(_back.Get(), _startColor, kStepTime))
            // Step 2: the defeat group pops in.
            .AppendCallback([this] {
                // Reached 0.5 s in, when the title has finished. The scale is zeroed just ahead of
                // the tween that grows it, and the alpha is still 0 from the reset.
                if (eng::UiGroup* g = _defeatTextGroup.Get()) {
                    g->GetGameObject()->SetActive(true);
                    g->GetTransform()->SetLocalScale(Vector3::Zero());
                }
            })
            .Append(ScaleIn(_defeatTextGroup.Get() ? _defeatTextGroup->GetTransform() : nullptr))
            .Join(uitween::FadeGroup(_defeatTextGroup.Get(), 1.0f, kPopFade))
            // Step 3: the continue button.
            .AppendCallback([this] {
                // Reached at 1.0 s; until then the continue group stays inactive.
                if (eng::UiGroup* g = _tapToContinue.Get()) {
                    g->GetTransform()->SetLocalScale(Vector3::Zero());
                    g->GetGameObject()->SetActive(true);
                }
            })
            .Append(ScaleIn(_tapToContinue.Get() ? _tapToContinue->GetTransform() : nullptr))
            .Join(uitween::FadeGroup(_tapToContinue.Get(), 1.0f, kPopFade))
            .SetTarget(this);
}

void LoosePage::RestartLevelButtonCLick() {
    // One click counts per opening: a second would restart the wait and put off the level change.
    // Open and Close clear the flag.
    if (_nextButtonCLicked) return;
    _nextButtonCLicked = true;
    _leave.Kill();
    // Open already set this group's alpha to 1, so fading it to 1 changes nothing on screen and
    // serves as the 0.25 s wait.
    _leave = Tweens::NewSequence()
                 .Append(uitween::FadeGroup(_uiParent.Get(), 1.0f, kHoldTime))
                 .AppendCallback([] {
                     // The bonus flag is read when the wait ends, not at the click, and the
                     // backdrop darkens only after the level has been asked for.
                     if (LevelGenerator::IsBonusLevelSpawned)
                         GameController::NextLevelButtonCLick();
                     else
                         GameController::RestartButtonCLick();
                 })
                 .Append(uitween::ImageColor(_back.Get(), _endColor, kEndTime))
                 .SetTarget(this);
}

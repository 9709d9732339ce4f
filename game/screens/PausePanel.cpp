/*
 * Connects the pause menu and its buttons to RacePause and SettingsPanel. The buttons only send
 * requests; the menu itself changes in PauseChanged, which runs on each pause event, so it follows
 * a pause from whatever source.
 */
#include "game/screens/PausePanel.h"

#include "engine/tween/Tweens.h"
#include "game/core/RacePause.h"
#include "game/screens/ButtonScript.h"
#include "game/screens/SettingsPanel.h"

HOPLANE_REGISTER_COMPONENT(PauseButton)
HOPLANE_REGISTER_COMPONENT(SettingsButton)
HOPLANE_REGISTER_COMPONENT(PausePanel)

void PauseButton::Awake() {
    if (ButtonScript* button = _button.Get())
        _click = button->onClick.Listen([] { RacePause::Request(); });
}

void SettingsButton::Awake() {
    if (ButtonScript* button = _button.Get())
        _click = button->onClick.Listen([] { SettingsPanel::Show(); });
}

void PausePanel::Reflect(FieldList<PausePanel>& f) {
    f.Field("_panel", &PausePanel::_panel)
        .Field("_resumeButton", &PausePanel::_resumeButton)
        .Field("_settingsButton", &PausePanel::_settingsButton);
}

void PausePanel::Awake() {
    _canvas = GetGameObject()->GetComponent<eng::Canvas>();
    _pauseChanged = RacePause::PauseChanged.Listen(this, &PausePanel::PauseChanged);
    if (ButtonScript* resume = _resumeButton.Get())
        _resume = resume->onClick.Listen([] { RacePause::Resume(); });
    if (ButtonScript* settings = _settingsButton.Get())
        _settings = settings->onClick.Listen([] { SettingsPanel::Show(); });
    // Takes over the current state at once, since the subscription only reports later changes.
    PauseChanged(RacePause::IsPaused());
}

void PausePanel::OnDestroy() {
    _pop.Kill();
}

bool PausePanel::IsShown() const {
    const eng::Canvas* canvas = _canvas.Get();
    return canvas && canvas->Enabled();
}

void PausePanel::PauseChanged(bool paused) {
    // A race going on has no menu over it: the settings opened from here close too.
    if (!paused) SettingsPanel::Hide();
    if (eng::Canvas* canvas = _canvas.Get()) canvas->SetEnabled(paused);
    // A pop still running would keep writing the scale set below, for example after a quick
    // resume.
    _pop.Kill();
    Transform* panel = _panel.Get();
    if (!panel) return;
    // Pausing starts the panel at 0.85 and grows it to 1 in 0.2 s, passing slightly beyond 1 on
    // the way; resuming puts it straight to 1. Without a panel the canvas still switches and only
    // this pop is skipped.
    panel->SetLocalScale(Vector3::One() * (paused ? kPopFrom : 1.0f));
    if (paused)
        _pop = eng::Tweens::Scale(panel, 1.0f, kPopTime)
                   .SetEase(eng::Ease::OutBack, kPopOvershoot)
                   .SetUnscaled()
                   .SetTarget(panel);
}

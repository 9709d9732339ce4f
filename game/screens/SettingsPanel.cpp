/*
 * Drives the settings switches and the panel that holds them. A switch keeps no value of its own:
 * a click writes the opposite value to PlayerSettings, and the SettingsChanged signal makes the
 * switch redraw from there. The panel is reached through static calls on the instance stored in
 * Awake, and its canvas's enabled flag is the only record of whether it is shown.
 */
#include "game/screens/SettingsPanel.h"

#include "engine/tween/Tweens.h"
#include "game/core/PlayerSettings.h"
#include "game/screens/ButtonScript.h"

HOPLANE_REGISTER_COMPONENT(SettingsToggle)
HOPLANE_REGISTER_COMPONENT(SettingsPanel)

void SettingsToggle::Reflect(FieldList<SettingsToggle>& f) {
    f.Field("_setting", &SettingsToggle::_setting)
        .Field("_button", &SettingsToggle::_button)
        .Field("_back", &SettingsToggle::_back)
        .Field("_caption", &SettingsToggle::_caption)
        .Field("_onColor", &SettingsToggle::_onColor)
        .Field("_offColor", &SettingsToggle::_offColor);
}

void SettingsToggle::Awake() {
    if (ButtonScript* button = _button.Get())
        _click = button->onClick.Listen(this, &SettingsToggle::Clicked);
    _changed = PlayerSettings::SettingsChanged.Listen(this, &SettingsToggle::SettingsChanged);
    Refresh();
}

// Sound leaves the switch and shares the final return, so a value outside the enum reads as the
// sound setting.
bool SettingsToggle::IsOn() const {
    switch (_setting) {
        case SettingKind::Music:
            return PlayerSettings::MusicOn();
        case SettingKind::Vibration:
            return PlayerSettings::VibrationOn();
        case SettingKind::Sound:
            break;
    }
    return PlayerSettings::SoundOn();
}

void SettingsToggle::Refresh() {
    const bool on = IsOn();
    if (eng::Image* back = _back.Get()) back->Color = on ? _onColor : _offColor;
    if (eng::Text* caption = _caption.Get()) caption->SetText(on ? kOnCaption : kOffCaption);
}

// Nothing is redrawn here; the look follows from the change signal.
void SettingsToggle::Clicked() {
    const bool on = !IsOn();
    switch (_setting) {
        case SettingKind::Sound:
            PlayerSettings::SetSoundOn(on);
            break;
        case SettingKind::Music:
            PlayerSettings::SetMusicOn(on);
            break;
        case SettingKind::Vibration:
            PlayerSettings::SetVibrationOn(on);
            break;
    }
}

void SettingsToggle::SettingsChanged(SoundSettings) {
    Refresh();
}

void SettingsPanel::Reflect(FieldList<SettingsPanel>& f) {
    f.Field("_panel", &SettingsPanel::_panel).Field("_closeButton", &SettingsPanel::_closeButton);
}

void SettingsPanel::Awake() {
    _instance = this;
    // The canvas must be found before SetShown, which hides the panel by disabling it.
    _canvas = GetGameObject()->GetComponent<eng::Canvas>();
    if (ButtonScript* close = _closeButton.Get()) _close = close->onClick.Listen([] { Hide(); });
    SetShown(false);
}

void SettingsPanel::OnDestroy() {
    _pop.Kill();
    // A panel that woke later may have taken the instance over, and its reference must survive
    // this one's end.
    if (_instance.Get() == this) _instance.Reset();
}

// Showing starts the panel at 0.85 of its size and grows it past 1 and back within 0.2 s. Hiding
// puts the scale at 1 at once, with the running pop killed first so that it cannot change the
// scale afterwards.
void SettingsPanel::SetShown(bool shown) {
    if (eng::Canvas* canvas = _canvas.Get()) canvas->SetEnabled(shown);
    _pop.Kill();
    Transform* panel = _panel.Get();
    if (!panel) return;
    panel->SetLocalScale(Vector3::One() * (shown ? kPopFrom : 1.0f));
    if (shown)
        _pop = eng::Tweens::Scale(panel, 1.0f, kPopTime)
                   .SetEase(eng::Ease::OutBack, kPopOvershoot)
                   .SetUnscaled()
                   .SetTarget(panel);
}

void SettingsPanel::Show() {
    // A panel already open is left alone, so a repeated call does not replay the pop.
    if (SettingsPanel* p = _instance.Get(); p && !IsShown()) p->SetShown(true);
}

void SettingsPanel::Hide() {
    SettingsPanel* p = _instance.Get();
    if (!p || !IsShown()) return;
    p->SetShown(false);
}

// Without an instance or a canvas this is false, which also makes Hide do nothing.
bool SettingsPanel::IsShown() {
    SettingsPanel* p = _instance.Get();
    eng::Canvas* canvas = p ? p->_canvas.Get() : nullptr;
    return canvas && canvas->Enabled();
}

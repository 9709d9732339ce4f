#pragma once
// The pause menu of a race: the pause button in the race's corner asks RacePause to stop
// the race; while it stands still this menu shows over it with RESUME and SETTINGS.
// It follows RacePause (the keyboard and a lost focus pause through it too) and
// animates on real time.
//
//   PausePanel           Canvas (drawn only while paused), PausePanel
//     Dim                full-screen dim (takes the pointer)
//     Panel              the white panel: title, RESUME, SETTINGS
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/config/EngineTypes.h"

class ButtonScript;

/// The race's pause button: its press is the button's, not a step; its click pauses.
class PauseButton final : public Component {
public:
    const char* TypeName() const override { return "PauseButton"; }
    static void Reflect(FieldList<PauseButton>& f) { f.Field("_button", &PauseButton::_button); }

    void Awake() override;

    Ref<ButtonScript> _button;

private:
    Subscription _click;
};

/// The waiting screen's gear: opens the settings panel (its press starts no race).
class SettingsButton final : public Component {
public:
    const char* TypeName() const override { return "SettingsButton"; }
    static void Reflect(FieldList<SettingsButton>& f) {
        f.Field("_button", &SettingsButton::_button);
    }

    void Awake() override;

    Ref<ButtonScript> _button;

private:
    Subscription _click;
};

class PausePanel final : public Component {
public:
    const char* TypeName() const override { return "PausePanel"; }
    static void Reflect(FieldList<PausePanel>& f);

    static constexpr float kPopTime = 0.2f;  // seconds, real time
    static constexpr float kPopFrom = 0.85f;
    static constexpr float kPopOvershoot = 2.0f;

    void Awake() override;
    void OnDestroy() override;

    bool IsShown() const;

    Ref<Transform> _panel;
    Ref<ButtonScript> _resumeButton;
    Ref<ButtonScript> _settingsButton;

private:
    void PauseChanged(bool paused);

    Ref<eng::Canvas> _canvas;
    eng::Tween _pop;
    Subscription _pauseChanged, _resume, _settings;
};

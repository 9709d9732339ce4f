#pragma once
// The settings panel: sound, music and vibration, each a switch that reads ON or OFF,
// over whatever screen opened it (the gear of the waiting screen, the pause menu's
// SETTINGS). Its dim takes every press, so nothing under it is touched while it is
// open; CLOSE goes back to that screen. It animates on real time, so it works over a
// paused race too.
//
//   SettingsPanel        Canvas (drawn only while shown), SettingsPanel
//     Dim                full-screen dim (takes the pointer)
//     Panel              the white panel: title, three rows, CLOSE
//       Sound|Music|Vibration   a row: its name and a switch (ButtonScript, SettingsToggle)
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/config/EngineTypes.h"

struct SoundSettings;
class ButtonScript;

/// Which setting a switch turns.
enum class SettingKind { Sound = 0, Music = 1, Vibration = 2 };

template <>
struct eng::EnumNames<SettingKind> {
    static constexpr const char* names[] = {"Sound", "Music", "Vibration"};
};

/// One switch: a click turns its setting over; its back and caption show the setting.
class SettingsToggle final : public Component {
public:
    const char* TypeName() const override { return "SettingsToggle"; }
    static void Reflect(FieldList<SettingsToggle>& f);

    static constexpr const char* kOnCaption = "ON";
    static constexpr const char* kOffCaption = "OFF";

    void Awake() override;

    /// The setting's value now.
    bool IsOn() const;
    /// Shows the value (after any change, and at creation).
    void Refresh();

    SettingKind _setting = SettingKind::Sound;
    Ref<ButtonScript> _button;
    Ref<eng::Image> _back;
    Ref<eng::Text> _caption;
    eng::Color _onColor{0.345f, 0.8f, 0.239f, 1};    // the main action's green
    eng::Color _offColor{0.655f, 0.69f, 0.745f, 1};  // the disabled grey

private:
    void Clicked();
    void SettingsChanged(SoundSettings settings);

    Subscription _click, _changed;
};

class SettingsPanel final : public Component {
public:
    const char* TypeName() const override { return "SettingsPanel"; }
    static void Reflect(FieldList<SettingsPanel>& f);

    static constexpr float kPopTime = 0.2f;   // seconds, real time
    static constexpr float kPopFrom = 0.85f;  // of the panel's scale
    static constexpr float kPopOvershoot = 2.0f;

    /// Opens the panel over the screen shown now.
    static void Show();
    /// Closes it; nothing when it is not shown.
    static void Hide();
    static bool IsShown();
    static SettingsPanel* Instance() { return _instance.Get(); }

    /// Forgets the instance (tests).
    static void Reset() { _instance.Reset(); }

    void Awake() override;
    void OnDestroy() override;

    Ref<Transform> _panel;
    Ref<ButtonScript> _closeButton;

private:
    void SetShown(bool shown);

    Ref<eng::Canvas> _canvas;
    eng::Tween _pop;
    Subscription _close;

    static inline Ref<SettingsPanel> _instance;
};

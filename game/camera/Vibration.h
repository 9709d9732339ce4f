#pragma once
// The phone's buzz for the player's race: a tick for each step that lands, a longer
// pulse for a death, a key picked up and the finish. Heard from the race's events, and
// only while the player has vibration on; the pulses go to the engine's haptics, which
// does nothing where the device cannot vibrate (headless runs, a desktop without a
// rumbling game controller).
#include "game/config/EngineTypes.h"

class SneakersParent;
enum class Eat;
struct SoundSettings;

class Vibration final : public Component {
public:
    const char* TypeName() const override { return "Vibration"; }
    static void Reflect(FieldList<Vibration>& f);

    void Awake() override;

    // Pulse lengths, milliseconds (designer-set; 0 turns one off).
    int _stepMs = 12;
    int _deathMs = 180;
    int _keyMs = 70;
    int _finishMs = 300;

private:
    void Pulse(int milliseconds) const;
    void Step();
    void WalkerDied(SneakersParent* walker);
    void Picked(SneakersParent* walker, Eat eat);
    void GameFinished(SneakersParent* walker);
    void SettingsChanged(SoundSettings settings);

    bool _on = true;
    Subscription _step, _died, _picked, _finished, _settings;
};

/*
 * Turns race events into haptic pulses of designer-set lengths. Awake reads the player's vibration
 * setting and subscribes; each handler then filters its event and hands a length to Pulse, the one
 * place that checks the setting and limits the length.
 */
#include "game/camera/Vibration.h"

#include <algorithm>

#include "engine/platform/Haptics.h"
#include "game/core/PlayerSettings.h"
#include "game/walkers/CollisionController.h"
#include "game/walkers/FinishController.h"
#include "game/walkers/Reviver.h"
#include "game/walkers/SneakerMover.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/Eat.h"

HOPLANE_REGISTER_COMPONENT(Vibration)

void Vibration::Reflect(FieldList<Vibration>& f) {
    f.Field("_stepMs", &Vibration::_stepMs)
        .Field("_deathMs", &Vibration::_deathMs)
        .Field("_keyMs", &Vibration::_keyMs)
        .Field("_finishMs", &Vibration::_finishMs);
}

void Vibration::Awake() {
    // Read once here, because the event below only brings later changes.
    _on = PlayerSettings::VibrationOn();
    _settings = PlayerSettings::SettingsChanged.Listen(this, &Vibration::SettingsChanged);
    _step = SneakerMover::Step.Listen(this, &Vibration::Step);
    _died = Reviver::WalkerDied.Listen(this, &Vibration::WalkerDied);
    _picked = CollisionController::Picked.Listen(this, &Vibration::Picked);
    _finished = FinishController::GameFinished.Listen(this, &Vibration::GameFinished);
}

void Vibration::Pulse(int milliseconds) const {
    // Designer data: a length outside 0 to the longest pulse is cut to it.
    if (_on) eng::Haptics::Pulse(std::clamp(milliseconds, 0, eng::Haptics::kLongestPulseMs));
}

void Vibration::Step() {
    // This event names no walker, so there is no player test here as in the other handlers.
    Pulse(_stepMs);
}

void Vibration::WalkerDied(SneakersParent* walker) {
    if (walker && !walker->IsAI) Pulse(_deathMs);
}

void Vibration::Picked(SneakersParent* walker, Eat eat) {
    // Other pickups give no pulse, nor does a key taken by a computer walker or an event without a
    // walker.
    if (walker && !walker->IsAI && eat == Eat::Key) Pulse(_keyMs);
}

void Vibration::GameFinished(SneakersParent* walker) {
    if (walker && !walker->IsAI) Pulse(_finishMs);
}

void Vibration::SettingsChanged(SoundSettings settings) {
    _on = settings.VibrationOn;
}

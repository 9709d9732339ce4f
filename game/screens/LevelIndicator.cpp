/*
 * Shows the stored level number: Start fills the label once, and the change event refreshes it
 * afterwards.
 */
#include "game/screens/LevelIndicator.h"

#include <string>

#include "game/core/PlayerData.h"

HOPLANE_REGISTER_COMPONENT(LevelIndicator)

std::string LevelIndicator::Label(int level) {
    std::string label = kFormat;
    const std::size_t at = label.find("{0}");
    // Relies on kFormat containing "{0}", as replace throws on a failed find; level 7 gives "LEVEL
    // 7".
    label.replace(at, 3, std::to_string(level));
    return label;
}

void LevelIndicator::Awake() {
    _currentLevelChanged =
        PlayerData::CurrentLevelChanged.Listen(this, &LevelIndicator::CurrentLevelChanged);
}

void LevelIndicator::Start() {
    CurrentLevelChanged(PlayerData::CurrentLevel());
}

void LevelIndicator::CurrentLevelChanged(int level) {
    if (eng::Text* text = _text.Get()) text->SetText(Label(level));
}

/*
 * Remembers the last count given and writes it to the label when one is wired.
 */
#include "game/screens/CollectedCrystalIndicator.h"

#include <string>

HOPLANE_REGISTER_COMPONENT(CollectedCrystalIndicator)

void CollectedCrystalIndicator::SetValue(int count) {
    _value = count;
    if (eng::Text* text = _countCrystalPickaped.Get()) text->SetText(std::to_string(count));
}

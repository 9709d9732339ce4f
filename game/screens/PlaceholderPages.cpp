/*
 * Hooks the clicks of up to two optional buttons to virtual handlers, so a derived page says only
 * what each press does; an unset button is skipped.
 */
#include "game/screens/PlaceholderPages.h"

#include "game/screens/ButtonScript.h"

void PlaceholderPage::Awake() {
    if (ButtonScript* b = _mainButton.Get())
        _mainClick = b->onClick.Listen([this] { MainButtonClick(); });
    if (ButtonScript* b = _secondButton.Get())
        _secondClick = b->onClick.Listen([this] { SecondButtonClick(); });
}

ButtonScript* PlaceholderPage::MainButton() const {
    return _mainButton.Get();
}

ButtonScript* PlaceholderPage::SecondButton() const {
    return _secondButton.Get();
}

#pragma once
// The stand-in page: a plain panel with a title and one main button (and an optional
// second), for a screen that is still to be built, so every screen the race flow
// opens has a way on. Every screen of the race flow has its own page now.
#include "engine/ui/AnchoredRect.h"
#include "game/config/EngineTypes.h"
#include "game/screens/BasePage.h"
#include "game/screens/ButtonScript.h"

class PlaceholderPage : public BasePage {
public:
    void Open() override {}
    void Close() override {}
    /// The main button, and the second one (null when the page has none).
    ButtonScript* MainButton() const;
    ButtonScript* SecondButton() const;

    void Awake() override;

protected:
    template <class T>
    static void ReflectPlaceholder(FieldList<T>& f) {
        ReflectPage(f);
        f.template Field<Ref<ButtonScript>>("_mainButton", &PlaceholderPage::_mainButton)
            .template Field<Ref<ButtonScript>>("_secondButton", &PlaceholderPage::_secondButton);
    }
    virtual void MainButtonClick() = 0;
    virtual void SecondButtonClick() {}

    Ref<ButtonScript> _mainButton;
    Ref<ButtonScript> _secondButton;
    Subscription _mainClick, _secondClick;
};

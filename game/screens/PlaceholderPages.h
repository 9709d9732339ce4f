#pragma once
// Stand-in pages for the screens still to be built (bonus finish, defeat,
// revive). Each is a plain panel with a title and one main button (the revive
// page has a second, "no thanks"), so every screen the race flow opens has a way on:
//   FinishBonusLevelPage              NEXT: the crystals are paid, the next level waits
//   LoosePage                         RETRY / NEXT: the same level again (a lost bonus
//                                     level moves on)
//   RevivePage                        REVIVE: the walker comes back at once (rewarded
//                                     offers grant at once); NO THANKS: the race is lost
// The victory and defeat texts show as on the real pages.
#include "engine/ui/RectTransform.h"
#include "game/core/EngineTypes.h"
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

class FinishBonusLevelPage final : public PlaceholderPage {
public:
    static constexpr const char* kTypeName = "FinishBonusLevelPage";
    const char* TypeName() const override { return kTypeName; }
    static void Reflect(FieldList<FinishBonusLevelPage>& f) { ReflectPlaceholder(f); }
    void Open() override;

protected:
    void MainButtonClick() override;
};

class LoosePage final : public PlaceholderPage {
public:
    static constexpr const char* kTypeName = "LoosePage";
    const char* TypeName() const override { return kTypeName; }
    static void Reflect(FieldList<LoosePage>& f) { ReflectPlaceholder(f); }
    void Open() override;

protected:
    void MainButtonClick() override;
};

class RevivePage final : public PlaceholderPage {
public:
    static constexpr const char* kTypeName = "RevivePage";
    const char* TypeName() const override { return kTypeName; }
    static void Reflect(FieldList<RevivePage>& f) { ReflectPlaceholder(f); }

protected:
    void MainButtonClick() override;
    void SecondButtonClick() override;
};

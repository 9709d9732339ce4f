#pragma once
// The screen manager: registers every page of the scene by its type on its first
// frame, opens the start page, and from then on switches pages with one call:
//   PageManager::Open<FinishPage>();   // closes the page now open, opens FinishPage
// One page is open at a time; closing only stops a page drawing.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/EngineTypes.h"
#include "game/screens/BasePage.h"

class PageManager final : public Component {
public:
    const char* TypeName() const override { return "PageManager"; }
    static void Reflect(FieldList<PageManager>& f);

    /// Closes the open page, then opens the registered page of type T.
    template <class T>
    static void Open() {
        Open(std::string_view(T::kTypeName));
    }
    /// The same by the page type's name (tools and bots).
    static void Open(std::string_view typeName);
    /// Closes the open page, then opens the start page (the one that is an IStartPage):
    /// where a page that leaves goes back to, without naming it.
    static void OpenStartPage();

    /// The page last opened (null before the first open, and after a failed one).
    static BasePage* OpenedPage();
    /// The registered page of a type, or null.
    template <class T>
    static T* GetPage() {
        return static_cast<T*>(Find(T::kTypeName));
    }
    static PageManager* Instance() { return _instance.Get(); }
    /// Forgets the manager (tests; the scene owns the component).
    static void Reset() { _instance = nullptr; }

    void Start() override;

    std::vector<Ref<GameObject>> _pagesStorage;  // the page objects of the scene

private:
    static BasePage* Find(std::string_view typeName);
    void OpenPage(BasePage* page);
    static void ClosePage(BasePage* page);

    std::map<std::string, Ref<BasePage>, std::less<>> Pages;  // by page type name
    Ref<BasePage> _openedPage;
    Ref<BasePage> _startPage;

    static inline Ref<PageManager> _instance;
};

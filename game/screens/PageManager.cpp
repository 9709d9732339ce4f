/*
 * Keeps a map from type name to page, filled once in Start, and a record of the page now open. The
 * static calls reach the scene's manager through _instance, and each switch closes the recorded
 * page before opening the next. Without a manager, switches do nothing and lookups give null.
 */
#include "game/screens/PageManager.h"

#include "game/screens/IStartPage.h"

HOPLANE_REGISTER_COMPONENT(PageManager)

void PageManager::Reflect(FieldList<PageManager>& f) {
    f.Field("_pagesStorage", &PageManager::_pagesStorage);
}

void PageManager::Start() {
    _instance = this;
    for (const Ref<GameObject>& ref : _pagesStorage) {
        GameObject* go = ref.Get();
        BasePage* page = go ? go->GetComponent<BasePage>() : nullptr;
        if (!page) {
            Log::Error("PageManager: " + (go ? go->Name() : std::string("a missing object")) +
                       " holds no page");
            continue;
        }
        page->Init();
        // The key is what TypeName() returns, while GetPage looks up kTypeName and casts without a
        // check, so a page type must give the same text for both.
        auto [it, added] = Pages.try_emplace(page->TypeName(), page);
        if (!added) {
            // Each type once: the first keeps its place, as the lookup would find it.
            Log::Error(std::string("PageManager: second page of type ") + page->TypeName() +
                       " ignored");
            continue;
        }
        // While no page is open, a later start page replaces an earlier one. It is opened only
        // after the loop, when every page can be found.
        if (!_openedPage && dynamic_cast<IStartPage*>(page)) _startPage = page;
    }
    if (BasePage* start = _startPage.Get()) OpenPage(start);
}

void PageManager::Open(std::string_view typeName) {
    PageManager* self = _instance.Get();
    // A scene without screens (headless tools, race tests) switches nothing.
    if (!self) return;
    ClosePage(self->_openedPage.Get());
    if (BasePage* page = Find(typeName)) {
        self->OpenPage(page);
    } else {
        // The old page is already closed by now, so the record is cleared rather than left naming
        // a closed page.
        self->_openedPage = nullptr;
        Log::Error("Page not found " + std::string(typeName));
    }
}

void PageManager::OpenStartPage() {
    PageManager* self = _instance.Get();
    if (!self) return;
    ClosePage(self->_openedPage.Get());
    if (BasePage* page = self->_startPage.Get()) {
        self->OpenPage(page);
    } else {
        self->_openedPage = nullptr;
        Log::Error("Page not found: no start page");
    }
}

BasePage* PageManager::OpenedPage() {
    PageManager* self = _instance.Get();
    return self ? self->_openedPage.Get() : nullptr;
}

BasePage* PageManager::Find(std::string_view typeName) {
    PageManager* self = _instance.Get();
    if (!self) return nullptr;
    auto it = self->Pages.find(typeName);
    return it == self->Pages.end() ? nullptr : it->second.Get();
}

void PageManager::OpenPage(BasePage* page) {
    // Recorded before Open() runs: if the page switches to another from inside its own Open(), it
    // is closed properly and the newer record stands.
    _openedPage = page;
    page->SetPageState(PageState::Open);
    page->Open();
}

void PageManager::ClosePage(BasePage* page) {
    if (!page) return;
    page->SetPageState(PageState::Close);
    page->Close();
}

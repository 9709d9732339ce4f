#pragma once
// A screen: a UI canvas with a script derived from BasePage. The page manager opens
// and closes pages; a closed page only stops drawing (its canvas is disabled), its
// objects stay active and its scripts keep running.
//
// A page type names itself once for the manager and the template registry:
//   class GamePage final : public BasePage, public IStartPage {
//   public:
//       static constexpr const char* kTypeName = "GamePage";
//       const char* TypeName() const override { return kTypeName; }
//       ...
#include "engine/ui/Canvas.h"
#include "game/config/EngineTypes.h"
#include "game/core/PoolInterfaces.h"
#include "game/screens/PageState.h"

// Marked poolable like the pooled objects, though pages are never pooled.
class BasePage : public Component, public IPoolable, public IGetInPool, public IReturnToPool {
public:
    /// Finds the page's canvas on its own object and re-applies the designer-set state.
    virtual void Init();
    virtual void Open() = 0;
    virtual void Close() = 0;
    void OnReturnToPool() override {}
    void OnGetInPool() override {}

    PageState GetPageState() const { return _pageState; }
    /// Stores the state; the canvas draws if and only if it is Open.
    void SetPageState(PageState state);
    eng::Canvas* GetCanvas() const { return _canvas.Get(); }

protected:
    template <class T>
    static void ReflectPage(FieldList<T>& f) {
        f.template Field<PageState>("_pageState", &BasePage::_pageState);
    }

    PageState _pageState = PageState::Close;  // the state the page starts in
    Ref<eng::Canvas> _canvas;
};

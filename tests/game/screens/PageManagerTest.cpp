/*
 * Runs the page manager through frames with three recording pages and checks which page is open,
 * what each canvas shows and the order of the open and close calls. Build makes the pages and puts
 * them in the manager's storage, but nothing opens until the first Frame. Most tests therefore
 * build, run a frame, clear the shared call log, switch pages through the static calls and compare
 * the log.
 */
#include "game/screens/PageManager.h"

#include <gtest/gtest.h>

#include "game/screens/IStartPage.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

// One log for all pages, so calls on different pages keep their order. It outlives a test; Build
// empties it.
std::vector<std::string> gCalls;

template <const char* Name>
class RecordingPage : public BasePage {
public:
    // Static, so the name can be read from the type alone: NeverPage is never created, yet its
    // name appears in the logged error.
    static constexpr const char* kTypeName = Name;
    const char* TypeName() const override { return kTypeName; }
    void Open() override { Note("Open"); }
    void Close() override { Note("Close"); }
    void Update() override { ++updates; }
    int updates = 0;

private:
    void Note(const char* what) {
        // The manager sets the state before calling: record what the canvas shows then.
        const bool drawn = GetCanvas() && GetCanvas()->Enabled();
        // A call made while the canvas is on reads "TestGamePage:Open+"; with the canvas off or
        // absent it ends in "-".
        gCalls.push_back(std::string(kTypeName) + ":" + what + (drawn ? "+" : "-"));
    }
};

// Named arrays, because a string literal cannot be a template argument. Each array gives
// RecordingPage a distinct type.
constexpr char kGame[] = "TestGamePage";
constexpr char kFinish[] = "TestFinishPage";
constexpr char kShop[] = "TestShopPage";
constexpr char kNever[] = "NeverRegisteredPage";

// The IStartPage base sets this page apart: the first frame opens it and OpenStartPage returns to
// it.
class StartPage final : public RecordingPage<kGame>, public IStartPage {};
using FinishPage = RecordingPage<kFinish>;
using ShopPage = RecordingPage<kShop>;
using NeverPage = RecordingPage<kNever>;

using Calls = std::vector<std::string>;

class PageManagerTest : public screenstest::ScreensTest {
protected:
    template <class P>
    P* MakePage(const char* name, PageState initial) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<eng::Canvas>();
        P* page = go->AddComponent<P>();
        page->SetPageState(initial);  // stands in for the designer field
        return page;
    }
    // Runs no frame, so a test can still add storage entries or start a log capture before the
    // manager reads the list.
    void Build(PageState finishInitial = PageState::Close) {
        gCalls.clear();
        game = MakePage<StartPage>("Game", PageState::Close);
        finish = MakePage<FinishPage>("Finish", finishInitial);
        shop = MakePage<ShopPage>("Shop", PageState::Close);
        manager = GameObject::Create("Pages")->AddComponent<PageManager>();
        for (BasePage* p : std::initializer_list<BasePage*>{game, finish, shop})
            manager->_pagesStorage.push_back(p->GetGameObject());
    }
    // Reads the canvas without a null check, so pass pages from MakePage, which adds one.
    static bool Drawn(BasePage* p) { return p->GetCanvas()->Enabled(); }

    // These stay null until Build runs.
    StartPage* game = nullptr;
    FinishPage* finish = nullptr;
    ShopPage* shop = nullptr;
    PageManager* manager = nullptr;
};

TEST_F(PageManagerTest, FirstFrameOpensTheStartPageAndKeepsTheOthersAsDesigned) {
    Build(PageState::Open);
    EXPECT_EQ(PageManager::OpenedPage(), nullptr);
    Frame();
    EXPECT_EQ(gCalls, Calls{"TestGamePage:Open+"});  // nothing is closed first
    EXPECT_EQ(PageManager::OpenedPage(), game);
    EXPECT_TRUE(Drawn(game));
    // The log holds no call for finish, so a designed Open state shows the canvas without running
    // the page's Open.
    EXPECT_TRUE(Drawn(finish));  // designer-set Open stays, though not "the opened page"
    EXPECT_FALSE(Drawn(shop));
    EXPECT_EQ(PageManager::GetPage<FinishPage>(), finish);
}

TEST_F(PageManagerTest, OpenClosesTheOpenedPageThenOpensTheNewOne) {
    Build();
    Frame();
    gCalls.clear();
    PageManager::Open<FinishPage>();
    PageManager::Open<ShopPage>();
    EXPECT_EQ(gCalls, (Calls{"TestGamePage:Close-", "TestFinishPage:Open+", "TestFinishPage:Close-",
                             "TestShopPage:Open+"}));
    EXPECT_EQ(PageManager::OpenedPage(), shop);
    EXPECT_FALSE(Drawn(game));
    EXPECT_FALSE(Drawn(finish));
    EXPECT_TRUE(Drawn(shop));
}

TEST_F(PageManagerTest, ReopeningTheOpenPageClosesAndOpensIt) {
    Build();
    Frame();
    gCalls.clear();
    PageManager::Open<StartPage>();
    // The closing "+" shows the canvas is back on within the same call, with no frame in between.
    EXPECT_EQ(gCalls, (Calls{"TestGamePage:Close-", "TestGamePage:Open+"}));
    EXPECT_TRUE(Drawn(game));
}

TEST_F(PageManagerTest, UnknownPageLogsItsTypeAndLeavesNothingOpen) {
    Build();
    Frame();
    gCalls.clear();
    LogCapture log;
    PageManager::Open<NeverPage>();
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Page not found NeverRegisteredPage"});
    // The opened page is closed even though the lookup fails.
    EXPECT_EQ(gCalls, Calls{"TestGamePage:Close-"});
    EXPECT_EQ(PageManager::OpenedPage(), nullptr);
    EXPECT_FALSE(Drawn(game));
    // The next open has nothing to close.
    gCalls.clear();
    PageManager::Open<ShopPage>();
    EXPECT_EQ(gCalls, Calls{"TestShopPage:Open+"});
}

TEST_F(PageManagerTest, OpenStartPageGoesBackToTheStartPageOrLogsWithoutOne) {
    Build();
    Frame();
    PageManager::Open<ShopPage>();
    gCalls.clear();
    PageManager::OpenStartPage();
    EXPECT_EQ(gCalls, (Calls{"TestShopPage:Close-", "TestGamePage:Open+"}));
    EXPECT_EQ(PageManager::OpenedPage(), game);

    // A scene whose pages hold no start page.
    Scene::Destroy(manager->GetGameObject());
    Frame();
    manager = GameObject::Create("Pages2")->AddComponent<PageManager>();
    manager->_pagesStorage.push_back(shop->GetGameObject());
    Frame();
    // Nothing opens by itself without a start page, so the shop is opened by hand to give
    // OpenStartPage a page to close.
    PageManager::Open<ShopPage>();
    gCalls.clear();
    LogCapture log;
    PageManager::OpenStartPage();
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Page not found: no start page"});
    EXPECT_EQ(gCalls, Calls{"TestShopPage:Close-"});
    EXPECT_EQ(PageManager::OpenedPage(), nullptr);
}

TEST_F(PageManagerTest, ClosedPagesStopDrawingButKeepRunning) {
    Build();
    Frame();
    PageManager::Open<FinishPage>();
    // Counted after the page has closed, so the three frames must add exactly one update each.
    const int before = game->updates;
    Frame(3);
    EXPECT_FALSE(Drawn(game));
    EXPECT_TRUE(game->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(game->updates, before + 3);
}

TEST_F(PageManagerTest, BadStorageEntriesAreReportedAndSkipped) {
    Build();
    GameObject* empty = GameObject::Create("NotAPage");
    manager->_pagesStorage.push_back(empty);
    FinishPage* twin = MakePage<FinishPage>("FinishTwin", PageState::Close);
    manager->_pagesStorage.push_back(twin->GetGameObject());
    // Must exist before the frame: the entries are checked there, not when they are pushed.
    LogCapture log;
    Frame();
    EXPECT_TRUE(log.HasError("NotAPage holds no page"));
    EXPECT_TRUE(log.HasError("second page of type TestFinishPage"));
    gCalls.clear();
    PageManager::Open<FinishPage>();
    // The start page's Close is logged first, so only the last call is compared.
    EXPECT_EQ(gCalls.back(), "TestFinishPage:Open+");
    // Both finish pages log the same name; only the pointer tells them apart.
    EXPECT_EQ(PageManager::OpenedPage(), finish);  // the first of the two
}

TEST_F(PageManagerTest, OpenWithoutAManagerDoesNothing) {
    LogCapture log;
    PageManager::Open<FinishPage>();
    // Unlike an unknown page, a missing manager is passed over silently.
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(PageManager::OpenedPage(), nullptr);
}

}  // namespace

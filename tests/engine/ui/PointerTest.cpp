/*
 * These tests feed pointer input through whole frames and compare the exact order of the events
 * that UI elements receive. Handlers on the boxes append to one shared log, which each fixture
 * clears during set-up, so a test sees only its own events. The first fixture checks hover, press,
 * release and click routing on two boxes. The second drives a paged view with simulated swipes and
 * direct calls, and also collects the page numbers its callbacks report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/PageView.h"
#include "engine/ui/PointerEvents.h"
#include "tests/engine/ui/UiTestUtil.h"

using namespace eng;
using namespace uitest;

namespace {

// One log for all handlers, so the order between objects can be checked too, such as A:Exit before
// B:Enter. It outlives a test, hence the clearing in SetUp.
std::vector<std::string> gEvents;

// Logs every pointer event it gets as "<name>:<Event>".
class Recorder final : public Component,
                       public HoverEnterListener,
                       public HoverExitListener,
                       public PressListener,
                       public ReleaseListener,
                       public TapListener {
public:
    void OnPointerEnter(const PointerEventData&) override { Log("Enter"); }
    void OnPointerExit(const PointerEventData&) override { Log("Exit"); }
    void OnPointerDown(const PointerEventData&) override { Log("Down"); }
    void OnPointerUp(const PointerEventData&) override { Log("Up"); }
    void OnPointerClick(const PointerEventData&) override { Log("Click"); }

private:
    // The name is that of the object holding the handler, not of the element hit, which is how the
    // bubbling test can tell who handled the event.
    void Log(const char* e) { gEvents.push_back(GetGameObject()->Name() + ":" + e); }
};

// A spans x -300 to -100 and B 100 to 300 in canvas units, both y -100 to 100, so they never
// overlap and a point at y 700 misses both.
class PointerTest : public RenderTestWorld {
protected:
    void SetUp() override {
        RenderTestWorld::SetUp();
        gEvents.clear();
        canvas = MakeCanvas();
        a = MakeBox("A", canvas->GetTransform(), {-200, 0}, {200, 200});
        b = MakeBox("B", canvas->GetTransform(), {200, 0}, {200, 200});
        a->GetGameObject()->AddComponent<Recorder>();
        b->GetGameObject()->AddComponent<Recorder>();
        // ScreenOf reads the canvas's scale factor, so these pixel positions can only be worked
        // out once the canvas exists.
        atA = ScreenOf(canvas, {-200, 0});
        atB = ScreenOf(canvas, {200, 0});
        nowhere = ScreenOf(canvas, {0, 700});
    }
    Canvas* canvas = nullptr;
    Image *a = nullptr, *b = nullptr;
    Vector2 atA, atB, nowhere;
};

using Events = std::vector<std::string>;

TEST_F(PointerTest, PressAndReleaseInsideClicksOnce) {
    PointerFrame(false, atA);  // a mouse hovering first
    PointerFrame(true, atA);
    PointerFrame(false, atA);
    // There is no A:Exit because a released mouse still hovers over A; a lifted finger does leave,
    // as the touch test expects.
    EXPECT_EQ(gEvents, (Events{"A:Enter", "A:Down", "A:Up", "A:Click"}));
}

TEST_F(PointerTest, TouchPressAndReleaseEntersAndExits) {
    PointerFrame(true, atA, true);
    PointerFrame(false, atA, true);
    EXPECT_EQ(gEvents, (Events{"A:Enter", "A:Down", "A:Up", "A:Click", "A:Exit"}));
}

TEST_F(PointerTest, PressLeaveReleaseGivesNoClick) {
    struct Case {
        const char* name;
        bool touch;
        Events expected;
    };
    // A:Up goes to the object that was pressed even though the release is over B, and B gets
    // neither Up nor Click. The rows differ only at the end: lifting the finger also exits B,
    // while the mouse stays over it.
    const Case cases[] = {
        {"finger to B", true, {"A:Enter", "A:Down", "A:Exit", "B:Enter", "A:Up", "B:Exit"}},
        {"mouse to B", false, {"A:Enter", "A:Down", "A:Exit", "B:Enter", "A:Up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gEvents.clear();
        PointerFrame(true, atA, c.touch);
        PointerFrame(true, atB, c.touch);
        PointerFrame(false, atB, c.touch);
        EXPECT_EQ(gEvents, c.expected);
        // The mouse is still over B after its row. Moving it away keeps a stray B:Exit out of the
        // next sequence; the clear that follows drops the one logged here.
        PointerFrame(false, nowhere, c.touch);  // leave everything
    }
    gEvents.clear();
    // A click needs the release over the object that got the press, wherever the
    // pointer went in between: leaving and coming back before the release still clicks.
    PointerFrame(true, atA, true);
    PointerFrame(true, nowhere, true);
    PointerFrame(true, atA, true);
    PointerFrame(false, atA, true);
    EXPECT_EQ(gEvents,
              (Events{"A:Enter", "A:Down", "A:Exit", "A:Enter", "A:Up", "A:Click", "A:Exit"}));
}

TEST_F(PointerTest, ElementsThatMayNotReceiveGetNothing) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture the fixture and must reach
        // everything, even the canvas, through the image.
        void (*setup)(Image* image);
        Events expected;
    };
    const Case cases[] = {
        {"handler disabled",
         [](Image* image) { image->GetGameObject()->GetComponent<Recorder>()->SetEnabled(false); },
         {}},
        {"object inactive", [](Image* image) { image->GetGameObject()->SetActive(false); }, {}},
        {"not a raycast target", [](Image* image) { image->TakesPointer = false; }, {}},
        {"group not interactable",
         [](Image* image) {
             image->GetGameObject()->AddComponent<UiGroup>()->Interactable = false;
         },
         {}},
        {"canvas disabled",
         [](Image* image) {
             image->GetTransform()->Parent()->GetGameObject()->GetComponent<Canvas>()->SetEnabled(
                 false);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row changes the scene, so the world is rebuilt. SetUp also reassigns a, so the
        // setup below must come after it to act on the new box.
        FrameLoop::ResetWorld();
        SetUp();
        c.setup(a);
        PointerFrame(true, atA, true);
        PointerFrame(false, atA, true);
        EXPECT_EQ(gEvents, c.expected);
    }
}

TEST_F(PointerTest, RaycastsPassThroughGroupsThatDoNotBlock) {
    // A cover over A: while it blocks, A gets nothing; once it stops blocking, A is hit.
    Image* cover = MakeBox("Cover", canvas->GetTransform(), {-200, 0}, {300, 300});
    // The cover is A's sibling and has no handler, so a hit on it cannot bubble to A and the log
    // stays empty.
    auto* group = cover->GetGameObject()->AddComponent<UiGroup>();
    PointerFrame(true, atA, true);
    PointerFrame(false, atA, true);
    EXPECT_TRUE(gEvents.empty());
    group->BlocksRaycasts = false;
    PointerFrame(true, atA, true);
    PointerFrame(false, atA, true);
    EXPECT_EQ(gEvents, (Events{"A:Enter", "A:Down", "A:Up", "A:Click", "A:Exit"}));
}

TEST_F(PointerTest, EventsBubbleToTheNearestHandler) {
    // A child image without handlers: its parent A gets the events.
    MakeBox("Icon", a->GetTransform(), {0, 0}, {50, 50});
    PointerFrame(true, atA, true);
    PointerFrame(false, atA, true);
    EXPECT_EQ(gEvents, (Events{"A:Enter", "A:Down", "A:Up", "A:Click", "A:Exit"}));
}

TEST_F(PointerTest, QuickTapWithinOneFrameStillClicks) {
    // Press and release are both queued before a frame runs. The first frame must still show the
    // press and the second the release, or the tap would be lost.
    Input::InjectPointer(true, atA, true);
    Input::InjectPointer(false, atA, true);
    Frame();
    EXPECT_TRUE(Input::IsPointerHeld());  // held for one frame
    Frame();
    EXPECT_FALSE(Input::IsPointerHeld());
    EXPECT_EQ(gEvents, (Events{"A:Enter", "A:Down", "A:Up", "A:Click", "A:Exit"}));
}

// The view stretches over the canvas, but the content and pages are created with zero width, so
// the tests rely on PageView to lay them out.
class PageViewTest : public RenderTestWorld {
protected:
    void SetUp() override {
        RenderTestWorld::SetUp();
        canvas = MakeCanvas();
        auto* view =
            MakeRect("View", canvas->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        view->GetGameObject()->AddComponent<HitArea>();
        pages = view->GetGameObject()->AddComponent<PageView>();
        auto* content =
            MakeRect("Content", view->GetTransform(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
        for (const char* n : {"P0", "P1", "P2"}) {
            auto* page =
                MakeRect(n, content->GetTransform(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
            page->GetGameObject()->AddComponent<Image>();
        }
        button = MakeBox("Button", content->GetTransform()->GetChild(0), {0, 0}, {200, 200});
        button->GetGameObject()->AddComponent<Recorder>();
        pages->SelectionChangeStart.Add(this, 1, [this](int p) { starts.push_back(p); });
        pages->SelectionChangeEnd.Add(this, 2, [this](int p) { ends.push_back(p); });
        gEvents.clear();
        Frame();
    }
    // The cap of 120 frames keeps a view that never settles from hanging the test; the
    // expectations after it then run on an unsettled view.
    void Settle() {
        for (int i = 0; i < 120 && !pages->IsSettled(); ++i) Frame();
    }
    // A touch press, six equal moves and a release at the last point, so the release adds no
    // travel. A 300 pixel swipe moves 50 pixels a frame.
    void Swipe(float fromX, float toX) {
        const float y = Screen::Height() * 0.5f;
        PointerFrame(true, {fromX, y}, true);
        for (int i = 1; i <= 6; ++i)
            PointerFrame(true, {fromX + (toX - fromX) * i / 6.0f, y}, true);
        PointerFrame(false, {toX, y}, true);
        Settle();
    }
    Canvas* canvas = nullptr;
    PageView* pages = nullptr;
    Image* button = nullptr;
    // Page numbers in the order the callbacks reported them.
    std::vector<int> starts, ends;
};

TEST_F(PageViewTest, SwipesTurnPagesAndShortOnesSnapBack) {
    EXPECT_EQ(pages->PageCount(), 3);
    EXPECT_EQ(pages->CurrentPage(), 0);
    const float w = static_cast<float>(Screen::Width());
    Swipe(w * 0.8f, w * 0.2f);  // left: next page
    EXPECT_EQ(pages->CurrentPage(), 1);
    EXPECT_NEAR(pages->Scroll(), 1080, 1e-3f);
    Swipe(w * 0.5f, w * 0.45f);  // too short: stays
    EXPECT_EQ(pages->CurrentPage(), 1);
    EXPECT_NEAR(pages->Scroll(), 1080, 1e-3f);
    Swipe(w * 0.2f, w * 0.9f);  // right: previous page
    EXPECT_EQ(pages->CurrentPage(), 0);
    Swipe(w * 0.2f, w * 0.9f);  // nothing before the first page
    EXPECT_EQ(pages->CurrentPage(), 0);
    // Start is raised only when the page changes, End whenever a swipe settles. The four swipes
    // end on 1, 1 (snapped back), 0 and 0 (no earlier page), but only the first and third raise
    // Start.
    EXPECT_EQ(starts, (std::vector<int>{1, 0}));
    EXPECT_EQ(ends, (std::vector<int>{1, 1, 0, 0}));
}

TEST_F(PageViewTest, ArrowsClampAndRaiseStartBeforeEnd) {
    pages->NextPage();
    // No frame has run since NextPage, so Start must be raised inside the call itself.
    EXPECT_EQ(starts, (std::vector<int>{1}));
    EXPECT_TRUE(ends.empty());  // not settled yet
    Settle();
    EXPECT_EQ(ends, (std::vector<int>{1}));
    pages->NextPage();
    pages->NextPage();  // past the last page: clamped
    Settle();
    EXPECT_EQ(pages->CurrentPage(), 2);
    EXPECT_EQ(starts, (std::vector<int>{1, 2}));
    // Without animation the page and scroll must be right at once; no frame runs before the
    // checks.
    pages->GoToPage(0, false);
    EXPECT_EQ(pages->CurrentPage(), 0);
    EXPECT_NEAR(pages->Scroll(), 0, 1e-4f);
}

TEST_F(PageViewTest, ASwipeStartedOnAButtonDoesNotClickIt) {
    const Vector2 at = ScreenOf(canvas, {0, 0});
    Swipe(at.x, at.x - 300);
    // The drag takes over: Up at once, no Click, whatever lies under the finger at the end.
    ASSERT_GE(gEvents.size(), 3u);
    // Only the first three events are compared by position; from the rest, the test asks only that
    // no Click appears.
    EXPECT_EQ(gEvents[0], "Button:Enter");
    EXPECT_EQ(gEvents[1], "Button:Down");
    EXPECT_EQ(gEvents[2], "Button:Up");
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "Button:Click"), 0);
    EXPECT_EQ(pages->CurrentPage(), 1);
}

}  // namespace

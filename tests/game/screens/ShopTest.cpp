// The shop on the shipped screens, driven through the engine's pointer as a player
// would: the tiles' three states, wearing an owned reward, the draw's price, its prize
// range and its refusals, presses during a draw, the page title and bottom panel. The
// draw rules on tiles authored in a test template (two locked tiles, the fake one) and
// the skin looks on the sneakers follow.
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/screens/BootsAndBoxVisible.h"
#include "game/screens/GamePage.h"
#include "game/screens/ShopDownStateChanger.h"
#include "game/screens/ShopItem.h"
#include "game/screens/ShopPage.h"
#include "game/screens/ShopTitle.h"
#include "game/screens/UnlockRandom.h"
#include "tests/game/ScreenRaceFixture.h"

using gametest::Frames;
using gametest::Lane;
using gametest::LevelJson;
using State = ShopItem::State;

namespace {

// Plays the shop on a started game scene, then checks the draw rules on a small template. Most
// tests of the first fixture go through OpenShop, which prepares rewards and crystals, taps the
// shop button and waits out the slide, after which nodes are looked up by path below the panel.
// The second fixture writes its own reward config and template and calls the draw's click handler
// directly. Both share the static state of PlayerData and RewardManager, so that state has to be
// set before the step that depends on it. Tests wait by counting frames.
constexpr const char* kPanel = "ShopPage/Screen/Middle/Panel/Back/";
// A frame is a sixtieth of a second, so the slide takes 60 frames and 10 are left as margin.
constexpr int kSlideFrames = 70;  // the panel's one-second slide, and a little
constexpr int kDrawFrames = 90;   // a draw's second of flashes, and a little

class ShopScreenTest : public gametest::ScreenRaceTest {
protected:
    static GameObject* InPanel(const std::string& path) { return Find(kPanel + path); }
    // Gives null for a page or key that has no tile. The key is the node's name under its page.
    static ShopItem* Tile(const char* page, const char* key) {
        GameObject* go = InPanel(std::string("View/Content/") + page + "/" + key);
        return go ? go->GetComponent<ShopItem>() : nullptr;
    }
    static UnlockRandom* Draw(const char* page) {
        GameObject* go = InPanel(std::string("Down/") + page);
        return go ? go->GetComponent<UnlockRandom>() : nullptr;
    }
    static GameObject* DrawButton(const char* page) {
        return InPanel(std::string("Down/") + page + "/UnlockButton");
    }
    // A missing label reads as a question mark, so it cannot be mistaken for a message that has
    // been cleared.
    static std::string Message(const char* page) {
        GameObject* go = InPanel(std::string("Down/") + page + "/Message/Text");
        return go ? go->GetComponent<eng::Text>()->GetText() : "?";
    }
    static ShopPage* Shop() { return Find("ShopPage")->GetComponent<ShopPage>(); }

    /// The game scene with crystals in the store (and what owned runs first); the shop
    /// opened by its button.
    void OpenShop(int crystals, const std::function<void()>& owned = {}) {
        Catalogue({LevelJson({Lane("Player", 4)}, true)});
        StartScene();
        // Runs after the scene has started and before the shop opens, so the page opens on the
        // state it leaves. The crystals are set afterwards, so the balance is the one asked for
        // whatever the callback did.
        if (owned) owned();
        PlayerData::SetCountСrystals(crystals);
        Frames(60);  // the shop button has slid in
        Tap(Find("GamePage/ShopButton"));
        ASSERT_EQ(OpenPage(), "ShopPage");
        Frames(kSlideFrames);
    }
    // Pages count from 0: Regular, Epic, Legendary. The wait lets the turn finish, so that a
    // following tap lands on a tile of the new page.
    void TurnTo(int page) {
        Shop()->PageView()->GoToPage(page, false);
        Frames(kSlideFrames);
    }
};

struct Look {
    bool picture, lock;
    Color back;
};

// Reads what the tile's nodes show, not the state it reports, so a test can hold the two against
// each other. The tile must have all three Visual children.
Look LookOf(const ShopItem* tile) {
    const Transform* t = tile->GetTransform();
    return {t->Find("Visual/Picture")->GetGameObject()->ActiveSelf(),
            t->Find("Visual/Lock")->GetGameObject()->ActiveSelf(),
            t->Find("Visual/Back")->GetGameObject()->GetComponent<eng::Image>()->Color};
}

TEST_F(ShopScreenTest, TilesShowWornOwnedAndLockedRewards) {
    OpenShop(0, [] {
        // Unlocking also selects the reward, so the selection of Boots1 has to come second. The
        // other way round, Boots3 would be the worn tile and Boots1 the merely owned one.
        RewardManager::UnlockReward(RewardKey::Boots3);     // owned, and worn at once
        PlayerData::SetSneakerSelected(RewardKey::Boots1);  // the first one worn again
    });
    EXPECT_TRUE(ApplicationObserver::LockInput) << "holding the screen does not walk";
    const Color worn = LookOf(Tile("Regular", "Boots1")).back;
    struct Case {
        const char *page, *key;
        State state;
        bool picture, lock;
    };
    // Boots1 and SkinNone are both Active because the sneaker and the skin are selected
    // separately, one of each at a time.
    const Case cases[] = {
        {"Regular", "Boots1", State::Active, true, false},
        {"Regular", "Boots3", State::Disable, true, false},
        {"Regular", "Boots2", State::Locked, false, true},
        {"Epic", "Boots9", State::Locked, false, true},
        {"Legendary", "SkinNone", State::Active, true, false},
        {"Legendary", "Skin1", State::Locked, false, true},
    };
    for (const Case& c : cases) {
        const ShopItem* tile = Tile(c.page, c.key);
        ASSERT_NE(tile, nullptr) << c.key;
        EXPECT_EQ(tile->MyState(), c.state) << c.key;
        const Look look = LookOf(tile);
        EXPECT_EQ(look.picture, c.picture) << c.key;
        EXPECT_EQ(look.lock, c.lock) << c.key;
    }
    // Three different backs: worn, owned (translucent open colour), locked.
    const Color owned = LookOf(Tile("Regular", "Boots3")).back;
    const Color locked = LookOf(Tile("Regular", "Boots2")).back;
    EXPECT_NE(worn, owned);
    EXPECT_NE(owned, locked);
    EXPECT_NEAR(owned.a, 0.66f, 1e-3f);
    EXPECT_TRUE(Tile("Regular", "Boots1")
                    ->GetTransform()
                    ->Find("Visual/Picture")
                    ->GetGameObject()
                    ->GetComponent<eng::Image>()
                    ->GetSprite())
        << "the reward's picture ships";
}

TEST_F(ShopScreenTest, TappingAnOwnedTileWearsItAndWritesTheSelection) {
    OpenShop(0, [] {
        RewardManager::UnlockReward(RewardKey::Boots3);
        RewardManager::UnlockReward(RewardKey::Skin1);
        PlayerData::SetSneakerSelected(RewardKey::Boots1);
        PlayerData::SetSkinSelected(RewardKey::SkinNone);
    });
    Tap(Tile("Regular", "Boots2")->GetGameObject());  // locked: nothing
    // Reads the stored preference, not PlayerData, so a selection that changed only in memory
    // would fail. The stored value is the reward key as an integer.
    EXPECT_EQ(Prefs::GetInt("SneakerSelected"), static_cast<int>(RewardKey::Boots1));
    Tap(Tile("Regular", "Boots3")->GetGameObject());
    EXPECT_EQ(Prefs::GetInt("SneakerSelected"), static_cast<int>(RewardKey::Boots3));
    EXPECT_EQ(Tile("Regular", "Boots3")->MyState(), State::Active);
    EXPECT_EQ(Tile("Regular", "Boots1")->MyState(), State::Disable) << "the old one is put away";
    // The skin tiles are on the third page, which must be in view before a tap can reach them.
    TurnTo(2);
    Tap(Tile("Legendary", "Skin1")->GetGameObject());
    EXPECT_EQ(Prefs::GetInt("SkinSelected"), static_cast<int>(RewardKey::Skin1));
    EXPECT_EQ(Prefs::GetInt("SneakerSelected"), static_cast<int>(RewardKey::Boots3))
        << "a skin leaves the sneaker";
    Tap(Tile("Legendary", "Skin1")->GetGameObject());  // the worn tile: nothing changes
    EXPECT_EQ(PlayerData::SkinSelected(), RewardKey::Skin1);
}

TEST_F(ShopScreenTest, ADrawCostsItsPriceAndWearsAPrizeThatIsNeverTheLastLockedTile) {
    OpenShop(1600);
    TurnTo(1);  // EPIC: Boots7, Boots8, Boots9 locked, 500 a draw
    UnlockRandom* draw = Draw("Epic");
    ASSERT_EQ(draw->UnlockRandomCost(), 500);
    ASSERT_EQ(draw->State(), UnlockRandom::States::Enable);
    int balance = 1600;
    // The balance goes 1600, 1100, 600, 100: three draws empty the page, and the rest would not
    // pay for a fourth.
    for (int i = 0; i < 3; ++i) {
        Tap(DrawButton("Epic"));
        EXPECT_TRUE(draw->IsDrawRunning());
        EXPECT_EQ(PlayerData::CountСrystals(), balance - 500) << "paid at the press";
        // The key's first letter is the Cyrillic capital Es, written as an escape because it looks
        // just like a Latin C. Typed with the Latin letter it would name a different preference.
        EXPECT_EQ(Prefs::GetInt("\u0421rystal"), balance - 500) << "and written at once";
        balance -= 500;
        Frames(kDrawFrames);
        EXPECT_FALSE(draw->IsDrawRunning());
        // A range is checked because the number of flashes may differ from draw to draw and this
        // test fixes no seed.
        EXPECT_GE(draw->Flashes(), 5);
        EXPECT_LE(draw->Flashes(), 11);
        // With three tiles locked the index is 0 or 1, so Boots7 or Boots8 is won. With two locked
        // it is 0, the other of that pair. Boots9 is left for the third draw.
        const RewardKey prize = draw->Prize();
        EXPECT_TRUE(RewardManager::IsRewardUnlocked(prize));
        EXPECT_EQ(PlayerData::SneakerSelected(), prize) << "worn at once";
        EXPECT_EQ(Tile("Epic", RewardKeyName(prize).c_str())->MyState(), State::Active);
        // The index is drawn below the count minus one: the last locked tile comes last.
        EXPECT_EQ(RewardManager::IsRewardUnlocked(RewardKey::Boots9), i == 2) << "draw " << i;
        Frames(20);  // the button pops back in
    }
    EXPECT_EQ(PlayerData::CountСrystals(), 100);
    // The 100 crystals left are also too few for a draw, yet the state says that nothing is left:
    // an empty page outranks a short balance.
    EXPECT_EQ(draw->State(), UnlockRandom::States::DoNotHaveReward);
    EXPECT_FALSE(DrawButton("Epic")->ActiveSelf()) << "hidden once nothing is left";
    EXPECT_EQ(Message("Epic"), "EVERYTHING HERE IS YOURS!");
}

TEST_F(ShopScreenTest, PressesDuringADrawAreIgnored) {
    OpenShop(1000);
    UnlockRandom* draw = Draw("Regular");
    Tap(DrawButton("Regular"));
    ASSERT_TRUE(draw->IsDrawRunning());
    // The prize is already fixed at the press, before the flashes end, so it can be compared with
    // the one given later.
    const RewardKey prize = draw->Prize();
    for (int i = 0; i < 3; ++i) {
        // Three rounds of eight frames and a tap stay well inside the draw's 60 frames, so each
        // press meets a running draw.
        Frames(8);
        Tap(DrawButton("Regular"));
    }
    EXPECT_EQ(PlayerData::CountСrystals(), 750) << "one price only";
    Frames(kDrawFrames);
    int owned = 0;
    // Boots1 is left out because it is owned from the start and would be counted as a prize.
    for (const char* key : {"Boots2", "Boots3", "Boots4", "Boots5", "Boots6"})
        owned += Tile("Regular", key)->IsLocked() ? 0 : 1;
    EXPECT_EQ(owned, 1) << "one prize only";
    EXPECT_EQ(draw->Prize(), prize);
    EXPECT_EQ(PlayerData::CountСrystals(), 750);
}

TEST_F(ShopScreenTest, TooFewCrystalsDoNothingAndSaySo) {
    // One crystal short of the Regular price of 250.
    OpenShop(249);
    UnlockRandom* draw = Draw("Regular");
    EXPECT_EQ(draw->State(), UnlockRandom::States::Disable);
    // The button still takes the tap while the draw is in the Disable state; the answer is a
    // message instead of a draw.
    Tap(DrawButton("Regular"));
    EXPECT_FALSE(draw->IsDrawRunning());
    EXPECT_EQ(PlayerData::CountСrystals(), 249);
    EXPECT_TRUE(Tile("Regular", "Boots2")->IsLocked());
    EXPECT_EQ(Message("Regular"), "YOU NEED 250 CRYSTALS");
    Frames(150);
    EXPECT_EQ(Message("Regular"), "") << "the note goes after a while";
    // Exactly the price: the button turns ready, and a draw leaves 0 and a grey button.
    PlayerData::SetCountСrystals(250);
    // No frame runs between the new balance and this check, so the state has to follow the balance
    // at once.
    EXPECT_EQ(draw->State(), UnlockRandom::States::Enable);
    Frames(20);
    Tap(DrawButton("Regular"));
    EXPECT_EQ(PlayerData::CountСrystals(), 0);
    Frames(kDrawFrames);
    // Four tiles are still locked here, so the state is Disable for want of crystals and not
    // DoNotHaveReward.
    EXPECT_EQ(draw->State(), UnlockRandom::States::Disable);
}

TEST_F(ShopScreenTest, TurningThePageDuringADrawStillGivesThePrize) {
    OpenShop(300);
    UnlockRandom* draw = Draw("Regular");
    Tap(DrawButton("Regular"));
    ASSERT_TRUE(draw->IsDrawRunning());
    Tap(InPanel("RightButton"));  // the bottom panel of REGULAR shrinks away and goes
    Frames(kDrawFrames);
    // The draw's own object is inactive by now, so the prize must not depend on that object
    // staying active until the flashes end.
    EXPECT_FALSE(draw->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(draw->IsDrawRunning());
    EXPECT_TRUE(RewardManager::IsRewardUnlocked(draw->Prize())) << "paid for, so given";
    // 300 less one price of 250: leaving the page neither refunds the draw nor charges it twice.
    EXPECT_EQ(PlayerData::CountСrystals(), 50);
}

TEST_F(ShopScreenTest, TheTitleArrowsAndBottomPanelFollowThePage) {
    OpenShop(0);
    auto title = [] {
        return Find(std::string(kPanel) + "Title/Label/Text")->GetComponent<eng::Text>()->GetText();
    };
    auto* down = InPanel("Down")->GetComponent<ShopDownStateChanger>();
    struct Case {
        int page;
        const char *title, *panel;
        bool left, right;
    };
    // The first row turns to the page already open, and the last jumps back over two pages, so the
    // title and panel have to follow the target page and not just a step to a neighbour.
    const Case cases[] = {{0, "REGULAR", "Regular", false, true},
                          {1, "EPIC", "Epic", true, true},
                          {2, "LEGENDARY", "Legendary", true, false},
                          {0, "REGULAR", "Regular", false, true}};
    for (const Case& c : cases) {
        TurnTo(c.page);
        // The cast ties the order of the ShopPageState values to the order of the pages.
        EXPECT_EQ(Shop()->GetShopPageState(), static_cast<ShopPageState>(c.page));
        EXPECT_EQ(title(), c.title);
        ASSERT_NE(down->CurrentState(), nullptr);
        EXPECT_EQ(down->CurrentState()->Name(), c.panel);
        // Full scale means that the panel has finished growing in, not merely that it was made
        // active.
        EXPECT_NEAR(down->CurrentState()->GetTransform()->LocalScale().x, 1.0f, 1e-3f);
        int shown = 0;
        for (const char* p : {"Regular", "Epic", "Legendary"})
            shown += InPanel(std::string("Down/") + p)->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1) << "one bottom panel at a time";
        EXPECT_EQ(InPanel("LeftButton")->ActiveSelf(), c.left);
        EXPECT_EQ(InPanel("RightButton")->ActiveSelf(), c.right);
    }
}

TEST_F(ShopScreenTest, CloseSlidesThePanelAwayOnceThenOpensTheGameScreen) {
    OpenShop(0);
    EXPECT_NEAR(Shop()
                    ->GetTransform()
                    ->Find("Screen/Middle/Panel")
                    ->GetGameObject()
                    ->GetComponent<eng::AnchoredRect>()
                    ->AnchoredPosition.y,
                Shop()->ShowPosition().y, 0.5f)
        << "slid up on opening";
    // If each tap restarted the slide, only 3 + 40 frames would follow the last one, too few for a
    // 60-frame slide, and the shop would still be open at the final check.
    for (int i = 0; i < 6; ++i) {  // an impatient player: taps that must not restart the slide
        Tap(InPanel("CloseButton"));
        Frames(3);
    }
    // The page changes only when the slide ends, so the shop still counts as open while its panel
    // moves.
    EXPECT_EQ(OpenPage(), "ShopPage");
    Frames(40);
    EXPECT_EQ(OpenPage(), "GamePage");
    EXPECT_FALSE(GameController::IsGameStarted());
}

/// Within a degree.
::testing::AssertionResult Near(Quaternion actual, Quaternion expected) {
    // Compares the rotations by the angle between them, not by components: a full turn and no turn
    // are the same rotation, but their quaternions can have opposite signs.
    const float angle = Quaternion::Angle(actual, expected);
    if (angle < 1.0f) return ::testing::AssertionSuccess();
    const Vector3 e = actual.EulerAngles();
    return ::testing::AssertionFailure()
           << angle << " degrees off, at (" << e.x << ", " << e.y << ", " << e.z << ")";
}

TEST_F(ShopScreenTest, TheWornSneakersTurnIn3DOnTheStageUntilTheShopCloses) {
    OpenShop(0, [] {
        RewardManager::UnlockReward(RewardKey::Boots3);
        RewardManager::UnlockReward(RewardKey::Skin1);
        PlayerData::SetSneakerSelected(RewardKey::Boots1);
        PlayerData::SetSkinSelected(RewardKey::SkinNone);
    });
    BootsAndBoxVisible* preview = BootsAndBoxVisible::Instance();
    ASSERT_NE(preview, nullptr);
    auto* camera = preview->PreviewCamera()->GetComponent<eng::Camera>();
    const float ownFieldOfView = 30;  // the end screens' framing
    EXPECT_TRUE(preview->PreviewCamera()->ActiveSelf());
    EXPECT_TRUE(preview->Boots()->ActiveSelf());
    EXPECT_FALSE(preview->Box()->ActiveSelf());
    // The preview is compared by mesh because ShownModel gives the model and not the reward key.
    auto mesh = [](RewardKey key) { return RewardManager::GetReward(key)->Mesh(); };
    EXPECT_EQ(preview->ShownModel(), mesh(RewardKey::Boots1));
    EXPECT_EQ(preview->ShownSkin(), RewardKey::SkinNone);

    // Drawn over the page, inside the stage under the title, wherever the panel is.
    ASSERT_NE(Shop()->SneakerStage(), nullptr);
    EXPECT_EQ(preview->Stage(), Shop()->SneakerStage());
    // A frame is rendered first, so the camera is read as it was used to draw this layout.
    eng::Renderer::RenderFrame();
    EXPECT_EQ(camera->OverCanvasesBelow, eng::Camera::kOverEveryCanvas);
    Vector2 c[4];
    Shop()->SneakerStage()->GetScreenCorners(c);
    const float w = static_cast<float>(eng::Screen::Width());
    const float h = static_cast<float>(eng::Screen::Height());
    // The viewport is given in fractions of the screen and the corners in pixels, hence the
    // scaling: 0.25 on a screen 400 pixels wide is pixel 100. Corner 0 is the lower left and
    // corner 2 the upper right.
    EXPECT_NEAR(camera->ViewportPosition.x * w, c[0].x, 0.5f);
    EXPECT_NEAR(camera->ViewportPosition.y * h, c[0].y, 0.5f);
    EXPECT_NEAR(camera->ViewportSize.y * h, c[2].y - c[0].y, 0.5f);
    Vector2 view[4];
    InPanel("View")->GetComponent<eng::AnchoredRect>()->GetScreenCorners(view);
    // The middle of the stage must lie above the top edge of the tiles' view.
    EXPECT_GT((c[0].y + c[2].y) * 0.5f, view[2].y) << "above the tiles";

    // One turn in 2 s about the pair's own up axis, to the left seen from above.
    Transform* pair = preview->Boots()->GetTransform();
    const Quaternion before = pair->LocalRotation();
    Frames(30);
    // Thirty frames are half a second, a quarter of the two-second turn. Multiplying on the right
    // turns about the pair's own axis, and the quarter turn also fixes the direction, which a full
    // turn could not show.
    EXPECT_TRUE(Near(pair->LocalRotation(), before * Quaternion::Euler(0, 90, 0)));
    Frames(90);
    // Measured from the same starting rotation after 120 frames in all, so an error in speed adds
    // up over the whole turn.
    EXPECT_TRUE(Near(pair->LocalRotation(), before * Quaternion::Euler(0, 360, 0)));

    // Wearing another sneaker or skin changes the pair at once.
    Tap(Tile("Regular", "Boots3")->GetGameObject());
    EXPECT_EQ(preview->ShownModel(), mesh(RewardKey::Boots3));
    TurnTo(2);
    Tap(Tile("Legendary", "Skin1")->GetGameObject());
    EXPECT_EQ(preview->ShownSkin(), RewardKey::Skin1);
    std::vector<eng::MeshRenderer*> renderers;
    preview->Boots()->GetComponentsInChildren(renderers, true);
    // Counting the matches keeps the colour check from passing merely because no renderer had that
    // name.
    int uppers = 0;
    for (const eng::MeshRenderer* r : renderers)
        if (r->GetGameObject()->Name() == "Upper") {
            ++uppers;
            EXPECT_EQ(r->SharedMaterial()->GetColor(),
                      RewardManager::GetReward(RewardKey::Skin1)->LineColor());
        }
    EXPECT_EQ(uppers, 2) << "a pair, in the skin's look";

    // Closing: the view goes with the shop, and the camera is the end screens' again.
    Tap(InPanel("CloseButton"));
    Frames(kSlideFrames);
    ASSERT_EQ(OpenPage(), "GamePage");
    EXPECT_FALSE(preview->PreviewCamera()->ActiveSelf());
    // The camera is shared with the end screens, so the stage, the drawing order, the field of
    // view and the full-screen viewport all have to be given back.
    EXPECT_EQ(preview->Stage(), nullptr);
    EXPECT_NE(camera->OverCanvasesBelow, eng::Camera::kOverEveryCanvas);
    EXPECT_FLOAT_EQ(camera->FieldOfView, ownFieldOfView);
    EXPECT_EQ(camera->ViewportSize, Vector2(1, 1));
}

// Every sneaker, the tall ones too, stays whole inside the stage through its whole turn:
// the camera draws only inside the stage, so what leaves its frame is cut off.
TEST_F(ShopScreenTest, EverySneakerStaysWholeOnTheStageThroughItsTurn) {
    OpenShop(0);
    BootsAndBoxVisible* preview = BootsAndBoxVisible::Instance();
    ASSERT_NE(preview, nullptr);
    const auto* camera = preview->PreviewCamera()->GetComponent<eng::Camera>();
    for (RewardKey key : {RewardKey::Boots1, RewardKey::Boots2, RewardKey::Boots3,
                          RewardKey::Boots4, RewardKey::Boots5, RewardKey::Boots6,
                          RewardKey::Boots7, RewardKey::Boots8, RewardKey::Boots9}) {
        RewardManager::UnlockReward(key);
        PlayerData::SetSneakerSelected(key);
        ASSERT_EQ(preview->ShownModel(), RewardManager::GetReward(key)->Mesh());
        // Running extremes in viewport units, where 0 to 1 spans the camera's frame. They are kept
        // over the whole turn, so a single pose that sticks out still shows in the checks after
        // the loop.
        float low = 1, high = 0, left = 1, right = 0;
        for (int step = 0; step < 24; ++step) {  // a turn, every 15 degrees
            // Five frames of the 120-frame turn are 15 degrees, and 24 steps make the full circle.
            Frames(5);
            eng::Renderer::RenderFrame();
            std::vector<eng::MeshRenderer*> renderers;
            preview->Boots()->GetComponentsInChildren(renderers, false);
            for (const eng::MeshRenderer* r : renderers) {
                const auto& b = r->WorldBounds();
                // Each bit of the number picks a side on one axis: bit 0 for x, bit 1 for y, bit 2
                // for z. Corner 5, binary 101, is therefore +x, -y, +z.
                for (int corner = 0; corner < 8; ++corner) {
                    const Vector3 p{b.center.x + (corner & 1 ? b.extents.x : -b.extents.x),
                                    b.center.y + (corner & 2 ? b.extents.y : -b.extents.y),
                                    b.center.z + (corner & 4 ? b.extents.z : -b.extents.z)};
                    // The box encloses the mesh, so when its corners stay in the frame the sneaker
                    // does too.
                    const Vector3 v = camera->WorldToViewportPoint(p);
                    low = std::min(low, v.y), high = std::max(high, v.y);
                    left = std::min(left, v.x), right = std::max(right, v.x);
                }
            }
        }
        const std::string name = RewardKeyName(key);
        EXPECT_GE(low, 0.0f) << name;
        EXPECT_LE(high, 1.0f) << name;
        EXPECT_GE(left, 0.0f) << name;
        EXPECT_LE(right, 1.0f) << name;
    }
}

TEST_F(ShopScreenTest, AWonSkinShowsOnThePlayersSneakers) {
    Catalogue({LevelJson({Lane("Player", 4)}, true)});
    StartScene();
    Frames(5);
    SneakersParent* w = Player();
    ASSERT_NE(w, nullptr);
    // Each skin has its own node under Animation/Skins, and wearing one means that its node is the
    // active one.
    auto shown = [](const Sneaker* s, const char* skin) {
        return s->GetTransform()
            ->Find(std::string("Animation/Skins/") + skin)
            ->GetGameObject()
            ->ActiveSelf();
    };
    for (const Sneaker* s : {w->_leftSneaker.Get(), w->_rightSneaker.Get()}) {
        EXPECT_TRUE(shown(s, "SkinNone"));
        EXPECT_FALSE(shown(s, "Skin1"));
    }
    // Unlocking also puts the skin on, and no frame runs before the checks, so sneakers already in
    // the race must change at once.
    RewardManager::UnlockReward(RewardKey::Skin2);
    for (const Sneaker* s : {w->_leftSneaker.Get(), w->_rightSneaker.Get()}) {
        EXPECT_FALSE(shown(s, "SkinNone"));
        EXPECT_TRUE(shown(s, "Skin2"));
        const Transform* look = s->GetTransform()->Find("Animation/Skins/Skin2/Look");
        ASSERT_NE(look, nullptr);
        EXPECT_GT(look->ChildCount(), 0) << "the wings are there to see";
    }
}

// Tiles and a draw button authored in a test template, on a small catalogue.
class ShopDrawTest : public gametest::GameTest {
protected:
    // Builds the JSON of one child node: its name, and a ShopItem that holds the given reward key.
    static std::string Tile(const char* name, const char* key) {
        return std::string(R"({"name":")") + name +
               R"(","components":[{"type":"ShopItem","_rewardKey":")" + key + R"("}]})";
    }
    /// Tiles A, B (and the fake F when asked) and a draw among them.
    GameObject* Build(bool fake, const std::string& drawFields = "") {
        // The percent sign marks where the key goes. The helper below works on a copy, so the
        // pattern can be used again for each entry.
        const std::string entry = R"({"Key":"%","RewardType":"Sneaker","IsUnlock":false})";
        auto e = [&](const char* key, bool unlock) {
            std::string s = entry;
            s.replace(s.find('%'), 1, key);
            if (unlock) s.replace(s.find("false"), 5, "true");
            return s;
        };
        Put("configs", "RewardsConfig",
            "{\"_allRewards\":[" + e("Boots1", true) + "," + e("Boots2", false) + "," +
                e("Boots3", false) + "," + e("FAKE", false) + "]}");
        // The cache is cleared after the new config is put in place and before
        // RewardManager::Init, so that rewards are not set up from a config read earlier.
        eng::Assets::ClearCache();
        PlayerData::Init();
        RewardManager::Init();
        std::string items = R"("#A:ShopItem","#B:ShopItem")";
        std::string kids = Tile("A", "Boots2") + "," + Tile("B", "Boots3");
        if (fake) {
            // The fake tile goes to the head of the list, the place from which a draw by index
            // would reach it first.
            items = R"("#F:ShopItem",)" + items;
            kids = Tile("F", "FAKE") + "," + kids;
        }
        // The extra fields are spliced in right after the list's closing bracket, so drawFields
        // must begin with a comma when it is not empty.
        Put("templates", "DrawTest",
            R"({"name":"DrawTest","components":[{"type":"UnlockRandom","_shopItems":[)" + items +
                "]" + drawFields + R"(}],"children":[)" + kids + "]}");
        GameObject* go = Templates::Instantiate(Templates::Load("DrawTest"));
        // One frame passes before a test presses the draw, so the new objects have been through an
        // update.
        Frames(1);
        return go;
    }
    static UnlockRandom* DrawOf(GameObject* go) { return go->GetComponent<UnlockRandom>(); }
    static ShopItem* TileOf(GameObject* go, const char* name) {
        return go->GetTransform()->Find(name)->GetGameObject()->GetComponent<ShopItem>();
    }
};

TEST_F(ShopDrawTest, WithTwoLockedTilesTheFirstIsDrawnThenTheSecond) {
    // With two tiles locked the index can only be 0, so the order of the prizes must be the same
    // for every seed.
    for (std::uint32_t seed : {1u, 7u, 42u, 1234u}) {
        // Clears the unlocks and crystals of the previous seed; otherwise both tiles would already
        // be owned.
        gametest::ResetGame();
        Random::InitState(seed);
        GameObject* go = Build(false);
        // Pays for exactly two draws at the default price of 250, hence the 0 at the end.
        PlayerData::SetCountСrystals(500);
        DrawOf(go)->UnlockRandomButtonClick();
        Frames(kDrawFrames);
        EXPECT_TRUE(RewardManager::IsRewardUnlocked(RewardKey::Boots2)) << seed;
        EXPECT_FALSE(RewardManager::IsRewardUnlocked(RewardKey::Boots3)) << seed;
        DrawOf(go)->UnlockRandomButtonClick();
        Frames(kDrawFrames);
        EXPECT_TRUE(RewardManager::IsRewardUnlocked(RewardKey::Boots3)) << seed;
        EXPECT_EQ(PlayerData::CountСrystals(), 0);
        EXPECT_EQ(DrawOf(go)->State(), UnlockRandom::States::DoNotHaveReward);
        Scene::DestroyImmediate(go);
    }
}

TEST_F(ShopDrawTest, TheFakeTileIsFlashedButNeverDrawnNorCounted) {
    Random::InitState(3);
    GameObject* go = Build(true);
    // Far more than the draws cost, so a refusal can only come from having nothing to win.
    PlayerData::SetCountСrystals(10000);
    ShopItem* fake = TileOf(go, "F");
    ASSERT_TRUE(fake->IsFake());
    ASSERT_TRUE(fake->IsLocked());
    bool fakeFlashed = false;
    for (int i = 0; i < 2; ++i) {
        DrawOf(go)->UnlockRandomButtonClick();
        // Stepped frame by frame because a flash comes and goes within the draw; a look at the end
        // alone would miss it.
        for (int f = 0; f < kDrawFrames; ++f) {
            Frames(1);
            fakeFlashed = fakeFlashed || fake->IsFlashing();
        }
    }
    EXPECT_TRUE(RewardManager::IsRewardUnlocked(RewardKey::Boots2));
    EXPECT_TRUE(RewardManager::IsRewardUnlocked(RewardKey::Boots3));
    EXPECT_TRUE(fake->IsLocked());
    EXPECT_TRUE(fakeFlashed) << "the flash set takes every locked tile, the fake one first";
    EXPECT_EQ(DrawOf(go)->State(), UnlockRandom::States::DoNotHaveReward)
        << "the fake tile does not count as a locked one";
    // Captures only the last click, which finds nothing to win. It must neither charge nor log an
    // error, so the total spent stays at two draws of 250.
    LogCapture log;
    DrawOf(go)->UnlockRandomButtonClick();
    EXPECT_FALSE(DrawOf(go)->IsDrawRunning());
    EXPECT_EQ(PlayerData::CountСrystals(), 10000 - 500);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ShopDrawTest, BadPricesAndFlashTimesFallBackToTheDefaults) {
    // Each entry is spliced into the draw's component. Fields it does not name keep their
    // defaults, so the last one sets an upper limit against the default lower one.
    const char* bad[] = {R"(,"_unlockRandomCost":-5)",  R"(,"_unlockRandomCost":0)",
                         R"(,"_unlockRandomCost":1e9)", R"(,"_minSelected":0,"_maxSelected":0)",
                         R"(,"_animationTime":1e30)",   R"(,"_maxSelected":0.05)"};
    for (const char* fields : bad) {
        gametest::ResetGame();
        // The capture has to start before Build, since the bad field is reported while the
        // template is being built.
        LogCapture log;
        GameObject* go = Build(false, fields);
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "UnlockRandom"), 1) << fields;
        // Exactly the default price, so ending at 0 proves the fallback: a price of 0 would leave
        // 250, and one of 1e9 would refuse the draw.
        PlayerData::SetCountСrystals(250);
        DrawOf(go)->UnlockRandomButtonClick();
        // An animation time of 1e30 taken as given would still be running after these frames.
        Frames(kDrawFrames);
        EXPECT_FALSE(DrawOf(go)->IsDrawRunning()) << fields << ": the draw ends";
        EXPECT_EQ(PlayerData::CountСrystals(), 0) << fields;
        Scene::DestroyImmediate(go);
    }
}

}  // namespace

#pragma once
// The shop screen: the player's sneakers and skins as tiles on three snapping pages
// (REGULAR, EPIC, LEGENDARY) with arrows, a page title and a bottom panel that follow
// the page, each page's random-unlock button, and a close button back to the game
// screen. The panel slides up from below on opening and back down on closing; the
// walker does not step while the shop is open. The worn sneakers, in the worn skin's
// look, turn in 3D on a stage at the top of the panel while the shop is open.
#include "engine/tween/Tween.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PageView.h"
#include "game/config/EngineTypes.h"
#include "game/screens/BasePage.h"
#include "game/screens/ShopPageState.h"

class ButtonScript;

class ShopPage final : public BasePage {
public:
    static constexpr const char* kTypeName = "ShopPage";
    const char* TypeName() const override { return kTypeName; }
    static void Reflect(FieldList<ShopPage>& f);

    static constexpr float kHideDrop = 1800;  // canvas units below the origin

    /// Raised with the page on every set of the page state.
    static inline Event<ShopPageState> ShopPageStateChanged;

    void Open() override;
    void Close() override;
    /// The close button: slides the panel away, then opens the game screen (once).
    void CloseButtonClick();
    /// The page view began turning: the page rule (the index is not used).
    void OnSelectionChangeStartEvent(int index);

    ShopPageState GetShopPageState() const { return _shopPageState; }
    void SetShopPageState(ShopPageState state);
    eng::PageView* PageView() const { return _pageView.Get(); }
    /// Whether the panel is sliding in or away (its buttons move under the finger).
    bool IsSliding() const { return _slide.IsPlaying(); }
    /// Whether the close slide runs (the game screen follows).
    bool IsClosing() const { return _closing; }
    /// The panel's resting place (read at creation) and where it hides.
    Vector2 ShowPosition() const { return _showPosition; }
    Vector2 HidePosition() const { return _hidePosition; }
    eng::AnchoredRect* SneakerStage() const { return _sneakerStage.Get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    void KillSlides();

    Ref<GameObject> _leftButton, _rightButton;
    Ref<eng::PageView> _pageView;
    Ref<eng::UiGroup> _screenGroup;
    Ref<eng::AnchoredRect> _panel;
    Ref<eng::AnchoredRect> _sneakerStage;  // where the worn sneakers show in 3D
    Ref<ButtonScript> _closeButton;
    float _duration = 1.0f;  // seconds, the open and close slides and fades
    Vector2 _showPosition;
    Vector2 _hidePosition{0, -kHideDrop};
    ShopPageState _shopPageState = ShopPageState::REGULAR;
    bool _closing = false;  // the close slide runs

    eng::Tween _slide, _fade;
    Subscription _selectionChange, _close, _left, _right;
};

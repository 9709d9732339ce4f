#pragma once
// The shop's bottom panel: one panel object per page (each with its draw button); the
// one shown shrinks away and the page's own grows in when the page changes.
#include <map>
#include <vector>

#include "engine/tween/Tween.h"
#include "game/config/EngineTypes.h"
#include "game/screens/ShopPageState.h"

class ShopPage;

/// The panel object of one page. Authored.
struct DownStateChanger {
    ::ShopPageState ShopPageState = ::ShopPageState::REGULAR;
    Ref<GameObject> State;

    static void Reflect(FieldList<DownStateChanger>& f) {
        f.Field("ShopPageState", &DownStateChanger::ShopPageState)
            .Field("State", &DownStateChanger::State);
    }
};

class ShopDownStateChanger final : public Component {
public:
    const char* TypeName() const override { return "ShopDownStateChanger"; }
    static void Reflect(FieldList<ShopDownStateChanger>& f);

    /// The panel objects by page, as filled at creation.
    const std::map<::ShopPageState, Ref<GameObject>>& ShopStates() const { return _shopStates; }
    /// The panel shown (null before the first page change).
    GameObject* CurrentState() const { return _currentState.Get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ChangeState(ShopPageState state);

    Ref<ShopPage> _shopPage;
    std::vector<DownStateChanger> _data;
    float _animationTime = 1.0f;  // seconds, shrink and grow together
    float _cashAnimationTime = 0.5f;
    std::map<::ShopPageState, Ref<GameObject>> _shopStates;
    eng::Sequence _changeState;
    Ref<GameObject> _currentState;
    Ref<GameObject> _emptyState;  // stands in for a page without a panel
    Subscription _pageChanged;
};

/*
 * Swaps the shop's bottom panel whenever ShopPage raises its page state. Awake files the panels by
 * page and hides them, Start brings in the first one, and each later event runs ChangeState, which
 * shrinks the shown panel, swaps it and grows the new one. _currentState moves on only inside the
 * swap, so a change cut short still knows which panel is showing.
 */
#include "game/screens/ShopDownStateChanger.h"

#include <cmath>

#include "engine/tween/Tweens.h"
#include "game/screens/ShopPage.h"
#include "game/screens/ShopTitle.h"

HOPLANE_REGISTER_COMPONENT(ShopDownStateChanger)

void ShopDownStateChanger::Reflect(FieldList<ShopDownStateChanger>& f) {
    f.Field("_shopPage", &ShopDownStateChanger::_shopPage)
        .Field("_data", &ShopDownStateChanger::_data)
        .Field("_animationTime", &ShopDownStateChanger::_animationTime);
}

void ShopDownStateChanger::Awake() {
    if (!std::isfinite(_animationTime) || _animationTime < 0) {
        Log::Error(
            "ShopDownStateChanger: _animationTime must be finite and not negative; 1 is used");
        _animationTime = 1.0f;
    }
    _cashAnimationTime = _animationTime * 0.5f;
    _pageChanged = ShopPage::ShopPageStateChanged.Listen(this, &ShopDownStateChanger::ChangeState);
    FillShopMap(_data, _shopStates, [](const DownStateChanger& d) { return d.State; });
    for (auto& [state, panel] : _shopStates)
        if (GameObject* go = panel.Get()) go->SetActive(false);
}

// ShopPage raises its first state from its own Awake, possibly before this component listens, so
// the state is asked for here once the map is filled.
void ShopDownStateChanger::Start() {
    const ShopPage* page = _shopPage.Get();
    ChangeState(page ? page->GetShopPageState() : ShopPageState::REGULAR);
}

void ShopDownStateChanger::OnDestroy() {
    _changeState.Kill();
}

void ShopDownStateChanger::ChangeState(ShopPageState state) {
    Ref<GameObject> next;
    if (auto it = _shopStates.find(state); it != _shopStates.end() && it->second)
        next = it->second;
    else
        Log::Error("Ключ " + ShopPageStateName(state) + " не был закеширован");
    if (!next) {
        // An empty panel stands in (made once, under this one), so the shown one still goes.
        if (!_emptyState) {
            _emptyState = GameObject::Create("EmptyPanel", GetTransform());
            _emptyState->SetActive(false);
        }
        next = _emptyState;
    }
    // A swap left pending would later bring in the panel of a page already left.
    _changeState.Kill();
    auto swap = [this, next] {
        if (GameObject* shown = _currentState.Get()) shown->SetActive(false);
        if (GameObject* n = next.Get()) n->SetActive(true);
        _currentState = next;
    };
    // With _animationTime 1, a different panel on show shrinks for 0.5 s, is swapped, and the new
    // one grows for 0.5 s. With nothing shown the swap is immediate. If the page's panel is
    // already the shown one, as after turning back mid-shrink, it just grows back to full size.
    eng::Sequence seq = eng::Tweens::NewSequence();
    if (GameObject* shown = _currentState.Get(); shown && shown != next.Get()) {
        seq.Append(eng::Tweens::Scale(shown->GetTransform(), 0.0f, _cashAnimationTime))
            .AppendCallback(swap);
    } else if (!shown) {
        swap();
    }
    Transform* t = next.Get() ? next->GetTransform() : nullptr;
    if (t) seq.Append(eng::Tweens::Scale(t, 1.0f, _cashAnimationTime));
    _changeState = seq.SetTarget(this);
}

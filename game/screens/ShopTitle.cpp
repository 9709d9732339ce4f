/*
 * Shows the title of the current shop page, changing it while it is shrunk to nothing so that the
 * switch is not seen. Awake files the entries by page and listens to ShopPage; Start plays the
 * first change, because an earlier event may have been missed. ChangeState then builds one shrink,
 * replace and grow sequence for each event.
 */
#include "game/screens/ShopTitle.h"

#include <cmath>

#include "engine/tween/Tweens.h"
#include "game/screens/ShopPage.h"

HOPLANE_REGISTER_COMPONENT(ShopTitle)

void ShopTitle::Reflect(FieldList<ShopTitle>& f) {
    f.Field("_shopPage", &ShopTitle::_shopPage)
        .Field("_data", &ShopTitle::_data)
        .Field("_backgroundImage", &ShopTitle::_backgroundImage)
        .Field("_title", &ShopTitle::_title)
        .Field("_animationTime", &ShopTitle::_animationTime);
}

void ShopTitle::Awake() {
    if (!std::isfinite(_animationTime) || _animationTime < 0) {
        Log::Error("ShopTitle: _animationTime must be finite and not negative; 1 is used");
        _animationTime = 1.0f;
    }
    _pageChanged = ShopPage::ShopPageStateChanged.Listen(this, &ShopTitle::ChangeState);
    _cashAnimationTime = _animationTime * 0.5f;
    FillShopMap(_data, _shopTitles, [](const DataShopTitle& d) { return d; });
}

void ShopTitle::Start() {
    const ShopPage* page = _shopPage.Get();
    ChangeState(page ? page->GetShopPageState() : ShopPageState::REGULAR);
}

void ShopTitle::OnDestroy() {
    _changeState.Kill();
}

void ShopTitle::ChangeState(ShopPageState state) {
    // A page without an entry keeps these defaults, so it gets an empty message on a white back.
    DataShopTitle entry;
    if (auto it = _shopTitles.find(state); it != _shopTitles.end())
        entry = it->second;
    else
        Log::Error("Ключ " + ShopPageStateName(state) + " не был закеширован");
    // Quick page turns replace each other: the new shrink starts from whatever scale the last one
    // reached. With _animationTime 1, the text changes 0.5 s in.
    _changeState.Kill();
    Ref<eng::Image> back = _backgroundImage;
    Ref<eng::Text> title = _title;
    Transform* t = GetTransform();
    _changeState = eng::Tweens::NewSequence()
                       .Append(eng::Tweens::Scale(t, 0.0f, _cashAnimationTime))
                       .AppendCallback([back, title, entry] {
                           if (eng::Image* b = back.Get()) b->Color = entry.Color;
                           if (eng::Text* l = title.Get()) l->SetText(entry.Message);
                       })
                       .Append(eng::Tweens::Scale(t, 1.0f, _cashAnimationTime))
                       .SetTarget(this);
}

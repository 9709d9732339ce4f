/*
 * Keeps a label in step with the crystal count the wallet shows and fades its group in and out.
 * Awake subscribes to the balance and to reveals; both lead to one handler, while Show and Hide
 * share the flag IsShow and a single fade tween.
 */
#include "game/screens/CountCrystalsIndicator.h"

#include <string>

#include "game/core/PlayerData.h"
#include "game/core/UiTweens.h"
#include "game/core/Wallet.h"

HOPLANE_REGISTER_COMPONENT(CountCrystalsIndicator)

void CountCrystalsIndicator::Reflect(FieldList<CountCrystalsIndicator>& f) {
    f.Field("_text", &CountCrystalsIndicator::_text)
        .Field("_canvas", &CountCrystalsIndicator::_canvas);
}

void CountCrystalsIndicator::Awake() {
    _countCrystalsChanged = PlayerData::CountСrystalsChanged.Listen(
        this, &CountCrystalsIndicator::CountCrystalsChanged);
    _revealed = Wallet::Revealed.Listen(this, &CountCrystalsIndicator::CountCrystalsChanged);
    CountCrystalsChanged(Wallet::Shown());
}

void CountCrystalsIndicator::OnDestroy() {
    _showHide.Kill();
}

// The argument is ignored: Wallet::Shown is read instead, since the balance can already hold
// crystals whose gems have not landed.
void CountCrystalsIndicator::CountCrystalsChanged(int) {
    if (eng::Text* text = _text.Get()) text->SetText(std::to_string(Wallet::Shown()));
}

void CountCrystalsIndicator::Show() {
    if (IsShow) return;
    IsShow = true;
    eng::UiGroup* group = _canvas.Get();
    if (!group) return;
    group->GetGameObject()->SetActive(true);
    group->Alpha = 0;
    // A Hide still fading would otherwise end by deactivating the group.
    _showHide.Kill();
    _showHide = uitween::FadeGroup(group, 1.0f, kFadeTime);
}

void CountCrystalsIndicator::Hide() {
    if (!IsShow) return;
    IsShow = false;
    eng::UiGroup* group = _canvas.Get();
    if (!group) return;
    _showHide.Kill();
    Ref<GameObject> go(group->GetGameObject());
    _showHide = uitween::FadeGroup(group, 0.0f, kFadeTime).OnComplete([go] {
        if (GameObject* g = go.Get()) g->SetActive(false);
    });
}

/*
 * Ties a page's stored state to its canvas; a state set before Init is applied there.
 */
#include "game/screens/BasePage.h"

void BasePage::Init() {
    _canvas = GetGameObject()->GetComponent<eng::Canvas>();
    SetPageState(_pageState);
}

void BasePage::SetPageState(PageState state) {
    _pageState = state;
    if (eng::Canvas* canvas = _canvas.Get()) canvas->SetEnabled(state == PageState::Open);
}

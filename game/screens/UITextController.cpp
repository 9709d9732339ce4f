/*
 * Switches the 3D result texts and their camera through static calls that act on one registered
 * instance. Awake registers it, the latest to wake taking over; with none registered the page
 * calls do nothing.
 */
#include "game/screens/UITextController.h"

HOPLANE_REGISTER_COMPONENT(UITextController)

void UITextController::Reflect(FieldList<UITextController>& f) {
    f.Field("_defeat", &UITextController::_defeat)
        .Field("_victory", &UITextController::_victory)
        .Field("_camera", &UITextController::_camera);
}

void UITextController::Awake() {
    _instance = this;
    if (GameObject* camera = _camera.Get()) camera->SetActive(false);
}

void UITextController::OnDestroy() {
    // Another controller may have registered since, and its registration must survive the end of
    // this one.
    if (_instance.Get() == this) _instance.Reset();
}

void UITextController::Show(bool camera, bool defeat, bool victory) {
    UITextController* c = _instance.Get();
    if (!c) return;
    if (GameObject* go = c->_camera.Get()) go->SetActive(camera);
    if (GameObject* go = c->_defeat.Get()) go->SetActive(defeat);
    if (GameObject* go = c->_victory.Get()) go->SetActive(victory);
}

void UITextController::GamePageOpen() {
    Show(false, false, false);
}

void UITextController::VictoryPageOpen() {
    Show(true, false, true);
}

void UITextController::DefeatPageOpen() {
    Show(true, true, false);
}

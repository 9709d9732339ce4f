/*
 * Keeps two line renderers stretched between hand and shoulder transforms, by copying the current
 * world positions into the dots arrays on each application update and passing those on.
 */
#include "game/walkers/BoyHandsLine.h"

#include "game/core/ApplicationObserver.h"

HOPLANE_REGISTER_COMPONENT(BoyHandsLine)

void BoyHandsLine::Reflect(FieldList<BoyHandsLine>& f) {
    f.Field("_leftHand", &BoyHandsLine::_leftHand)
        .Field("_leftShowe", &BoyHandsLine::_leftShowe)
        .Field("_rightHand", &BoyHandsLine::_rightHand)
        .Field("_rightShowe", &BoyHandsLine::_rightShowe)
        .Field("_leftArmLine", &BoyHandsLine::_leftArmLine)
        .Field("_rightArmLine", &BoyHandsLine::_rightArmLine);
}

void BoyHandsLine::Awake() {
    for (eng::LineRenderer* line : {_leftArmLine.Get(), _rightArmLine.Get()})
        if (line) {
            // The dots hold world positions, so the renderer must not place them relative to its
            // own object. The count is fixed at two here to match what MonoUpdate sends.
            line->UseWorldSpace = true;
            line->SetPositionCount(2);
        }
    _monoUpdate = ApplicationObserver::MonoUpdate.Listen(this, &BoyHandsLine::MonoUpdate);
}

void BoyHandsLine::MonoUpdate(float dt) {
    (void)dt;
    // The subscription lasts while the component exists, so a hidden boy still gets this call and
    // leaves early.
    if (!GetGameObject()->ActiveInHierarchy()) return;
    if (_leftHand && _leftShowe) {
        LeftDots = {_leftHand->Position(), _leftShowe->Position()};
        if (eng::LineRenderer* line = _leftArmLine.Get()) line->SetPositions(LeftDots.data(), 2);
    }
    if (_rightHand && _rightShowe) {
        RightDots = {_rightHand->Position(), _rightShowe->Position()};
        if (eng::LineRenderer* line = _rightArmLine.Get()) line->SetPositions(RightDots.data(), 2);
    }
}

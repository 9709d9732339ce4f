#pragma once
// RectMask: everything below it draws, and takes pointer hits, only inside its
// rectangle (the screen-aligned bounds of it). A page view's viewport carries one, so
// the neighbouring pages stay hidden.
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace eng {

class RectMask final : public Component {
public:
    RectMask() { _uiKind = UiKind::RectMask; }
    const char* TypeName() const override { return "RectMask"; }
    static void Reflect(FieldList<RectMask>&) {}
};

}  // namespace eng

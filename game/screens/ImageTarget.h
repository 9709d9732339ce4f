#pragma once
// An invisible UI graphic that still takes the pointer in its rectangle: full-screen
// or enlarged tap areas.
#include "engine/ui/Graphic.h"
#include "game/config/EngineTypes.h"

class ImageTarget final : public eng::Graphic {
public:
    const char* TypeName() const override { return "ImageTarget"; }
    static void Reflect(FieldList<ImageTarget>& f) { ReflectGraphic(f); }

    void Populate(eng::UiMeshBuilder&, const eng::UiElement&) override {}
    bool Draws() const override { return false; }
};

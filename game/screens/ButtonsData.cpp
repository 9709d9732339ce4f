/*
 * Maps a back record from the config and puts it on an image; ApplyTo does nothing until Resolve
 * has found the sprite and set Known.
 */
#include "game/screens/ButtonsData.h"

#include "engine/ui/Graphic.h"

void ButtonStatesData::Reflect(FieldList<ButtonStatesData>& f) {
    f.Field("ButtonStates", &ButtonStatesData::ButtonStates)
        .Field("Sprite", &ButtonStatesData::Sprite)
        .Field("Tint", &ButtonStatesData::Tint);
}

void ButtonStatesData::Resolve() {
    Known = !Sprite.empty() && eng::Sprites::Get(Sprite) != nullptr;
}

void ButtonStatesData::ApplyTo(eng::Image* image) const {
    if (!image || !Known) return;
    image->SetSprite(eng::Sprites::Get(Sprite));
    image->Color = Tint;
}

#pragma once
// The button back sprites by colour (configs/ButtonsData.json):
//   { "_buttonStatesDatas": [ { "ButtonStates": "Green", "Sprite": "Pill", "Tint": "#58CC3D" } ] }
// Sprite names a procedural sprite or assets/textures/<name>.png; the procedural ones
// are white and take their colour from Tint, the colour the back image is drawn with.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"
#include "game/config/EngineTypes.h"
#include "game/screens/BackButtonState.h"

namespace eng {
class Image;
}

/// One colour's back sprite.
struct ButtonStatesData {
    BackButtonState ButtonStates = BackButtonState::Grey;
    std::string Sprite;      // sprite name; empty: no sprite
    Color Tint{1, 1, 1, 1};  // colour the back image is drawn with
    // Whether Sprite names a sprite there is (checked once, at the cache's fill). The
    // record keeps no texture: the cache is static and outlives the renderer.
    bool Known = false;

    static void Reflect(FieldList<ButtonStatesData>& f);
    /// Looks Sprite up once (one error line when the name is unknown).
    void Resolve();
    /// Shows this back on an image; a record without a sprite leaves the image as it is.
    void ApplyTo(eng::Image* image) const;
};

class ButtonsData {
public:
    /// The loaded asset (an empty list when it is missing).
    static const ButtonsData& Instance() { return Assets::Load<ButtonsData>("ButtonsData"); }
    static const std::vector<ButtonStatesData>& ButtonStatesDatas() {
        return Instance()._buttonStatesDatas;
    }

    static void Reflect(FieldList<ButtonsData>& f) {
        f.Field("_buttonStatesDatas", &ButtonsData::_buttonStatesDatas);
    }

private:
    std::vector<ButtonStatesData> _buttonStatesDatas;
};

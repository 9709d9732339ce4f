#pragma once
// TextMesh: text drawn in the world, in its object's local x-y plane (reading along
// +x, facing -z like a quad), CharacterSize world units per line. For 3D labels such
// as the victory and defeat texts. An outline colour draws the text first in it, a
// distance off to the left, right, up and down and twice that below (a drop), so the
// face is ringed by its own outline.
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace eng {

class TextMesh final : public Component {
public:
    const char* TypeName() const override { return "TextMesh"; }
    static void Reflect(FieldList<TextMesh>& f);

    std::string Value;                             // UTF-8
    float CharacterSize = 1.0f;                    // line height, local units
    TextAnchor Anchor = TextAnchor::MiddleCenter;  // which point of the block sits at the origin
    eng::Color Color{1, 1, 1, 1};
    std::string FontName = "DejaVuSans-Bold";
    eng::Color OutlineColor{0, 0, 0, 0};  // clear: no outline
    float OutlineDistance = 0;            // local units

    void SetText(std::string_view text) { Value.assign(text.data(), text.size()); }
    /// Block size in local units (width of the widest line, height of all lines).
    Vector2 Size() const;

    static void DrawAll(const struct RenderContext& ctx);
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Font> GetFont() const;
    mutable std::shared_ptr<Font> _font;
    mutable std::string _fontLoaded;
};

}  // namespace eng

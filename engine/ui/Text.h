#pragma once
// Text: a label of UTF-8 text in its rectangle, in a font, a size (canvas units) and
// a colour, aligned in nine ways, wrapped at spaces when it does not fit the width.
// An outline colour draws the text five times behind itself first (left, right, up,
// down and a drop twice as far below), so one label carries its own outline: its text,
// colour and fades are the outline's too. A best-fit text draws smaller when a line is
// wider than its rect (down to the width; it does not wrap), never larger.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace eng {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                            "MiddleLeft", "MiddleCenter", "MiddleRight",
                                            "LowerLeft",  "LowerCenter",  "LowerRight"};
};

class Text final : public Graphic {
public:
    const char* TypeName() const override { return "Text"; }
    static void Reflect(FieldList<Text>& f);

    std::string Value;    // UTF-8
    float FontSize = 48;  // canvas units
    TextAnchor Alignment = TextAnchor::MiddleCenter;
    bool Wrap = true;          // wrap at spaces to the rect's width
    float LineSpacing = 1.0f;  // multiple of the font's line height
    std::string FontName = "DejaVuSans";
    bool BestFit = false;  // shrink to the rect's width instead of wrapping or overflowing
    eng::Color OutlineColor{0, 0, 0, 0};  // clear: no outline; its alpha multiplies with Color's
    float OutlineDistance = 0;            // canvas units the outline copies stand off

    /// Whether the text draws an outline.
    bool HasOutline() const { return OutlineColor.a > 0 && OutlineDistance > 0; }
    /// Offsets, canvas units, of the outline copies, in the order they are drawn.
    static constexpr int kOutlineCopies = 5;
    Vector2 OutlineOffset(int copy) const;

    const std::string& GetText() const { return Value; }
    void SetText(std::string_view text) { Value.assign(text.data(), text.size()); }
    const std::shared_ptr<Font>& GetFont() const;
    /// The size the text takes when laid out in a rect of this width (canvas units);
    /// width <= 0 means no wrapping.
    Vector2 PreferredSize(float width = 0) const;
    /// The font size it is drawn at in a rect of this width: FontSize, or less for a
    /// best-fit text whose widest line is wider.
    float FittedSize(float width) const;

    void Populate(UiMeshBuilder& out, const UiElement& e) override;

private:
    /// Splits Value into lines that fit width at a font size (byte ranges), into _lines.
    void BreakLines(const Font& f, float width, float size) const;

    /// Lays the glyph quads out in the rect (canvas units) into _quads.
    void Layout(const Font& font, const UiRect& r);

    mutable std::shared_ptr<Font> _font;
    mutable std::string _fontLoaded;
    mutable std::vector<std::pair<std::size_t, std::size_t>> _lines;

    // The last layout, replayed while the text, its look and its rect stay the same (a
    // label is drawn every frame but rarely changes).
    struct GlyphQuad {
        float x0, y0, x1, y1;  // canvas units
        float u0, v0, u1, v1;
    };
    std::vector<GlyphQuad> _quads;
    struct LayoutKey {
        std::string value;
        const Font* font = nullptr;
        float fontSize = 0, lineSpacing = 0;
        float x = 0, y = 0, width = 0, height = 0;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        bool wrap = false, bestFit = false;
        bool valid = false;
    } _laidOut;
};

}  // namespace eng

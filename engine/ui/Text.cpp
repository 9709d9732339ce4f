/*
 * Draws a label by splitting its text into lines, turning the lines into glyph quads in canvas
 * units and handing those to the mesh builder. Populate compares everything the layout depends on
 * with a stored key, runs Layout only when something differs and otherwise replays the stored
 * quads. BreakLines fills the shared _lines, which PreferredSize, FittedSize and Layout all
 * overwrite, so its ranges hold only until the next such call. A new field that affects the layout
 * must join the key too, or edits to it would not show.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Template.h"

namespace eng {

void Text::Reflect(FieldList<Text>& f) {
    ReflectGraphic(f);
    f.Field("text", &Text::Value)
        .Field("fontSize", &Text::FontSize)
        .Field("alignment", &Text::Alignment)
        .Field("wrap", &Text::Wrap)
        .Field("lineSpacing", &Text::LineSpacing)
        .Field("font", &Text::FontName)
        .Field("bestFit", &Text::BestFit)
        .Field("outlineColor", &Text::OutlineColor)
        .Field("outlineDistance", &Text::OutlineDistance);
}

// copy must lie in 0 to kOutlineCopies - 1; it indexes the table unchecked. With OutlineDistance
// 2, copy 0 gives (-2, 0) and copy 4, the drop, gives (0, -4).
Vector2 Text::OutlineOffset(int copy) const {
    const float d = OutlineDistance;
    static constexpr float kSteps[kOutlineCopies][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}, {0, -2}};
    return {kSteps[copy][0] * d, kSteps[copy][1] * d};
}

// The font is looked up again only when FontName differs from the name last asked for. That name
// is stored even when the default font stood in, so an unknown name is not looked up on every
// call.
const std::shared_ptr<Font>& Text::GetFont() const {
    if (!_font || _fontLoaded != FontName) {
        _font = Font::Get(FontName);
        if (!_font) _font = Font::Default();
        _fontLoaded = FontName;
    }
    return _font;
}

// Walks the text once with x as the pen position and stores half-open byte ranges. A width of 0 or
// less turns wrapping off. A word with no space before it on its line is never split, so it can
// stick out past the width.
void Text::BreakLines(const Font& f, float width, float size) const {
    _lines.clear();
    const std::string_view s = Value;
    const float scale = size / f.AtlasSize();
    std::size_t lineStart = 0, lastSpace = std::string_view::npos;
    float x = 0, xAtSpace = 0;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t at = i;
        const std::uint32_t cp = Font::NextCodepoint(s, i);
        if (cp == '\n') {
            // The range ends before the newline and the next line starts after it, so two newlines
            // in a row give an empty line.
            _lines.emplace_back(lineStart, at);
            lineStart = i;
            lastSpace = std::string_view::npos;
            x = 0;
            continue;
        }
        const float adv = f.GetGlyph(cp).advance * scale;
        if (cp == ' ') {
            lastSpace = at;
            xAtSpace = x + adv;
        }
        // A space itself never causes a break, so trailing spaces may hang over. With advances of
        // 10 and width 55, "aa bb cc" reaches x = 60 after the second space; the first c then
        // breaks there, giving ranges (0, 5) and (6, 8).
        if (width > 0 && Wrap && !BestFit && x + adv > width && cp != ' ' &&
            lastSpace != std::string_view::npos && lastSpace >= lineStart) {
            // Break at the last space; the word moves to the next line.
            _lines.emplace_back(lineStart, lastSpace);
            lineStart = lastSpace + 1;
            // What remains is the width of the part of the word already passed, now measured from
            // the start of the new line.
            x -= xAtSpace;
            lastSpace = std::string_view::npos;
        }
        x += adv;
    }
    // The last line has no newline to close it. Empty text also ends up here and counts as one
    // line.
    _lines.emplace_back(lineStart, s.size());
}

Vector2 Text::PreferredSize(float width) const {
    auto font = GetFont();
    if (!font) return {};
    const float size = FittedSize(width);
    // This must follow FittedSize, which leaves _lines broken at FontSize rather than at the
    // fitted size.
    BreakLines(*font, width, size);
    float w = 0;
    for (auto [a, b] : _lines)
        w = std::max(w, font->LineWidth(std::string_view(Value).substr(a, b - a), size));
    return {w, font->LineHeight(size) * LineSpacing * static_cast<float>(_lines.size())};
}

// Measures the widest line at FontSize and scales down in proportion: 48 with a widest line of 400
// in a width of 300 gives 36. The negated test also sends a NaN width to the plain FontSize.
float Text::FittedSize(float width) const {
    if (!BestFit || !(width > 0)) return FontSize;
    auto font = GetFont();
    if (!font) return FontSize;
    BreakLines(*font, 0, FontSize);
    float w = 0;
    for (auto [a, b] : _lines)
        w = std::max(w, font->LineWidth(std::string_view(Value).substr(a, b - a), FontSize));
    return w > width ? FontSize * width / w : FontSize;
}

void Text::Layout(const Font& font, const UiRect& r) {
    _quads.clear();
    const float size = FittedSize(r.width);
    BreakLines(font, r.width, size);
    const float scale = size / font.AtlasSize();
    const float lineH = font.LineHeight(size) * LineSpacing;
    const float blockH = lineH * static_cast<float>(_lines.size());
    const int a = static_cast<int>(Alignment);
    // The enum runs row by row in threes, so LowerCenter, 7, gives col 1 and row 2. Reordering
    // TextAnchor would break this.
    const int col = a % 3, row = a / 3;
    // Top of the first line, y up.
    float top = r.y + r.height;
    // For a rect from y 0 with height 100 and a block of 60, the middle row puts the top at 80, so
    // the block spans 20 to 80. A block taller than the rect sticks out equally at both ends.
    if (row == 1)
        top = r.y + (r.height + blockH) * 0.5f;
    else if (row == 2)
        top = r.y + blockH;
    const std::string_view s = Value;
    for (std::size_t li = 0; li < _lines.size(); ++li) {
        const auto [b, end] = _lines[li];
        const std::string_view line = s.substr(b, end - b);
        const float w = font.LineWidth(line, size);
        float x = r.x;
        if (col == 1)
            x = r.x + (r.width - w) * 0.5f;
        else if (col == 2)
            x = r.x + r.width - w;
        // The baseline sits an ascent below the line's top (centred within the spacing).
        const float baseline = top - static_cast<float>(li) * lineH -
                               (lineH - font.LineHeight(size)) * 0.5f - font.Ascent(size);
        for (std::size_t i = 0; i < line.size();) {
            const std::uint32_t cp = Font::NextCodepoint(line, i);
            const Glyph& g = font.GetGlyph(cp);
            // Glyphs without width, such as a space, add no quad but still move the pen. Glyph
            // boxes measure y downwards from the baseline, hence the subtraction.
            if (g.x1 > g.x0)
                _quads.push_back({x + g.x0 * scale, baseline - g.y1 * scale, x + g.x1 * scale,
                                  baseline - g.y0 * scale, g.u0, g.v0, g.u1, g.v1});
            x += g.advance * scale;
        }
    }
}

void Text::Populate(UiMeshBuilder& out, const UiElement& e) {
    eng::Color c = Color;
    c.a *= e.alpha;
    // Returning here leaves the stored layout alone, so a label that fades back in can still
    // replay it.
    if (c.a <= 0.0f || Value.empty()) return;
    const Font* font = GetFont().get();
    if (!font) return;
    const UiRect r = e.rect;
    LayoutKey& k = _laidOut;
    // Compared as bits would be: a NaN in the rect lays out again every time, as before.
    if (!k.valid || k.font != font || k.fontSize != FontSize || k.lineSpacing != LineSpacing ||
        k.alignment != Alignment || k.wrap != Wrap || k.bestFit != BestFit || k.x != r.x ||
        k.y != r.y || k.width != r.width || k.height != r.height || k.value != Value) {
        Layout(*font, r);
        // Reserving double lets a text that grows bit by bit, such as a counter, do so without a
        // new allocation each time.
        if (k.value.capacity() < Value.size()) k.value.reserve(2 * Value.size());
        k.value.assign(Value);
        k.font = font;
        k.fontSize = FontSize;
        k.lineSpacing = LineSpacing;
        k.alignment = Alignment;
        k.wrap = Wrap;
        k.bestFit = BestFit;
        k.x = r.x;
        k.y = r.y;
        k.width = r.width;
        k.height = r.height;
        k.valid = true;
    }
    Texture* tex = font->AtlasTexture().get();
    // HasOutline accepts an infinite distance, which would put infinite coordinates into the mesh.
    if (HasOutline() && std::isfinite(OutlineDistance)) {
        eng::Color oc = OutlineColor;
        // c.a already carries the element's alpha, so the outline fades with the face: 0.5 here
        // and 0.5 there draws at 0.25.
        oc.a *= c.a;
        for (int copy = 0; copy < kOutlineCopies; ++copy) {
            const Vector2 o = OutlineOffset(copy);
            for (const GlyphQuad& q : _quads) {
                // The offset is added before toScreen, so the outline scales and turns with the
                // element.
                const Vector2 p[4] = {e.toScreen.Apply({q.x0 + o.x, q.y0 + o.y}),
                                      e.toScreen.Apply({q.x0 + o.x, q.y1 + o.y}),
                                      e.toScreen.Apply({q.x1 + o.x, q.y1 + o.y}),
                                      e.toScreen.Apply({q.x1 + o.x, q.y0 + o.y})};
                // Corners run from the lower left through the upper left; v grows downwards in the
                // texture, so the lower corners take v1.
                const Vector2 uv[4] = {{q.u0, q.v1}, {q.u0, q.v0}, {q.u1, q.v0}, {q.u1, q.v1}};
                out.Quad(p, uv, oc, tex);
            }
        }
    }
    for (const GlyphQuad& q : _quads) {
        const Vector2 p[4] = {e.toScreen.Apply({q.x0, q.y0}), e.toScreen.Apply({q.x0, q.y1}),
                              e.toScreen.Apply({q.x1, q.y1}), e.toScreen.Apply({q.x1, q.y0})};
        const Vector2 uv[4] = {{q.u0, q.v1}, {q.u0, q.v0}, {q.u1, q.v0}, {q.u1, q.v1}};
        out.Quad(p, uv, c, tex);
    }
}

}  // namespace eng

using eng::Text;
HOPLANE_REGISTER_COMPONENT(Text)

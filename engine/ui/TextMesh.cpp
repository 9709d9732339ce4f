/*
 * Draws labels that stand in the world. Components enter a registry while enabled, and DrawAll
 * goes through it, lays each label out afresh in its local plane and sends it to the backend as
 * one triangle list. The vertices are gathered in a single scratch buffer that is cleared for each
 * label, so a label must be drawn before the next one is built.
 */
#include "engine/ui/TextMesh.h"

#include <cmath>
#include <map>

#include "engine/data/Template.h"
#include "engine/render/Registry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace eng {

namespace {
Registry<TextMesh>& Texts() {
    static Registry<TextMesh> r;
    return r;
}
// Shared by all labels, since clearing a vector keeps its capacity and later labels need not
// allocate again.
std::vector<ColorVertex>& Scratch() {
    static std::vector<ColorVertex> v;
    return v;
}
}  // namespace

void TextMesh::Reflect(FieldList<TextMesh>& f) {
    f.Field("text", &TextMesh::Value)
        .Field("characterSize", &TextMesh::CharacterSize)
        .Field("anchor", &TextMesh::Anchor)
        .Field("color", &TextMesh::Color)
        .Field("font", &TextMesh::FontName)
        .Field("outlineColor", &TextMesh::OutlineColor)
        .Field("outlineDistance", &TextMesh::OutlineDistance);
}

// Returns its own reference, so the caller's font stays alive even if the cached one is replaced
// meanwhile. An unknown name falls back to the default font and is not looked up again until
// FontName changes.
std::shared_ptr<Font> TextMesh::GetFont() const {
    if (!_font || _fontLoaded != FontName) {
        _font = Font::Get(FontName);
        if (!_font) _font = Font::Default();
        _fontLoaded = FontName;
    }
    return _font;
}

// The conversion relies on line height growing in proportion to font size. If a font has atlas
// size 64 and a line height of 80 at that size, CharacterSize 1 gives size 0.8, whose line height
// is 1. DrawAll repeats the formula, and the two must agree.
Vector2 TextMesh::Size() const {
    auto f = GetFont();
    if (!f) return {};
    // CharacterSize is the line height: find the font size that gives it.
    const float size = CharacterSize * f->AtlasSize() / f->LineHeight(f->AtlasSize());
    return f->Measure(Value, size);
}

void TextMesh::OnEnable() {
    Texts().Add(this);
}
// The registry hands out plain pointers, so a component has to leave it before it goes away.
void TextMesh::OnDisable() {
    Texts().Remove(this);
}

void TextMesh::DrawAll(const RenderContext& ctx) {
    for (TextMesh* t : Texts().Items()) {
        // The object's layer number selects one bit of the camera's mask: layer 5 tests bit value
        // 32.
        if (t->Value.empty() || !(ctx.cullingMask & (1 << t->GetGameObject()->Layer()))) continue;
        auto font = t->GetFont();
        if (!font) continue;
        auto& out = Scratch();
        out.clear();
        const float size =
            t->CharacterSize * font->AtlasSize() / font->LineHeight(font->AtlasSize());
        const float scale = size / font->AtlasSize();
        const float lineH = font->LineHeight(size);
        const Vector2 block = font->Measure(t->Value, size);
        const int a = static_cast<int>(t->Anchor), col = a % 3, row = a / 3;
        // The origin is the anchor point, so this is the height of the block's top above it. A
        // block 2 high has its top at 0, 1 or 2 for the upper, middle and lower rows.
        const float top = row == 0 ? 0 : (row == 1 ? block.y * 0.5f : block.y);
        const Matrix4& m = t->GetTransform()->LocalToWorldMatrix();
        const std::string_view s = t->Value;
        // The outline's copies first, then the face over them.
        const float d = t->OutlineDistance;
        // An infinite or NaN distance draws the face alone instead of producing broken vertices.
        const bool outlined = t->OutlineColor.a > 0 && d > 0 && std::isfinite(d);
        const float offsets[6][2] = {{-d, 0}, {d, 0}, {0, d}, {0, -d}, {0, -2 * d}, {0, 0}};
        // Entry 5 is the face with no offset; a label without an outline starts right there.
        for (int copy = outlined ? 0 : 5; copy < 6; ++copy) {
            // The outline keeps its own alpha here; it is not multiplied by the face's as in Text.
            const std::uint32_t c = ColorVertex::Pack(copy < 5 ? t->OutlineColor : t->Color);
            const float ox = offsets[copy][0], oy = offsets[copy][1];
            std::size_t lineStart = 0;
            int line = 0;
            // Runs one step past the end so that the last line, which has no newline, is closed as
            // well. Testing single bytes is sound because no multi-byte UTF-8 sequence contains a
            // newline byte.
            for (std::size_t i = 0; i <= s.size(); ++i) {
                if (i < s.size() && s[i] != '\n') continue;
                const std::string_view text = s.substr(lineStart, i - lineStart);
                const float w = font->LineWidth(text, size);
                // Each line is aligned by its own width around x = 0, so lines of different length
                // stay centred or flush right.
                float x = (col == 0 ? 0 : (col == 1 ? -w * 0.5f : -w)) + ox;
                const float baseline =
                    top - static_cast<float>(line) * lineH - font->Ascent(size) + oy;
                for (std::size_t k = 0; k < text.size();) {
                    const Glyph& g = font->GetGlyph(Font::NextCodepoint(text, k));
                    if (g.x1 > g.x0) {
                        const float x0 = x + g.x0 * scale, x1 = x + g.x1 * scale;
                        const float y0 = baseline - g.y1 * scale, y1 = baseline - g.y0 * scale;
                        const ColorVertex q[4] = {
                            {m.MultiplyPoint3x4({x0, y0, 0}), {g.u0, g.v1}, c},
                            {m.MultiplyPoint3x4({x0, y1, 0}), {g.u0, g.v0}, c},
                            {m.MultiplyPoint3x4({x1, y1, 0}), {g.u1, g.v0}, c},
                            {m.MultiplyPoint3x4({x1, y0, 0}), {g.u1, g.v1}, c}};
                        // Two triangles share the diagonal from corner 0 to corner 2, which makes
                        // six vertices per glyph.
                        out.insert(out.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
                    }
                    x += g.advance * scale;
                }
                lineStart = i + 1;
                ++line;
            }
        }
        // Text made only of spaces or newlines has no vertices and needs no draw call.
        if (!out.empty())
            ctx.backend->DrawWorld(out.data(), static_cast<int>(out.size()),
                                   font->AtlasTexture().get(), BlendMode::Alpha);
    }
}

}  // namespace eng

using eng::TextMesh;
HOPLANE_REGISTER_COMPONENT(TextMesh)

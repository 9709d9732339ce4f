#pragma once
// Font: a TrueType face rasterised once into a glyph atlas (stb_truetype) covering
// Latin, Latin-1, Cyrillic and common punctuation. Text is UTF-8; a character the atlas
// lacks draws as '?'. Sizes are in the caller's units (canvas units for UI text):
// glyph metrics scale linearly from the atlas size.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

struct Glyph {
    std::uint32_t codepoint = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen, atlas pixels, y down
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates
    float advance = 0;                     // atlas pixels
};

class Font {
public:
    /// The font of a name ("DejaVuSans", "DejaVuSans-Bold"), loaded once from
    /// assets/fonts/<name>.ttf or the system's face of that PostScript name (fontconfig);
    /// null (one error line) when missing.
    static std::shared_ptr<Font> Get(std::string_view name);
    /// The default UI font.
    static std::shared_ptr<Font> Default() { return Get("DejaVuSans"); }
    /// Starts reading and baking the font on a worker thread (start-up: it overlaps opening
    /// the window); the next Get of that name waits for it and reports as Get would. Main
    /// thread only; does nothing where there are no threads or the font is loaded already.
    static void Prepare(std::string_view name);
    static void ClearCache();
    /// A font from the bytes of a TrueType file; null (one error line) when they are not a
    /// usable face. The file is checked before the glyph reader sees it.
    static std::shared_ptr<Font> FromBytes(std::string_view name,
                                           const std::vector<unsigned char>& ttf);

    /// FromBytes without the error line: the reason goes to error (": why", or empty).
    static std::shared_ptr<Font> Bake(std::string_view name, const std::vector<unsigned char>& ttf,
                                      std::string& error);

    const std::string& Name() const { return _name; }
    /// The glyph of a codepoint, or of '?' when the atlas lacks it.
    const Glyph& GetGlyph(std::uint32_t codepoint) const;
    bool HasGlyph(std::uint32_t codepoint) const;
    /// Pixel size the atlas was rasterised at.
    float AtlasSize() const { return _atlasSize; }
    /// Distance from the baseline to the top of the tallest letters, and line height, for size.
    float Ascent(float size) const { return _ascent * size / _atlasSize; }
    float LineHeight(float size) const {
        return (_ascent - _descent + _lineGap) * size / _atlasSize;
    }
    /// Width of one line of text (no newlines) at size.
    float LineWidth(std::string_view utf8, float size) const;
    /// Width of the widest line and the height of all lines at size.
    Vector2 Measure(std::string_view utf8, float size) const;
    const std::shared_ptr<Texture>& AtlasTexture() const { return _atlas; }

    /// Decodes the next codepoint of UTF-8 text at i (advancing i); U+FFFD for bad bytes.
    static std::uint32_t NextCodepoint(std::string_view s, std::size_t& i);

private:
    bool Load(const std::vector<unsigned char>& ttf);
    /// Index of a codepoint's glyph, or of the fallback.
    std::size_t Find(std::uint32_t codepoint) const;

    std::string _name;
    float _atlasSize = 56;
    float _ascent = 0, _descent = 0, _lineGap = 0;  // atlas pixels
    std::vector<Glyph> _glyphs;                     // sorted by codepoint
    std::size_t _fallback = 0;
    std::array<std::uint32_t, 128> _ascii{};  // index in _glyphs of each ASCII codepoint
    std::shared_ptr<Texture> _atlas;
};

}  // namespace eng

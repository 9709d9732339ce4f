#include "engine/ui/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/data/Assets.h"

namespace eng {

namespace {
std::map<std::string, std::shared_ptr<Font>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Font>, std::less<>> c;
    return c;
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !out.empty();
}

struct Range {
    int first, count;
};
// Latin, Latin-1, Cyrillic, general punctuation, currency signs.
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x400, 96}, {0x2010, 0x30}, {0x20A0, 0x20}};
constexpr int kAtlasW = 1024, kAtlasH = 1024;
}  // namespace

std::uint32_t Font::NextCodepoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = 0;
    std::uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0)
        extra = 1, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0)
        extra = 2, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0)
        extra = 3, cp = c & 0x07;
    else
        return 0xFFFD;
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

std::shared_ptr<Font> Font::Get(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<Font> font;
    if (Assets::CheckName(name)) {
        std::vector<unsigned char> ttf;
        const std::string n(name);
        const std::string paths[] = {Assets::Root() + "/fonts/" + n + ".ttf",
                                     "/usr/share/fonts/truetype/dejavu/" + n + ".ttf"};
        bool found = false;
        for (const auto& p : paths)
            if (ReadFile(p, ttf)) {
                found = true;
                break;
            }
        if (!found) {
            Log::Error("Font not found: " + n +
                       " (looked in assets/fonts and the system DejaVu folder)");
        } else {
            font = std::make_shared<Font>();
            font->_name = n;
            if (!font->Load(ttf)) {
                Log::Error("Font could not be read: " + n);
                font.reset();
            }
        }
    }
    cache.emplace(std::string(name), font);
    return font;
}

void Font::ClearCache() {
    Cache().clear();
}

bool Font::Load(const std::vector<unsigned char>& ttf) {
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        return false;
    std::vector<unsigned char> alpha(static_cast<std::size_t>(kAtlasW) * kAtlasH);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, alpha.data(), kAtlasW, kAtlasH, 0, 2, nullptr)) return false;
    stbtt_PackSetOversampling(&pc, 1, 1);
    std::vector<std::vector<stbtt_packedchar>> chars;
    std::vector<stbtt_pack_range> ranges;
    for (const Range& r : kRanges) chars.emplace_back(static_cast<std::size_t>(r.count));
    for (std::size_t i = 0; i < std::size(kRanges); ++i) {
        stbtt_pack_range pr{};
        pr.font_size = _atlasSize;
        pr.first_unicode_codepoint_in_range = kRanges[i].first;
        pr.num_chars = kRanges[i].count;
        pr.chardata_for_range = chars[i].data();
        ranges.push_back(pr);
    }
    const int ok =
        stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pc);
    if (!ok) Log::Warning("Font " + _name + ": some glyphs did not fit the atlas");

    const float scale = stbtt_ScaleForPixelHeight(&info, _atlasSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    _ascent = asc * scale;
    _descent = desc * scale;
    _lineGap = gap * scale;

    for (std::size_t i = 0; i < std::size(kRanges); ++i)
        for (int k = 0; k < kRanges[i].count; ++k) {
            const int cp = kRanges[i].first + k;
            // Codepoints the face does not have would draw as its empty box: skip them.
            if (cp > 32 && cp != 160 && stbtt_FindGlyphIndex(&info, cp) == 0) continue;
            const stbtt_packedchar& pc2 = chars[i][static_cast<std::size_t>(k)];
            Glyph g;
            g.codepoint = static_cast<std::uint32_t>(cp);
            g.x0 = pc2.xoff;
            g.y0 = pc2.yoff;
            g.x1 = pc2.xoff2;
            g.y1 = pc2.yoff2;
            g.u0 = pc2.x0 / static_cast<float>(kAtlasW);
            g.v0 = pc2.y0 / static_cast<float>(kAtlasH);
            g.u1 = pc2.x1 / static_cast<float>(kAtlasW);
            g.v1 = pc2.y1 / static_cast<float>(kAtlasH);
            g.advance = pc2.xadvance;
            _glyphs.push_back(g);
        }
    std::sort(_glyphs.begin(), _glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
    for (std::size_t i = 0; i < _glyphs.size(); ++i)
        if (_glyphs[i].codepoint == '?') _fallback = i;

    _atlas = std::make_shared<Texture>();
    _atlas->Name = _name + " atlas";
    _atlas->Width = kAtlasW;
    _atlas->Height = kAtlasH;
    _atlas->Pixels.resize(alpha.size() * 4);
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        _atlas->Pixels[i * 4 + 0] = _atlas->Pixels[i * 4 + 1] = _atlas->Pixels[i * 4 + 2] = 255;
        _atlas->Pixels[i * 4 + 3] = alpha[i];
    }
    return !_glyphs.empty();
}

bool Font::HasGlyph(std::uint32_t codepoint) const {
    auto it = std::lower_bound(_glyphs.begin(), _glyphs.end(), codepoint,
                               [](const Glyph& g, std::uint32_t c) { return g.codepoint < c; });
    return it != _glyphs.end() && it->codepoint == codepoint;
}

const Glyph& Font::GetGlyph(std::uint32_t codepoint) const {
    auto it = std::lower_bound(_glyphs.begin(), _glyphs.end(), codepoint,
                               [](const Glyph& g, std::uint32_t c) { return g.codepoint < c; });
    if (it != _glyphs.end() && it->codepoint == codepoint) return *it;
    return _glyphs[_fallback];
}

float Font::LineWidth(std::string_view utf8, float size) const {
    float w = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::uint32_t cp = NextCodepoint(utf8, i);
        if (cp == '\n') break;
        w += GetGlyph(cp).advance;
    }
    return w * size / _atlasSize;
}

Vector2 Font::Measure(std::string_view utf8, float size) const {
    float widest = 0;
    int lines = 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= utf8.size(); ++i) {
        if (i == utf8.size() || utf8[i] == '\n') {
            widest = std::max(widest, LineWidth(utf8.substr(start, i - start), size));
            if (i < utf8.size()) ++lines;
            start = i + 1;
        }
    }
    return {widest, lines * LineHeight(size)};
}

}  // namespace eng

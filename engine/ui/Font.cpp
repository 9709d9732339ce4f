/*
 * Finds a TrueType face by name, checks its bytes, rasterises its glyphs into one atlas texture
 * and answers glyph and text-size queries from it. Get looks in the cache first, then takes the
 * job that Prepare started, or else does the same reading and baking itself. Either way the bytes
 * pass through FaceCheck before Load hands them to stb_truetype, which does no bounds checking of
 * its own. The cache and the map of pending jobs have no lock, so Prepare, Get and ClearCache must
 * all be called from one thread. Once Load has filled a font, the measuring methods only read it.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <map>

#if defined(HOPLANE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/data/Assets.h"

namespace eng {

namespace {
// Holds null for a name that failed as well, so a missing font is searched for and reported once,
// not at every Get. The transparent comparator lets a string_view be looked up without building a
// string.
std::map<std::string, std::shared_ptr<Font>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Font>, std::less<>> c;
    return c;
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f) return false;
    // In one read: a face is most of a megabyte, and byte by byte costs milliseconds at start.
    const std::streamoff size = f.tellg();
    // Zero is an empty file and a negative size a failed tellg; neither may reach the cast below.
    if (size <= 0) return false;
    out.resize(static_cast<std::size_t>(size));
    f.seekg(0);
    // A short read empties the buffer, so the caller sees a failure and not half a face.
    if (!f.read(reinterpret_cast<char*>(out.data()), size)) out.clear();
    return !out.empty();
}

// Covers first and the codepoints after it, count in all: {160, 96} is 160 to 255.
struct Range {
    int first, count;
};
// Latin, Latin-1, Cyrillic, general punctuation, currency signs.
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x400, 96}, {0x2010, 0x30}, {0x20A0, 0x20}};
constexpr int kAtlasW = 1024, kAtlasH = 1024;

// The TrueType reader trusts every offset and count in the file. Before a face reaches
// it, every read it will make for the glyphs of the atlas is checked to lie inside the
// file: a damaged or hostile font is refused with one error line, never read out of bounds.
class FaceCheck {
public:
    // Keeps a bare pointer into the vector, so the bytes must outlive the check and stay unchanged
    // during it.
    FaceCheck(const std::vector<unsigned char>& f) : _d(f.data()), _n(f.size()) {}

    // Tables must succeed first, as it fills the offsets and counts that GlyphOf and Glyph read. A
    // codepoint the face lacks maps to glyph 0, whose outline is then checked like the others.
    bool Usable(const int* codepoints, std::size_t count, std::string& why) {
        if (!Tables(why)) return false;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t glyph = GlyphOf(static_cast<std::uint32_t>(codepoints[i]));
            if (_bad) return Fail(why, "character map out of bounds");
            if (glyph >= _numGlyphs) return Fail(why, "character map names no glyph");
            if (!Glyph(glyph, 0, why)) return false;
        }
        return true;
    }

private:
    // Returns false so that a check can record its reason and leave in one statement.
    bool Fail(std::string& why, const char* what) {
        why = what;
        return false;
    }
    // Subtracts instead of adding at and len, which could wrap around for huge values. With 100
    // bytes, a read of 4 at 98 fails because 4 is more than the 2 left.
    bool In(std::uint64_t at, std::uint64_t len) const { return at <= _n && len <= _n - at; }
    // A read outside the file yields 0 and sets _bad instead of stopping, so the parsing code
    // stays plain; its callers must test _bad before they rely on the result.
    std::uint32_t U8(std::uint64_t at) {
        if (!In(at, 1)) return _bad = true, 0;
        return _d[at];
    }
    std::uint32_t U16(std::uint64_t at) {
        if (!In(at, 2)) return _bad = true, 0;
        return std::uint32_t(_d[at]) << 8 | _d[at + 1];
    }
    std::uint32_t U32(std::uint64_t at) {
        // Testing all four bytes at once means that neither half below can fail by itself.
        if (!In(at, 4)) return _bad = true, 0;
        return U16(at) << 16 | U16(at + 2);
    }

    // The first table of a tag, as the reader finds it; false when absent or outside the file.
    bool Table(const char* tag, std::uint64_t& at, std::uint64_t& len) {
        const std::uint32_t count = U16(4);
        for (std::uint32_t i = 0; i < count; ++i) {
            // The table directory follows a 12-byte header, with 16 bytes to a record: tag,
            // checksum, offset, length.
            const std::uint64_t rec = 12 + 16ull * i;
            if (!In(rec, 16)) return false;
            if (std::memcmp(_d + rec, tag, 4) != 0) continue;
            at = U32(rec + 8);
            len = U32(rec + 12);
            // The first record with the tag decides, even when it is unusable; a later duplicate
            // is not tried, since the reader would not use it either.
            return at != 0 && In(at, len);
        }
        return false;
    }

    bool Tables(std::string& why) {
        if (!In(0, 12)) return Fail(why, "too short");
        const std::uint32_t version = U32(0);
        if (version != 0x00010000u && version != 0x74727565u)  // TrueType outlines only
            return Fail(why, "not a TrueType face");
        std::uint64_t cmap, cmapLen, head, headLen, hhea, hheaLen, maxp, maxpLen;
        if (!Table("cmap", cmap, cmapLen) || !Table("head", head, headLen) ||
            !Table("hhea", hhea, hheaLen) || !Table("hmtx", _hmtx, _hmtxLen) ||
            !Table("loca", _loca, _locaLen) || !Table("glyf", _glyf, _glyfLen) ||
            !Table("maxp", maxp, maxpLen))
            return Fail(why, "a needed table is missing or outside the file");
        // Each minimum reaches past the last field read below: head up to byte 52, hhea up to 36
        // and maxp up to 6.
        if (headLen < 54 || hheaLen < 36 || maxpLen < 6) return Fail(why, "a table is too short");
        // Glyphs are scaled to the atlas by the face's height: it must have one.
        const int height =
            static_cast<std::int16_t>(U16(hhea + 4)) - static_cast<std::int16_t>(U16(hhea + 6));
        if (height <= 0) return Fail(why, "a face of no height");
        // With an ascent of 1600 and a descent of -400 the height is 2000 units and the scale
        // 0.028, so a box may span about 9142 units before it passes kMaxGlyphPixels.
        _scale = kAtlasPixels / static_cast<double>(height);
        _longLoca = U16(head + 50);
        if (_longLoca > 1) return Fail(why, "unknown glyph index format");
        _numGlyphs = U16(maxp + 4);
        _numMetrics = U16(hhea + 34);
        if (_numMetrics == 0 || _numMetrics > _numGlyphs) return Fail(why, "bad glyph metrics");
        // The first _numMetrics glyphs take 4 bytes each, an advance and a bearing, and the rest 2
        // bytes for a bearing alone. Ten glyphs with four full metrics need 16 + 12 = 28 bytes.
        if (4ull * _numMetrics + 2ull * (_numGlyphs - _numMetrics) > _hmtxLen)
            return Fail(why, "glyph metrics outside their table");
        // The index has one entry more than there are glyphs, because a glyph ends where the next
        // one starts. Glyph relies on this when it reads entry glyph + 1 without a check of its
        // own.
        if ((_numGlyphs + 1ull) * (_longLoca ? 4 : 2) > _locaLen)
            return Fail(why, "glyph index outside its table");
        // The character map the reader picks: the last Unicode one listed.
        const std::uint32_t maps = U16(cmap + 2);
        // There is no break on a match, so a later Unicode map replaces an earlier one.
        for (std::uint32_t i = 0; i < maps; ++i) {
            const std::uint64_t rec = cmap + 4 + 8ull * i;
            const std::uint32_t platform = U16(rec), encoding = U16(rec + 2);
            if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0)
                _map = cmap + U32(rec + 4);
        }
        if (_bad || _map == 0) return Fail(why, "no Unicode character map");
        _format = U16(_map);
        if (_bad ||
            (_format != 0 && _format != 4 && _format != 6 && _format != 12 && _format != 13))
            return Fail(why, "unsupported character map");
        return true;
    }

    // The reader's glyph lookup, every read checked.
    std::uint32_t GlyphOf(std::uint32_t cp) {
        const std::uint64_t m = _map;
        if (_format == 0) {
            const std::uint32_t bytes = U16(m + 2);
            // The length counts the 6-byte header too: a table of 262 bytes covers codepoints 0 to
            // 255.
            return cp + 6 < bytes ? U8(m + 6 + cp) : 0;
        }
        if (_format == 6) {
            const std::uint32_t first = U16(m + 6), count = U16(m + 8);
            // A trimmed table: one run of count glyph numbers starting at codepoint first, two
            // bytes each.
            return cp >= first && cp < first + count ? U16(m + 10 + (cp - first) * 2ull) : 0;
        }
        if (_format == 4) {
            // Format 4 stores its counts doubled, as byte sizes; the shifts turn them back into
            // numbers of segments.
            const std::uint32_t segcount = U16(m + 6) >> 1;
            std::uint32_t searchRange = U16(m + 8) >> 1;
            std::uint32_t entrySelector = U16(m + 10);
            const std::uint32_t rangeShift = U16(m + 12) >> 1;
            // entrySelector is the number of halving steps below, so the limit of 16 also bounds
            // the loop. This format has no codepoints above 0xffff.
            if (cp > 0xffff || entrySelector > 16) return _bad = entrySelector > 16, 0;
            const std::uint64_t endCount = m + 14;
            std::uint64_t search = endCount;
            if (cp >= U16(search + rangeShift * 2ull)) search += rangeShift * 2ull;
            // Stepping back one entry lets the loop probe at search + searchRange and end just
            // before the wanted segment. With segment ends 90, 200 and 0xffff and codepoint 160,
            // the one step passes 90, and the += 2 after the loop lands on item 1, which ends at
            // 200.
            search -= 2;
            while (entrySelector) {
                searchRange >>= 1;
                if (cp > U16(search + searchRange * 2ull)) search += searchRange * 2ull;
                --entrySelector;
            }
            search += 2;
            const std::uint32_t item = static_cast<std::uint16_t>((search - endCount) >> 1);
            // The four parallel arrays of end, start, delta and offset hold segcount entries each,
            // with 2 bytes of padding after the ends; hence the + 2 in the positions from here on.
            const std::uint32_t start = U16(m + 14 + segcount * 2ull + 2 + 2ull * item);
            const std::uint32_t last = U16(endCount + 2ull * item);
            // The search finds only the first segment ending at or after cp; a cp before its start
            // lies in a gap between segments.
            if (cp < start || cp > last) return 0;
            const std::uint32_t offset = U16(m + 14 + segcount * 6ull + 2 + 2ull * item);
            if (offset == 0) {
                (void)U16(m + 14 + segcount * 4ull + 2 + 2ull * item);
                // The sum is meant to wrap at 16 bits: codepoint 65 with a delta of -36 gives
                // glyph 29.
                return static_cast<std::uint16_t>(
                    cp +
                    static_cast<std::int16_t>(U16(m + 14 + segcount * 4ull + 2 + 2ull * item)));
            }
            // The offset counts from the place of its own entry in the offset array, so that
            // entry's address is part of the sum.
            return U16(offset + (cp - start) * 2ull + m + 14 + segcount * 6ull + 2 + 2ull * item);
        }
        // 12 and 13: groups searched in halves
        const std::uint32_t groups = U32(m + 12);
        // Checks the whole group array at once; the 64-bit product keeps a huge group count from
        // wrapping to a small size.
        if (!In(m + 16, groups * 12ull)) return _bad = true, 0;
        std::int64_t low = 0, high = groups;
        while (low < high) {
            // Each 12-byte group holds a first codepoint, a last one and a glyph. Format 12 counts
            // glyphs up through the group, so a group from 100 with glyph 7 maps 103 to 10, while
            // format 13 gives the whole group the same glyph.
            const std::int64_t mid = low + ((high - low) >> 1);
            const std::uint32_t first = U32(m + 16 + mid * 12), last = U32(m + 16 + mid * 12 + 4);
            if (cp < first)
                high = mid;
            else if (cp > last)
                low = mid + 1;
            else
                return _format == 12 ? U32(m + 16 + mid * 12 + 8) + cp - first
                                     : U32(m + 16 + mid * 12 + 8);
        }
        return 0;
    }

    // A glyph's outline and the glyphs it is made of, read as the rasteriser reads them.
    bool Glyph(std::uint32_t glyph, int depth, std::string& why) {
        // The limit also ends a composite that contains itself, directly or through its parts.
        if (depth > 8) return Fail(why, "composite glyphs nested too deep");
        // The short index stores half the byte offset, hence the doubling; an entry of 50 means
        // byte 100.
        const std::uint64_t at =
            _longLoca ? U32(_loca + glyph * 4ull) : U16(_loca + glyph * 2ull) * 2ull;
        const std::uint64_t to =
            _longLoca ? U32(_loca + glyph * 4ull + 4) : U16(_loca + glyph * 2ull + 2) * 2ull;
        if (at == to) return true;  // an empty glyph
        // Ten bytes hold the contour count and the box, which are read next.
        if (at > to || to > _glyfLen || to - at < 10) return Fail(why, "glyph outside its table");
        const std::uint64_t g = _glyf + at, end = _glyf + to;
        // A positive count is a simple outline, a negative one a composite of other glyphs, and
        // zero has nothing further to check.
        const auto contours = static_cast<std::int16_t>(U16(g));
        // Its box, scaled to the atlas, must be a box and fit the atlas with room to spare.
        const auto x0 = static_cast<std::int16_t>(U16(g + 2)),
                   y0 = static_cast<std::int16_t>(U16(g + 4));
        const auto x1 = static_cast<std::int16_t>(U16(g + 6)),
                   y1 = static_cast<std::int16_t>(U16(g + 8));
        if (x0 > x1 || y0 > y1) return Fail(why, "a glyph box turned inside out");
        if ((x1 - x0) * _scale > kMaxGlyphPixels || (y1 - y0) * _scale > kMaxGlyphPixels)
            return Fail(why, "a glyph too large for the atlas");
        if (contours > 0) {
            const std::uint64_t ends = g + 10;
            // The contour ends are followed by a 2-byte instruction length, which the + 2 makes
            // room for.
            if (ends + 2ull * contours + 2 > end) return Fail(why, "glyph outline too short");
            std::uint32_t previous = 0;
            for (int j = 0; j < contours; ++j) {
                const std::uint32_t e = U16(ends + 2ull * j);
                // Ends must rise strictly, because the last one serves as the highest point index
                // when the points are counted.
                if (j > 0 && e <= previous) return Fail(why, "glyph contours out of order");
                previous = e;
            }
            const std::uint64_t n = previous + 1ull;
            // Skips the hinting instructions, whose length sits right after the contour ends. The
            // jump may pass the end of the glyph, which the flag loop catches before it reads.
            std::uint64_t p = ends + 2ull * contours + 2 + U16(ends + 2ull * contours);
            std::vector<std::uint8_t> flags(n);
            std::uint32_t flag = 0, repeat = 0;
            for (std::uint64_t i = 0; i < n; ++i) {
                if (repeat == 0) {
                    if (p >= end) return Fail(why, "glyph outline too short");
                    flag = _d[p++];
                    // Bit 8 says that a repeat count follows: a flag with a count of 3 covers four
                    // points and takes two bytes.
                    if (flag & 8) {
                        if (p >= end) return Fail(why, "glyph outline too short");
                        repeat = _d[p++];
                    }
                } else {
                    --repeat;
                }
                flags[i] = static_cast<std::uint8_t>(flag);
            }
            // Adds up the coordinate bytes without reading them. Bit 2 means a one-byte x; without
            // it, bit 16 means x is unchanged and takes no byte, and otherwise x takes two. The y
            // values follow in the same way with bits 4 and 32.
            for (std::uint8_t f : flags) p += (f & 2) ? 1 : (f & 16) ? 0 : 2;
            for (std::uint8_t f : flags) p += (f & 4) ? 1 : (f & 32) ? 0 : 2;
            if (p > end) return Fail(why, "glyph outline too short");
            // Parts of composites add to the same total, once for each use, so a small file cannot
            // expand into a huge number of points.
            _points += n;
        } else if (contours < 0) {
            std::uint64_t c = g + 10;
            for (std::uint32_t more = 1; more;) {
                if (c + 4 > end) return Fail(why, "composite glyph too short");
                const std::uint32_t f = U16(c), part = U16(c + 2);
                c += 4;
                // Bit 2 says the part is placed by an offset; placing it by matching point numbers
                // is refused.
                if (!(f & 2)) return Fail(why, "unsupported composite glyph");
                // Bit 1 makes the two offsets words instead of bytes. After them comes no scale,
                // one scale, separate x and y scales or a 2x2 matrix, taking 0, 2, 4 or 8 bytes.
                c += (f & 1) ? 4 : 2;
                c += (f & 8) ? 2 : (f & 64) ? 4 : (f & 128) ? 8 : 0;
                if (c > end) return Fail(why, "composite glyph too short");
                // The index is tested before the recursion, as Glyph uses it to read the index
                // table unchecked.
                if (part >= _numGlyphs || !Glyph(part, depth + 1, why)) {
                    // An empty reason means the part's number was out of range; a failure deeper
                    // down has already written its own.
                    if (why.empty()) why = "composite glyph names no glyph";
                    return false;
                }
                more = f & 32;
            }
        }
        if (_points > 1000000) return Fail(why, "glyph outlines too large");
        return !_bad || Fail(why, "glyph outside the file");
    }

    const unsigned char* _d;
    std::size_t _n;
    bool _bad = false;
    // Offsets are counted from the start of the file, not from the directory.
    std::uint64_t _hmtx = 0, _hmtxLen = 0, _loca = 0, _locaLen = 0, _glyf = 0, _glyfLen = 0;
    std::uint64_t _map = 0, _points = 0;
    std::uint32_t _longLoca = 0, _numGlyphs = 0, _numMetrics = 0, _format = 0;
    double _scale = 0;                              // font units to atlas pixels
    // Must equal Font::_atlasSize, or the size limit would be worked out for another scale than
    // the one Load draws at.
    static constexpr double kAtlasPixels = 56;      // the atlas size glyphs are drawn at
    static constexpr double kMaxGlyphPixels = 256;  // a quarter of the atlas side
};
}  // namespace

// Needs i < s.size() on entry and moves i on by at least one byte, so loops over a text come to an
// end. For the bytes E2 82 AC the lead byte gives 2, the next makes it 0x82 and the last 0x20AC,
// the euro sign.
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
        // The offending byte is not consumed: it is decoded next as the start of its own
        // character, so a cut-off sequence does not swallow the letter after it.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    // The smallest value each length may encode, indexed by extra. It rejects overlong forms: C0
    // AF would give 0x2F, which is below 0x80.
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

namespace {

// A font read and baked without touching the log or any cache, so it may run on a worker.
struct Baked {
    // True as soon as a file was read, even if the face in it is then refused; Get uses it to
    // choose between its two error messages.
    bool found = false;
    std::shared_ptr<Font> font;
    std::string error;  // why the face could not be used
};

// Started by Prepare, taken by Get; only the main thread touches the map.
std::map<std::string, std::future<Baked>, std::less<>>& Pending() {
    static std::map<std::string, std::future<Baked>, std::less<>> p;
    return p;
}

#if defined(HOPLANE_FONTCONFIG)
// The file of the installed face whose PostScript name is the font's name
// ("DejaVuSans-Bold"), as fontconfig knows it; empty when there is none. Only an exact
// name counts: a look-alike face would measure the screens' texts differently. A
// configuration of its own (some 2 ms, on the worker) keeps fontconfig's shared state out
// of it: it is freed whole, and threads never share it.
std::string SystemFontFile(const std::string& name) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcObjectSet* wanted = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(config, pattern, wanted);
    std::string file;
    for (int i = 0; fonts && i < fonts->nfont && file.empty(); ++i) {
        // The string belongs to the pattern in the font set, so it is copied into file before the
        // set is destroyed.
        FcChar8* f = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &f) == FcResultMatch && f)
            file = reinterpret_cast<const char*>(f);
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return file;
}
#endif

// The game's own fonts folder first, then the system's fonts.
Baked ReadAndBake(const std::string& name, const std::vector<std::string>& paths) {
    Baked out;
    std::vector<unsigned char> ttf;
    for (const auto& p : paths)
        if (ReadFile(p, ttf)) {
            out.found = true;
            break;
        }
#if defined(HOPLANE_FONTCONFIG)
    // Runs only when no path could be read. A file that was read but turns out unusable is
    // reported and not replaced by a system face.
    if (!out.found)
        if (const std::string file = SystemFontFile(name); !file.empty())
            out.found = ReadFile(file, ttf);
#endif
    if (out.found) out.font = Font::Bake(name, ttf, out.error);
    return out;
}

std::vector<std::string> PathsOf(const std::string& name) {
#if defined(__EMSCRIPTEN__)
    // The web build packs the faces at their Debian place.
    return {Assets::Root() + "/fonts/" + name + ".ttf",
            "/usr/share/fonts/truetype/dejavu/" + name + ".ttf"};
#else
    return {Assets::Root() + "/fonts/" + name + ".ttf"};
#endif
}

}  // namespace

void Font::Prepare(std::string_view name) {
#if !defined(__EMSCRIPTEN__)
    if (Cache().count(name) || Pending().count(name) || !Assets::CheckName(name)) return;
    const std::string n(name);
    // PathsOf runs here on the calling thread, and std::async copies its arguments, so the worker
    // shares neither the name nor the paths with the caller.
    Pending().emplace(n, std::async(std::launch::async, ReadAndBake, n, PathsOf(n)));
#else
    (void)name;
#endif
}

std::shared_ptr<Font> Font::Get(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<Font> font;
    if (Assets::CheckName(name)) {
        const std::string n(name);
        Baked baked;
        if (auto job = Pending().find(name); job != Pending().end()) {
            // Blocks until the worker is done. A future gives its value only once, so the entry is
            // erased and the cache takes over from here.
            baked = job->second.get();
            Pending().erase(job);
        } else {
            baked = ReadAndBake(n, PathsOf(n));
        }
        if (!baked.found)
            Log::Error("Font not found: " + n + " (looked in assets/fonts and the system's fonts)");
        else if (!baked.font)
            Log::Error("Font could not be read: " + n + baked.error);
        font = std::move(baked.font);
    }
    // Stored whatever the outcome, including null for a name that CheckName refused.
    cache.emplace(std::string(name), font);
    return font;
}

std::shared_ptr<Font> Font::Bake(std::string_view name, const std::vector<unsigned char>& ttf,
                                 std::string& error) {
    // These must be the codepoints Load packs, as a glyph left out here would reach the reader
    // unchecked. Both use kRanges, so a new range is covered in both places.
    std::vector<int> codepoints{'?'};
    for (const Range& r : kRanges)
        for (int k = 0; k < r.count; ++k) codepoints.push_back(r.first + k);
    std::string why;
    if (!FaceCheck(ttf).Usable(codepoints.data(), codepoints.size(), why)) {
        error = ": " + why;
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->_name = std::string(name);
    if (!font->Load(ttf)) {
        // Load gives no reason, so the caller's message ends after the font's name.
        error.clear();
        return nullptr;
    }
    return font;
}

// The font is not put in the cache: each call bakes a new one, and Get does not find it by this
// name.
std::shared_ptr<Font> Font::FromBytes(std::string_view name,
                                      const std::vector<unsigned char>& ttf) {
    std::string error;
    auto font = Bake(name, ttf, error);
    if (!font) Log::Error("Font could not be read: " + std::string(name) + error);
    return font;
}

void Font::ClearCache() {
    // Lets running workers finish before their futures are dropped; their fonts are thrown away
    // unused. Fonts still held elsewhere live on through their shared_ptr.
    for (auto& [name, job] : Pending()) job.wait();
    Pending().clear();
    Cache().clear();
}

bool Font::Load(const std::vector<unsigned char>& ttf) {
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        return false;
    std::vector<unsigned char> alpha(static_cast<std::size_t>(kAtlasW) * kAtlasH);
    stbtt_pack_context pc;
    // Two pixels of padding between glyphs keep filtered sampling from picking up a neighbour's
    // edge.
    if (!stbtt_PackBegin(&pc, alpha.data(), kAtlasW, kAtlasH, 0, 2, nullptr)) return false;
    stbtt_PackSetOversampling(&pc, 1, 1);
    std::vector<std::vector<stbtt_packedchar>> chars;
    std::vector<stbtt_pack_range> ranges;
    // The arrays get their full size here, before their addresses go into the ranges, because the
    // packer writes its results through those pointers.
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
    // A full atlas is not fatal: the font is still built after the warning.
    if (!ok) Log::Warning("Font " + _name + ": some glyphs did not fit the atlas");

    // Maps ascent minus descent to _atlasSize. With 1600 and -400 units the scale is 0.028, so the
    // ascent becomes 44.8 pixels and the descent -11.2.
    const float scale = stbtt_ScaleForPixelHeight(&info, _atlasSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    _ascent = asc * scale;
    _descent = desc * scale;
    _lineGap = gap * scale;

    for (std::size_t i = 0; i < std::size(kRanges); ++i)
        for (int k = 0; k < kRanges[i].count; ++k) {
            // The two spaces, 32 and 160, are kept even when the face does not map them.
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
    // Find and HasGlyph search by halves and need this order, whatever order kRanges has.
    std::sort(_glyphs.begin(), _glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
    // Must come after the sort, which moves the glyphs, and before the ASCII table, which stores
    // _fallback for codepoints without a glyph, such as control characters.
    for (std::size_t i = 0; i < _glyphs.size(); ++i)
        if (_glyphs[i].codepoint == '?') _fallback = i;
    for (std::uint32_t c = 0; c < _ascii.size(); ++c)
        _ascii[c] = static_cast<std::uint32_t>(Find(c));

    _atlas = std::make_shared<Texture>();
    _atlas->Name = _name + " atlas";
    _atlas->Width = kAtlasW;
    _atlas->Height = kAtlasH;
    _atlas->Pixels.resize(alpha.size() * 4);
    // White with the coverage in alpha leaves the text colour to whoever draws the glyphs.
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        _atlas->Pixels[i * 4 + 0] = _atlas->Pixels[i * 4 + 1] = _atlas->Pixels[i * 4 + 2] = 255;
        _atlas->Pixels[i * 4 + 3] = alpha[i];
    }
    return !_glyphs.empty();
}

// Gives the exact answer; Find and GetGlyph hide a missing glyph behind the fallback.
bool Font::HasGlyph(std::uint32_t codepoint) const {
    auto it = std::lower_bound(_glyphs.begin(), _glyphs.end(), codepoint,
                               [](const Glyph& g, std::uint32_t c) { return g.codepoint < c; });
    return it != _glyphs.end() && it->codepoint == codepoint;
}

std::size_t Font::Find(std::uint32_t codepoint) const {
    auto it = std::lower_bound(_glyphs.begin(), _glyphs.end(), codepoint,
                               [](const Glyph& g, std::uint32_t c) { return g.codepoint < c; });
    if (it != _glyphs.end() && it->codepoint == codepoint)
        return static_cast<std::size_t>(it - _glyphs.begin());
    return _fallback;
}

// Needs a font that Load has filled, as even the fallback is an index into _glyphs.
const Glyph& Font::GetGlyph(std::uint32_t codepoint) const {
    // Labels are mostly ASCII and every drawn frame lays them out: index those directly.
    if (codepoint < _ascii.size()) return _glyphs[_ascii[codepoint]];
    return _glyphs[Find(codepoint)];
}

// Sums the advances alone, without kerning, and scales once at the end: two glyphs of 28 atlas
// pixels at size 14 give 56 * 14 / 56 = 14.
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
    // Runs one step past the last character so that the final line is measured too. An empty text
    // counts as one line, and "a\n" as two.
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

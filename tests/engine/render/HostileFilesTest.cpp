// Material, image and font files as a hostile tester writes them: one error line and a
// usable default, never a crash, a giant allocation or a read outside the file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

#include <stb_image_write.h>

using namespace eng;

namespace {

bool Finite(Color c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

TEST(HostileFilesTest, MaterialNumbersBeyondAFloatAreRefusedAndTheDefaultsKept) {
    // The errors are expected, so they stay off the console; LogCapture still collects them.
    Log::SetConsole(false);
    // 1e39 is a valid JSON number and fits a double, but a float ends near 3.4e38, so it would
    // turn infinite only when narrowed.
    struct Case {
        const char* text;
        const char* line;
    } cases[] = {
        {R"({"_Color":[1e39,0,0]})", "m.json: property '_Color': an array of 3 is not a colour"},
        {R"({"_Glossiness":-1e39})",
         "m.json: property '_Glossiness': bad value -1e+39 (not a finite float)"},
        {R"({"shader":[1,2]})", "m.json: shader: unknown shader an array of 2, Toon kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new material for each case, so the defaults checked below cannot be left over from
        // another one.
        Material m("M");
        LogCapture log;
        Materials::ApplyJson(m, c.text, "m.json");
        EXPECT_EQ(log.Count(LogLevel::Error, c.line), 1)
            << (log.Errors().empty() ? "no line" : log.Errors().front());
        // Together with the count above: the expected line came once, and no other error came with
        // it.
        EXPECT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(m.GetColor(), Color::White());
        EXPECT_EQ(m.GetFloat("_Glossiness"), 0.0f);
    }
    // A flood of properties would make every lookup of every frame crawl.
    std::string many = "{";
    // Builds "_P0":1,"_P1":1 and so on, with a comma before each but the first. The colour is
    // added last, far past the limit of 64.
    for (int i = 0; i < 5000; ++i) many += (i ? ",\"_P" : "\"_P") + std::to_string(i) + "\":1";
    Material m("M");
    LogCapture log;
    Materials::ApplyJson(m, many + ",\"_Color\":[0,0,0]}", "m.json");
    EXPECT_EQ(log.Count(LogLevel::Error, "more than 64 properties"), 1);
    // The first property is missing too, so a file over the limit does not get its first 64
    // applied.
    EXPECT_FALSE(m.HasProperty("_P0"));
    EXPECT_TRUE(Finite(m.GetColor()));
    Log::SetConsole(true);
}

// The first 33 bytes of a PNG: the signature and an IHDR chunk with a zero CRC and no image data
// after it. Sizes are written high byte first, so 9000 (0x2328) becomes 00 00 23 28.
std::vector<std::uint8_t> PngHeader(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (std::uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
    for (std::uint8_t v : {8, 6, 0, 0, 0, 0, 0, 0, 0}) b.push_back(v);  // depth, kind, ..., CRC
    return b;
}

// Each case gets one step further: the signature, then the size the header claims, then the
// decoding. 100000 x 100000 pixels of four bytes would take 40 GB, so the size must be judged
// before memory is asked for.
TEST(HostileFilesTest, OnlyPngsOfASaneSizeAreDecoded) {
    Log::SetConsole(false);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* line;
    } cases[] = {
        // A PGM header the decoder read out of bounds (found by the fuzzer).
        {"another format",
         {'P', '5', '5', '\t', '5', '5', '5', '5', '\t', '5', '5', '5', '5', '7', '\t'},
         "x.png: not a PNG file"},
        {"an empty file", {}, "x.png: not a PNG file"},
        {"too wide for any texture", PngHeader(9000, 16),
         "9000 x 16 pixels, more than 8192 a side"},
        {"a giant", PngHeader(100000, 100000), "Cannot read image x.png: too large"},
        {"a header and nothing", PngHeader(4, 4), "Cannot read image x.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_EQ(Texture::DecodePng(c.bytes.data(), c.bytes.size(), "x.png"), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error, c.line), 1)
            << (log.Errors().empty() ? "no line" : log.Errors().front());
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    Log::SetConsole(true);
}

TEST(HostileFilesTest, ATextureNameIsCheckedBeforeTheDiskAndARefusalIsRememberedOnce) {
    Log::SetConsole(false);
    // The root and the texture cache are shared by the whole process, so the old root is kept and
    // put back at the end.
    const std::string old = Assets::Root();
    const auto dir = std::filesystem::temp_directory_path() /
                     ("hoplane-hostile-tex-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "textures");
    // This file does exist, so a null from "../outside" cannot be put down to a missing file.
    std::ofstream(dir / "outside.png") << "outside the textures folder";
    Assets::SetRoot(dir.string());
    // Failed loads are remembered, so the test starts from an empty cache for its counts to be its
    // own.
    Texture::ClearCache();
    LogCapture log;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Texture::Load("../outside"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Refused asset name \"../outside\""), 1);
    EXPECT_EQ(log.Errors().size(), 1u);
    // The second count starts from an empty log; otherwise the refusal above would be in it.
    log.Clear();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Texture::Load("Missing"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "textures/Missing.png: not found"), 1);
    Texture::ClearCache();
    Assets::SetRoot(old);
    std::filesystem::remove_all(dir);
    Log::SetConsole(true);
}

// A missing file gives an empty vector, which the font test takes as its cue to skip.
std::vector<unsigned char> DejaVu() {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// TrueType numbers are stored high byte first: 01 02 reads as 258. The caller must keep at + 1
// inside the file.
std::uint32_t U16(const std::vector<unsigned char>& f, std::size_t at) {
    return std::uint32_t(f[at]) << 8 | f[at + 1];
}
std::uint32_t U32(const std::vector<unsigned char>& f, std::size_t at) {
    return U16(f, at) << 16 | U16(f, at + 2);
}
// The font's header has the table count at byte 4 and, from byte 12, one 16-byte record per table:
// the tag first, the table's offset 8 bytes in. 0 means not found, as the header itself lies
// there.
std::size_t TableOf(const std::vector<unsigned char>& f, const char* tag) {
    for (std::uint32_t i = 0; i < U16(f, 4); ++i)
        if (std::memcmp(&f[12 + 16 * i], tag, 4) == 0) return U32(f, 12 + 16 * i + 8);
    return 0;
}

TEST(HostileFilesTest, ADamagedFontIsRefusedBeforeTheGlyphReaderSeesIt) {
    const std::vector<unsigned char> good = DejaVu();
    // Skipping returns from the test, so it comes before the console is turned off.
    if (good.empty()) GTEST_SKIP() << "DejaVuSans.ttf is not installed";
    Log::SetConsole(false);
    {
        LogCapture log;
        // The undamaged font must load without an error, or the refusals below would prove nothing
        // about the damage.
        EXPECT_NE(Font::FromBytes("Good", good), nullptr);
        EXPECT_TRUE(log.Errors().empty());
    }
    // Every glyph box blown up: the atlas packer crashed on one (found by the fuzzer).
    std::vector<unsigned char> boxes = good;
    const std::size_t head = TableOf(boxes, "head"), loca = TableOf(boxes, "loca"),
                      glyf = TableOf(boxes, "glyf"), maxp = TableOf(boxes, "maxp");
    // The head table says how loca stores glyph offsets: 1 means four bytes each, 0 means two
    // bytes holding half the offset, so a short entry of 300 stands for byte 600.
    const bool longLoca = U16(boxes, head + 50) == 1;
    // maxp holds the glyph count. loca has one entry more than that, so reading entry g + 1 for
    // the glyph's end is in range for the last glyph too.
    for (std::uint32_t g = 0; g < U16(boxes, maxp + 4); ++g) {
        const std::size_t at =
            glyf + (longLoca ? U32(boxes, loca + 4 * g) : 2 * U16(boxes, loca + 2 * g));
        const std::size_t to =
            glyf + (longLoca ? U32(boxes, loca + 4 * g + 4) : 2 * U16(boxes, loca + 2 * g + 2));
        // A glyph with no outline, such as a space, has equal offsets and no 10-byte header;
        // writing a box there would damage the next glyph.
        if (to - at < 10) continue;
        boxes[at + 2] = 0x80, boxes[at + 3] = 0;     // xMin -32768
        boxes[at + 6] = 0x7f, boxes[at + 7] = 0xff;  // xMax 32767
    }
    // The table directory at the front survives, but tables it names now lie past the end.
    std::vector<unsigned char> cut(good.begin(), good.begin() + 4000);
    std::vector<unsigned char> flat = good;
    const std::size_t hhea = TableOf(flat, "hhea");
    flat[hhea + 4] = flat[hhea + 5] = flat[hhea + 6] = flat[hhea + 7] = 0;  // no ascent, no descent
    struct Case {
        const char* what;
        // A reference, to spare copying whole fonts. The temporary in the last case lives as long
        // as the array, because brace initialisation of an aggregate extends it.
        const std::vector<unsigned char>& bytes;
        const char* line;
    } cases[] = {
        {"glyph boxes beyond the atlas", boxes, "a glyph too large for the atlas"},
        {"a file cut short", cut, "Font could not be read: Bad:"},
        {"a face of no height", flat, "a face of no height"},
        {"not a font", std::vector<unsigned char>(100, 'x'), "not a TrueType face"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_EQ(Font::FromBytes("Bad", c.bytes), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error, c.line), 1)
            << (log.Errors().empty() ? "no line" : log.Errors().front());
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    Log::SetConsole(true);
}

}  // namespace

namespace {

TEST(HostileFilesTest, TexturesPastTheirMemoryBudgetAreRefusedOneLineEach) {
    // Twelve of the largest images took 3.4 GB; the cache holds what its budget allows.
    Log::SetConsole(false);
    const std::string old = Assets::Root();
    const auto dir = std::filesystem::temp_directory_path() /
                     ("hoplane-texture-budget-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "textures");
    // 64 x 64 pixels of four bytes are 16384 bytes, 16 KiB. The budget counts these decoded bytes,
    // not the smaller PNG files.
    const std::vector<std::uint8_t> pixels(64 * 64 * 4, 0x80);
    for (const char* name : {"A", "B", "C", "D"})
        ASSERT_NE(stbi_write_png((dir / "textures" / (std::string(name) + ".png")).c_str(), 64, 64,
                                 4, pixels.data(), 64 * 4),
                  0);
    Assets::SetRoot(dir.string());
    Texture::ClearCache();
    // Exactly three textures, 48 KiB: C fills the budget to the last byte and is still let in, D
    // is the first one past it.
    Texture::SetBudget(3 * pixels.size());
    LogCapture log;
    for (const char* name : {"A", "B", "C"}) EXPECT_NE(Texture::Load(name), nullptr) << name;
    EXPECT_EQ(Texture::CachedBytes(), 3 * pixels.size());
    EXPECT_TRUE(log.Errors().empty());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Texture::Load("D"), nullptr);
    // An ASSERT, since the next check reads the first line.
    ASSERT_EQ(log.Errors().size(), 1u) << "one line, and the refusal is remembered";
    EXPECT_NE(log.Errors()[0].find("textures/D.png: 64 x 64 pixels take 16 KiB, past the "
                                   "textures' memory budget of 48 KiB (48 KiB in use)"),
              std::string::npos)
        << log.Errors()[0];
    EXPECT_EQ(Texture::CachedBytes(), 3 * pixels.size());
    // A cleared cache makes room again.
    Texture::ClearCache();
    // D loads although it was refused before: clearing forgets the refusals along with the
    // textures.
    EXPECT_NE(Texture::Load("D"), nullptr);
    EXPECT_EQ(Texture::CachedBytes(), pixels.size());
    // The budget is shared as well, so later tests get the default back.
    Texture::SetBudget(Texture::kDefaultBudgetBytes);
    Texture::ClearCache();
    Assets::SetRoot(old);
    std::filesystem::remove_all(dir);
    Log::SetConsole(true);
}

}  // namespace

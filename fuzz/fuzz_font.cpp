// libFuzzer target: any bytes as a TrueType font file: a font with its glyph atlas or one
// error line, never a crash.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/ui/Font.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::vector<unsigned char> bytes(data, data + size);
    if (auto font = eng::Font::FromBytes("Fuzzed", bytes)) (void)font->Measure("Hoplane ?", 20);
    return 0;
}

// libFuzzer target: any bytes as a PNG texture: an image or one error line, never a crash
// nor a giant allocation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/render/Texture.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    if (auto t = eng::Texture::DecodePng(data, size, "fuzz.png")) {
        if (t->Width <= 0 || t->Height <= 0 || t->Width > eng::Texture::kMaxSide ||
            t->Height > eng::Texture::kMaxSide ||
            t->Pixels.size() != static_cast<std::size_t>(t->Width) * t->Height * 4)
            std::abort();
    }
    return 0;
}

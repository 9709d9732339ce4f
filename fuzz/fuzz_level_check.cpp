// libFuzzer target: any bytes as a level file through the template parser and the level
// check the catalogue runs on every level; error lines, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/data/Template.h"
#include "fuzz/FuzzSupport.h"
#include "game/level/LevelCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static const bool init = [] {
        eng::Assets::SetRoot(fuzz::ShippedAssets());  // nested templates come from here
        return true;
    }();
    (void)init;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto level = eng::Templates::Parse(text, "fuzz.json")) {
        LevelCheck::Problem problem;
        (void)LevelCheck::Check(*level, problem);
    }
    return 0;
}

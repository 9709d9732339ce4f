// libFuzzer target: any bytes as a material file: properties or error lines, never a crash;
// every colour and number a material keeps is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/render/Material.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static const bool init = [] {
        eng::Assets::SetRoot(fuzz::ShippedAssets());
        return true;
    }();
    (void)init;
    eng::Material m("Fuzzed");
    eng::Materials::ApplyJson(m, std::string_view(reinterpret_cast<const char*>(data), size),
                              "fuzz.json");
    for (const char* p : {"_Color", "_ToonColor", "_Intensity", "_ColorBot", "_ColorTop"}) {
        const eng::Color c = m.GetColor(p);
        if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) ||
            !std::isfinite(c.a))
            std::abort();
    }
    if (!std::isfinite(m.GetFloat("_Glossiness"))) std::abort();
    return 0;
}

// libFuzzer target: any bytes as a level that the level check lets through are raced for
// a few frames by the headless demo, walkers, physics and all: designer values reach the
// physics engine, and must give error lines, never a crash.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "engine/data/Template.h"
#include "fuzz/FuzzSupport.h"
#include "game/flow/Services.h"
#include "game/level/LevelCheck.h"
#include "game/tools/HeadlessDemo.h"

namespace {
// An assets folder of the shipped configs, templates and materials and one level: the input.
const std::filesystem::path& Root() {
    static const std::filesystem::path root = [] {
        const std::filesystem::path r = fuzz::Scratch() / "assets";
        std::filesystem::create_directories(r / "levels");
        for (const char* kind : {"configs", "templates", "materials", "textures", "fonts"})
            std::filesystem::create_directory_symlink(fuzz::ShippedAssets() + "/" + kind, r / kind);
        return r;
    }();
    return root;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    eng::Assets::SetRoot(Root().string());
    {
        std::ofstream out(Root() / "levels" / "Fuzzed.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Services::ResetAll();
    // The game races only levels that pass the check; the demo checks them too.
    if (GameObject* hub = eng::Templates::Instantiate(eng::Templates::Load("Hub"))) {
        (void)hub;
        (void)HeadlessDemo::Run("Fuzzed", true, 30);
    }
    Services::ResetAll();
    return 0;
}

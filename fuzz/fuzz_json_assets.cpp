// libFuzzer target: any bytes through the template parser, instantiation and the
// record reader must give error lines, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/Template.h"
#include "engine/scene/Scene.h"

namespace {
// One field of each kind the reader is to face: a float, an integer, a list of vectors, a colour
// and a string.
struct Record {
    float Speed = 1;
    int Count = 2;
    std::vector<eng::Vector3> Points;
    eng::Color Tint;
    std::string Name;
    static void Reflect(eng::FieldList<Record>& f) {
        f.Field("Speed", &Record::Speed)
            .Field("Count", &Record::Count)
            .Field("Points", &Record::Points)
            .Field("Tint", &Record::Tint)
            .Field("Name", &Record::Name);
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool init = [] {
        eng::Log::SetConsole(false);
        return true;
    }();
    (void)init;
    // The view covers the raw bytes without copying them and has no closing zero, so the readers
    // must go by its length.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)eng::Assets::FromText<Record>(text, "fuzz.json");
    if (auto t = eng::Templates::Parse(text, "fuzz.json")) {
        eng::Templates::Instantiate(t);
        // Clears away whatever was instantiated, so that one input's objects do not pile up or
        // affect the next run.
        eng::Scene::Reset();
    }
    return 0;
}

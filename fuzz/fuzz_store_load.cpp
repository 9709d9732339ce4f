// libFuzzer target: any bytes as the save file progress.db, opened as the game opens it
// at start and read by the progress service: a corrupt file is kept aside and the game
// starts from defaults, never a crash.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "engine/store/Prefs.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/PlayerData.h"
#include "game/flow/Services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::filesystem::path dir = fuzz::Scratch() / "store";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path db = dir / "progress.db";
    {
        std::ofstream out(db, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    static const bool init = [] {
        eng::Assets::SetRoot(fuzz::ShippedAssets());
        Services::ResetAll();
        return true;
    }();
    (void)init;
    // The progress service only: the rest of the game's services stay as they were.
    PlayerData::Reset();
    eng::Prefs::Open(db.string());
    PlayerData::Init();
    (void)eng::Prefs::GetInt("levelIndex");
    eng::Prefs::SetInt("levelIndex", 1);
    (void)eng::Prefs::Save();
    eng::Prefs::Close();
    return 0;
}

// libFuzzer target: any bytes, split at zero bytes into arguments, through the game's
// command-line parser: options or usage errors, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "apps/hoplane/GameOptions.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::vector<std::string> args{"hoplane"};
    std::string cur;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(cur);
            cur.clear();
        } else {
            cur += static_cast<char>(data[i]);
        }
    }
    if (!cur.empty()) args.push_back(cur);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    (void)GameOptions::Parse(static_cast<int>(args.size()), argv.data());
    return 0;
}

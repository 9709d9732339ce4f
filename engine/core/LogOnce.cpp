#include "engine/core/LogOnce.h"

#include <set>
#include <string>

#include "engine/core/Log.h"

namespace eng {
namespace {
std::set<std::string, std::less<>>& Seen() {
    static std::set<std::string, std::less<>> seen;
    return seen;
}
}  // namespace

bool LogOnce::Error(std::string_view source, std::string_view text) {
    auto& seen = Seen();
    if (seen.find(source) != seen.end()) return false;
    // A bounded record: past this many sources the refusals are not logged at all.
    constexpr std::size_t kMaxSources = 4096;
    if (seen.size() >= kMaxSources) return false;
    seen.emplace(source);
    Log::Error(std::string(text) + " (logged once)");
    return true;
}

void LogOnce::Reset() {
    Seen().clear();
}

}  // namespace eng

/*
 * Turns an asset kind and name into a path under one root folder, and reads that file as text or
 * JSON. Requests pass from ReadJson through ReadText to Locate, which does the checks before the
 * file is opened, and a failure is logged at the stage that finds it. The typed caches live in the
 * header's templates; here is just the list of functions that empty them.
 */
#include "engine/data/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"

namespace eng {
namespace {

// An installed game keeps its assets in share/hoplane beside the bin folder it runs from,
// wherever the tree was installed or unpacked; a build tree has none there and reads the
// source tree's.
std::string& RootRef() {
    // Runs once, on the first use of the root, so later changes to the environment variable have
    // no effect; SetRoot can still replace the result. An empty variable counts as unset.
    static std::string root = [] {
        if (const char* env = std::getenv("HOPLANE_ASSETS"); env && *env) return std::string(env);
        std::error_code ec;
        // This link exists on Linux. Where it cannot be read, ec is set and the compiled-in folder
        // is used.
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec)
            if (std::string installed = Assets::InstalledRoot(exe.string()); !installed.empty())
                return installed;
        return std::string(HOPLANE_ASSETS_DIR);
    }();
    return root;
}

// A function-local static is built on first call, so a cache can register at any time, even during
// static initialization.
std::vector<void (*)()>& Clears() {
    static std::vector<void (*)()> c;
    return c;
}

// The kind becomes a folder name in the path, so this list also limits which folders can be
// reached.
bool ValidKind(std::string_view kind) {
    return kind == "configs" || kind == "templates" || kind == "levels" || kind == "scenes" ||
           kind == "sprites" || kind == "curves" || kind == "materials";
}

}  // namespace

std::string Assets::InstalledRoot(const std::string& executable) {
    // /opt/game/bin/app leads to /opt/game/share/hoplane: the first parent_path drops the file
    // name, the second drops bin.
    const std::filesystem::path installed =
        std::filesystem::path(executable).parent_path().parent_path() / "share" / "hoplane";
    std::error_code ec;
    return std::filesystem::is_directory(installed / "configs", ec) ? installed.string() : "";
}

const std::string& Assets::Root() {
    return RootRef();
}
// Records already cached stay as they are; call ClearCache as well to have them read from the new
// root.
void Assets::SetRoot(std::string root) {
    RootRef() = std::move(root);
}

// Dots and slashes are not in the allowed set, so a name such as "../x" cannot leave its kind's
// folder.
bool Assets::CheckName(std::string_view name) {
    bool ok = !name.empty() && name.size() <= 128;
    for (char c : name) {
        bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == ' ' || c == '-';
        if (!allowed) ok = false;
    }
    if (!ok) {
        // Show the name escaped: it may hold control bytes.
        std::string shown;
        // Unsigned, so that bytes from 0x80 up index the hex table correctly. A newline is shown
        // as \x0a.
        for (unsigned char c : name) {
            if (c >= 0x20 && c < 0x7f) {
                shown += static_cast<char>(c);
            } else {
                static const char* hex = "0123456789abcdef";
                shown += "\\x";
                shown += hex[c >> 4];
                shown += hex[c & 15];
            }
        }
        Log::Error("Refused asset name \"" + shown +
                   "\": only letters, digits, '_', '-' and spaces are allowed");
    }
    return ok;
}

std::string Assets::PathOf(std::string_view kind, std::string_view name) {
    return Root() + "/" + std::string(kind) + "/" + std::string(name) + ".json";
}

// quietMissing silences just the absent file; a bad kind, a bad name or an oversized file is still
// logged. The kind and name checks must precede PathOf, which checks nothing.
bool Assets::Locate(std::string_view kind, std::string_view name, std::string& path,
                    bool quietMissing) {
    if (!ValidKind(kind)) {
        Log::Error("Unknown asset kind: " + std::string(kind));
        return false;
    }
    if (!CheckName(name)) return false;
    path = PathOf(kind, name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (!quietMissing) Log::Error("Asset not found: " + path);
        return false;
    }
    // A file of exactly kMaxAssetBytes is accepted. If the size cannot be determined, the decision
    // is left to the read.
    if (const auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxAssetBytes) {
        Log::Error("Asset too large: " + path + " holds " + std::to_string(size) +
                   " bytes, more than " + std::to_string(kMaxAssetBytes) + "; not read");
        return false;
    }
    return true;
}

bool Assets::Exists(std::string_view kind, std::string_view name) {
    std::string path;
    return Locate(kind, name, path, false);
}

bool Assets::ReadText(std::string_view kind, std::string_view name, std::string& text,
                      bool quietMissing) {
    std::string path;
    if (!Locate(kind, name, path, quietMissing)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Cannot read asset: " + path);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

std::shared_ptr<JsonDocument> Assets::ReadJson(std::string_view kind, std::string_view name,
                                               bool quietMissing) {
    std::string text;
    if (!ReadText(kind, name, text, quietMissing)) return nullptr;
    auto doc = std::make_shared<JsonDocument>(JsonDocument::Parse(text));
    if (!doc->Ok()) {
        LogParseError(PathOf(kind, name), doc->Error());
        return nullptr;
    }
    return doc;
}

void Assets::LogParseError(std::string_view file, std::string_view error) {
    Log::Error("Malformed JSON in " + std::string(file) + " at " + std::string(error));
}

void Assets::RegisterClear(void (*clear)()) {
    Clears().push_back(clear);
}

// Destroys the records, so references obtained earlier from Load dangle afterwards. The
// registrations remain, because each cache registers just once.
void Assets::ClearCache() {
    for (auto c : Clears()) c();
}

}  // namespace eng

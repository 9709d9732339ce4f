#pragma once
// Designer data loaded by name. Assets::Load<T>(name) reads assets/configs/<name>.json
// into a T that carries its code defaults (see Reflect.h), once, and caches it. A
// missing file gives the defaults; a malformed one the defaults and one error line
// with the file, the position and the reason. Names must match [A-Za-z0-9_ -]+:
// nothing outside the assets folder is ever opened.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/data/Reflect.h"

namespace eng {

class Assets {
public:
    /// A designer file larger than this is refused unread.
    static constexpr std::uintmax_t kMaxAssetBytes = 32u << 20;

    /// The assets folder: $HOPLANE_ASSETS, else an installed tree's share/hoplane (beside
    /// the executable's bin folder), else the source tree's assets/.
    static const std::string& Root();
    static void SetRoot(std::string root);
    /// The assets of an installed tree for an executable in its bin folder:
    /// <prefix>/share/hoplane when it holds a configs folder, else empty.
    static std::string InstalledRoot(const std::string& executable);

    /// Whether a name may be used as an asset name; logs an error line when not.
    static bool CheckName(std::string_view name);
    /// Whether assets/<kind>/<name>.json is there to be read (allowed kind and name, a file
    /// of a readable size), without reading it; false with the error line a read would give.
    static bool Exists(std::string_view kind, std::string_view name);
    /// Reads assets/<kind>/<name>.json into text; false (with an error line unless
    /// quietMissing and the file is absent) when it cannot be read.
    static bool ReadText(std::string_view kind, std::string_view name, std::string& text,
                         bool quietMissing = false);
    /// Parses assets/<kind>/<name>.json; null document on any failure (logged).
    static std::shared_ptr<JsonDocument> ReadJson(std::string_view kind, std::string_view name,
                                                  bool quietMissing = false);
    /// Full path of assets/<kind>/<name>.json (no check).
    static std::string PathOf(std::string_view kind, std::string_view name);

    /// The record T named name, loaded on first use; code defaults when it cannot be read.
    template <class T>
    static T& Load(std::string_view name) {
        auto& cache = Cache<T>();
        auto it = cache.find(std::string(name));
        if (it != cache.end()) return *it->second;
        auto record = std::make_unique<T>();
        if (auto doc = ReadJson("configs", name, true)) {
            ReadContext ctx;
            ctx.file = PathOf("configs", name);
            FieldList<T>::Apply(*record, doc->Root(), ctx);
            FieldList<T>::CheckKeys(doc->Root(), ctx);
        }
        T& ref = *record;
        cache.emplace(std::string(name), std::move(record));
        return ref;
    }
    /// Fills a record from JSON text (tests, tools).
    template <class T>
    static T FromText(std::string_view text, std::string_view file = "<text>") {
        T record{};
        JsonDocument doc = JsonDocument::Parse(text);
        if (!doc.Ok()) {
            LogParseError(file, doc.Error());
            return record;
        }
        ReadContext ctx;
        ctx.file = std::string(file);
        FieldList<T>::Apply(record, doc.Root(), ctx);
        FieldList<T>::CheckKeys(doc.Root(), ctx);
        return record;
    }
    /// Forgets every cached record (tests); later loads read the files again.
    static void ClearCache();
    static void LogParseError(std::string_view file, std::string_view error);

private:
    template <class T>
    static std::map<std::string, std::unique_ptr<T>>& Cache() {
        static std::map<std::string, std::unique_ptr<T>> cache;
        static const bool registered = (RegisterClear([] { cache.clear(); }), true);
        (void)registered;
        return cache;
    }
    static void RegisterClear(void (*clear)());
    static bool Locate(std::string_view kind, std::string_view name, std::string& path,
                       bool quietMissing);
};

}  // namespace eng

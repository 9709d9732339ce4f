#pragma once
// What a registered component type is, found without building any template: one
// instance is made on an inactive scratch object (no hooks run there) the first
// time a type name is asked about, and the answers are kept.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "game/config/EngineTypes.h"

class ComponentProbe {
public:
    /// Whether the registered type typeName derives from I (false for unknown names).
    template <class I>
    static bool Is(std::string_view typeName) {
        static std::map<std::string, bool, std::less<>> known;
        if (auto it = known.find(typeName); it != known.end()) return it->second;
        bool result = false;
        With(typeName, [&](Component* c) { result = dynamic_cast<I*>(c) != nullptr; });
        known.emplace(std::string(typeName), result);
        return result;
    }
    /// The concrete type registered under typeName, if any.
    static std::optional<std::type_index> TypeOf(std::string_view typeName);
    /// Makes one typeName on a scratch object and hands it to inspect; false for unknown names.
    static bool With(std::string_view typeName, const std::function<void(Component*)>& inspect);
};

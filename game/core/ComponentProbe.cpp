/*
 * Answers questions about a registered component type by building one instance from an empty Json
 * on an inactive scratch object. With does the building, and TypeOf keeps its answers, including
 * the empty one for an unknown name.
 */
#include "game/core/ComponentProbe.h"

std::optional<std::type_index> ComponentProbe::TypeOf(std::string_view typeName) {
    static std::map<std::string, std::optional<std::type_index>, std::less<>> known;
    if (auto it = known.find(typeName); it != known.end()) return it->second;
    std::optional<std::type_index> result;
    With(typeName, [&](Component* c) { result = std::type_index(typeid(*c)); });
    known.emplace(std::string(typeName), result);
    return result;
}

bool ComponentProbe::With(std::string_view typeName,
                          const std::function<void(Component*)>& inspect) {
    const auto* factory = eng::ComponentRegistry::Find(typeName);
    if (!factory) return false;
    GameObject* scratch = GameObject::Create("ComponentProbe");
    scratch->SetActive(false);
    eng::ReadContext ctx;
    Component* made = (*factory)(*scratch, Json{}, ctx);
    if (made) inspect(made);
    // The instance goes with its object here, so inspect must not keep the pointer.
    Scene::DestroyImmediate(scratch);
    return made != nullptr;
}

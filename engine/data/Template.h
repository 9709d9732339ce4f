#pragma once
// Object templates: JSON trees of objects with components and designer fields,
// loaded from assets/templates/<name>.json (levels from assets/levels/).
//
// Node format:
//   { "name": "Sneaker", "tag": "Untagged", "layer": 0, "active": true,
//     "position": [0,0,0], "rotation": [0,0,0] (Euler degrees), "scale": [1,1,1],
//     "components": [ { "type": "BoxCollider", "size": [1,1,1], "enabled": true } ],
//     "children": [ ... ],
//     "template": "OtherTemplate" }      // this node is a copy of another template's root;
//                                          // name/tag/layer/active/pose given here override it
// References inside a template: "#Path/To/Node" (an object or its Transform, or the
// field's component type on it) and "#Path/To/Node:Type" (a component by type name).
// A key that is neither a node key above nor a field of its component's type is one
// error line as the template loads (the rest of the file still applies).
// "#" alone is the template root. "#Path:Type[1]" is the second component of that type
// on the node (two springs on one body, say).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/scene/GameObject.h"

namespace eng {

class JsonDocument;

struct ComponentType;

/// One component of a node as the template loaded it: its type looked up and the fields
/// it gives found once, so each copy reads them without searching.
struct TemplateComponent {
    std::string_view type;  // a view into the template's document ("" when not a string)
    Json fields;            // the component's object
    int enabled = -1;       // "enabled": -1 when not given, else 0 or 1
    const ComponentType* kind = nullptr;  // null: unknown as it loaded, looked up at each copy
    std::vector<PlannedField> plan;       // kind's fields given here, in its field order
    void (*plannedWith)(const Json&, std::vector<PlannedField>&) = nullptr;  // who made plan
};

struct TemplateNode {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position{};
    Quaternion rotation{};
    Vector3 scale{1, 1, 1};
    bool hasPosition = false, hasRotation = false, hasScale = false;
    bool hasName = false, hasTag = false, hasLayer = false, hasActive = false;
    Json components;  // array of component objects (a view into the owning template)
    std::vector<TemplateComponent> compiled;  // each element of components, in order
    std::vector<std::unique_ptr<TemplateNode>> children;
    std::shared_ptr<const Template> nested;  // "template": another template's root
    const Template* owner = nullptr;
};

struct Template {
    std::string name;
    std::string file;
    std::shared_ptr<JsonDocument> document;
    std::unique_ptr<TemplateNode> root;
    int height = 0;             // deepest node below the root, nested templates counted
    std::size_t nodeCount = 0;  // objects one copy makes, nested templates counted
};

/// What one template may hold; beyond it the template is refused with one error line.
struct TemplateLimits {
    static constexpr int kMaxDepth = 64;  // node nesting, counted across nested template files
    static constexpr std::size_t kMaxNodes = 100000;   // objects one copy makes
    static constexpr std::size_t kMaxComponents = 64;  // components on one node
};

/// The component types templates can name.
class ComponentRegistry {
public:
    using Factory = std::function<Component*(GameObject& go, const Json& fields, ReadContext& ctx)>;
    /// Reports the keys of a component object that name none of its type's fields.
    using KeyCheck = void (*)(const Json& fields, ReadContext& ctx);
    /// Finds the fields of the type a component object gives (FieldList::Plan).
    using Planner = void (*)(const Json& fields, std::vector<PlannedField>& out);
    /// Makes the type on go and fills it from a plan its planner made.
    using Maker = Component* (*)(GameObject& go, const std::vector<PlannedField>& plan,
                                 ReadContext& ctx);
    /// The JSON Schema of a component object of the type (FieldList::Schema).
    using Schema = std::string (*)();
    /// Whether a component is of the type (or derives from it).
    using IsA = bool (*)(const Component& c);

    /// Registers T under name: made with its code defaults, then filled by T::Reflect fields.
    template <class T>
    static void Register(const char* name) {
        Add(
            name,
            [](GameObject& go, const Json& fields, ReadContext& ctx) -> Component* {
                T* c = go.AddComponent<T>();
                FieldList<T>::Apply(*c, fields, ctx);
                return c;
            },
            [](const Json& fields, ReadContext& ctx) {
                FieldList<T>::CheckKeys(fields, ctx, {"type", "enabled"});
            },
            &FieldList<T>::Plan,
            [](GameObject& go, const std::vector<PlannedField>& plan,
               ReadContext& ctx) -> Component* {
                T* c = go.AddComponent<T>();
                FieldList<T>::ApplyPlanned(*c, plan, ctx);
                return c;
            },
            [] {
                return FieldList<T>::Schema({"type", "enabled"});
            },
            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    }
    static void Add(const std::string& name, Factory factory, KeyCheck check = nullptr,
                    Planner planner = nullptr, Maker maker = nullptr, Schema schema = nullptr,
                    IsA isA = nullptr);
    static const Factory* Find(std::string_view name);
    /// Everything registered under a name; null for unknown names. Stays valid for the run.
    static const ComponentType* FindType(std::string_view name);
    /// The key check of a registered type; null for unknown types and types without one.
    static KeyCheck FindKeyCheck(std::string_view name);
    static std::vector<std::string> Names();
};

struct ComponentType {
    ComponentRegistry::Factory factory;
    ComponentRegistry::KeyCheck check = nullptr;
    ComponentRegistry::Planner planner = nullptr;  // null: made through the factory
    ComponentRegistry::Maker maker = nullptr;
    ComponentRegistry::Schema schema = nullptr;  // null: any fields
    ComponentRegistry::IsA isA = nullptr;        // null: references cannot name the type
};

/// Registers a component type at static-initialisation time, from its .cpp file:
///   HOPLANE_REGISTER_COMPONENT(BoxCollider)
#define HOPLANE_REGISTER_COMPONENT(Type)                 \
    namespace {                                          \
    const bool kRegistered_##Type = [] {                 \
        ::eng::ComponentRegistry::Register<Type>(#Type); \
        return true;                                     \
    }();                                                 \
    }

class Templates {
public:
    /// The template assets/templates/<name>.json, parsed once and cached; null (and one
    /// error line) when it is missing, malformed or the name is refused.
    static std::shared_ptr<const Template> Load(std::string_view name);
    /// A level template from assets/levels/<name>.json.
    static std::shared_ptr<const Template> LoadLevel(std::string_view name);
    /// Parses a template from text (tests, tools); file names it in error lines.
    static std::shared_ptr<const Template> Parse(std::string_view text, std::string_view file);
    static void ClearCache();
    /// Drops a level read from assets/levels/ from the cache, so the next LoadLevel reads
    /// the file again; copies standing in the scene keep their template alive. A level
    /// that could not be read stays remembered (its error is reported once).
    static void ForgetLevel(std::string_view name);

    /// Builds a copy of the template under parent: the whole tree, then node references,
    /// then the creation hooks. Null when tmpl is null.
    static GameObject* Instantiate(const std::shared_ptr<const Template>& tmpl,
                                   Transform* parent = nullptr);
    /// Copies a live object by re-building the template node it came from, with the
    /// live object's current local pose; null (and an error) for objects made in code.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    /// Builds one node of a template (and below).
    static GameObject* InstantiateNode(const std::shared_ptr<const TemplateNode>& node,
                                       Transform* parent);
};

}  // namespace eng

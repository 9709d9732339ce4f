#pragma once
// Designer fields: a type lists its serialised fields once, and templates and
// configuration assets fill them from JSON. A field missing from the JSON keeps
// its code default; a field of the wrong kind keeps it too, with one error line.
// A key that names no field (a misspelt field, say) is one error line at load, from
// CheckKeys: the asset loaders and the template parser call it.
//
//   struct MovementConfig {
//       float StepTime = 0.25f;                 // seconds
//       static void Reflect(FieldList<MovementConfig>& f) { f.Field("StepTime",
//       &MovementConfig::StepTime); }
//   };
//
// Supported field types: bool, int, float, double, std::string, enums (number or
// the name given by EnumNames<E>), Vector2, Vector3 ([x,y,z]), Quaternion (Euler
// [x,y,z] or [x,y,z,w]), Color ([r,g,b(,a)] or "#RRGGBB(AA)"), std::vector of any of
// these, records with their own Reflect, Ref<T> to nodes of the same template
// ("#path" or "#path:Type"), and TemplateRef (the name of another template).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace eng {

struct Template;
struct TemplateNode;

/// A deferred node reference, resolved once the whole template tree exists.
/// The texts are views into the template's document, which outlives the copy being made.
struct NodeFixup {
    std::string_view path;      // node path below the template root ("" is the root)
    std::string_view typeName;  // component type name after ':' (may be empty)
    void* slot;                 // the field to fill
    void (*assign)(void* slot, GameObject* node, Component* typed);
    /// For a field whose component type is only declared where it is read: the type's
    /// registered name. The builder then hands assign a component of that type (the one
    /// typeName names, or the node's first of the type) or null; empty otherwise.
    std::string_view declaredType = {};
};

/// A field of a component type given in a template: which of the type's fields (its
/// place in the type's field list) and the value. Found once as the template loads.
struct PlannedField {
    std::uint32_t entry;
    Json value;
};

/// What a reader needs while filling fields: where it is, for error lines.
struct ReadContext {
    std::string file;                          // the asset file, for error lines
    std::string where;                         // the object (and outer fields) being read
    const char* field = nullptr;               // the field being read, if any
    int index = -1;                            // the list element being read, if any
    std::vector<NodeFixup>* fixups = nullptr;  // null where node references are not allowed
    /// Why the last value was refused, when its reader knows better than "bad value".
    std::string why;
    /// One error line: file: where.field[index]: what.
    void Error(std::string_view what) const;
    /// where.field[index], as error lines show it.
    std::string Location() const;
    /// The error line of a refused value: "bad value, default kept (got <v>: <why>)".
    void Refused(const Json& value, std::string_view kept = "default kept");
};

/// Coordinates, sizes and other vectors read from designer files stay within this
/// distance of the origin on every axis: far beyond any level, far below float trouble.
inline constexpr float kWorldBound = 1e5f;
/// Bad elements of one list that get an error line each; the rest are counted in one.
inline constexpr std::size_t kListErrors = 3;

/// Names of an enum's values, for reading them as strings. Specialise for an enum:
///   template <> struct EnumNames<Eat> { static constexpr const char* names[] = {"None", "Apple"};
///   };
template <class E>
struct EnumNames {
    static constexpr const char* const* names = nullptr;
};

/// A reference to another template by name; loaded when read.
struct TemplateRef {
    std::string name;
    std::shared_ptr<const Template> tmpl;
    explicit operator bool() const { return tmpl != nullptr; }
};

bool ReadValue(const Json& j, bool& out, ReadContext& ctx);
bool ReadValue(const Json& j, int& out, ReadContext& ctx);
bool ReadValue(const Json& j, float& out, ReadContext& ctx);
bool ReadValue(const Json& j, double& out, ReadContext& ctx);
bool ReadValue(const Json& j, std::string& out, ReadContext& ctx);
bool ReadValue(const Json& j, Vector2& out, ReadContext& ctx);
bool ReadValue(const Json& j, Vector3& out, ReadContext& ctx);
bool ReadValue(const Json& j, Quaternion& out, ReadContext& ctx);
bool ReadValue(const Json& j, Color& out, ReadContext& ctx);
bool ReadValue(const Json& j, TemplateRef& out, ReadContext& ctx);
/// Parses "#path" or "#path:Type" into a fixup; false when the text is not a reference.
bool ReadNodeRef(const Json& j, std::string& path, std::string& typeName, ReadContext& ctx);
/// The same, as views into the document j belongs to.
bool ReadNodeRef(const Json& j, std::string_view& path, std::string_view& typeName,
                 ReadContext& ctx);
bool ReadEnum(const Json& j, int& out, const char* const* names, int count, ReadContext& ctx);

template <class T>
class FieldList;

template <class T>
concept Reflectable = requires(FieldList<T>& f) {
    T::Reflect(f);
};

template <class E>
requires std::is_enum_v<E>
bool ReadValue(const Json& j, E& out, ReadContext& ctx) {
    int v = static_cast<int>(out);
    int count = 0;
    // A specialisation holds an array; the primary template a null pointer. Asking the
    // type, not comparing the address, keeps this a constant expression under sanitizers.
    if constexpr (std::is_array_v<decltype(EnumNames<E>::names)>)
        count = static_cast<int>(std::size(EnumNames<E>::names));
    if (!ReadEnum(j, v, EnumNames<E>::names, count, ctx)) return false;
    out = static_cast<E>(v);
    return true;
}

template <class T>
bool ReadValue(const Json& j, std::vector<T>& out, ReadContext& ctx);

template <class T>
bool ReadValue(const Json& j, Ref<T>& out, ReadContext& ctx);

/// Reads a node reference into out whose type T is found by its registered name.
template <class T>
bool ReadRefByName(const Json& j, Ref<T>& out, const char* typeName, ReadContext& ctx);

/// Queues a node reference to fill once the copy's tree exists; false (an error line)
/// where references are not allowed. Null is read by the callers.
bool AddNodeFixup(const Json& j, NodeFixup fixup, ReadContext& ctx);

template <Reflectable T>
bool ReadValue(const Json& j, T& out, ReadContext& ctx);

/// The key check of a field of type F: records (and lists of them) have their keys checked.
template <class F>
void CheckKeysOf(const Json& j, ReadContext& ctx);

/// The JSON Schema (draft-07) of the values a field of type F takes, as JSON text, for
/// editors. Specialise JsonSchema<F> for a type with a reader of its own; without one a
/// type takes any value ("{}").
template <class F>
struct JsonSchema {
    static std::string Text() { return "{}"; }
};
template <class F>
std::string SchemaOfField();
/// The hint an unknown key's error line ends with: the nearest known name, if any.
std::string UnknownKeyHint(std::string_view key, const std::vector<std::string_view>& known);

template <class F>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class F>
struct IsRefField : std::false_type {};
template <class T>
struct IsRefField<Ref<T>> : std::true_type {};
/// s as a JSON string literal, quotes included.
std::string JsonQuote(std::string_view s);

/// The serialised fields of T.
template <class T>
class FieldList {
public:
    struct Entry {
        std::string name;
        std::function<bool(T&, const Json&, ReadContext&)> read;
        void (*check)(const Json&, ReadContext&) = nullptr;  // keys of nested records
        std::string (*schema)() = nullptr;                   // JSON Schema of its values
    };

    template <class F>
    FieldList& Field(const char* name, F T::*member) {
        // Read in place: node references remember the field's address. Readers only
        // assign on success, so a bad value leaves the default.
        _entries.push_back({name,
                            [member](T& obj, const Json& j, ReadContext& ctx) {
                                return ReadValue(j, obj.*member, ctx);
                            },
                            &CheckKeysOf<F>, &SchemaOfField<F>});
        return *this;
    }
    /// A field whose value must also pass valid(value); rule says what it must be in the
    /// error line ("at least 0", say). A value that does not keeps the default.
    template <class F, class Valid>
    FieldList& Field(const char* name, F T::*member, Valid valid, const char* rule) {
        _entries.push_back({name,
                            [member, valid, rule](T& obj, const Json& j, ReadContext& ctx) {
                                F value = obj.*member;
                                if (!ReadValue(j, value, ctx)) return false;
                                if (!valid(value)) {
                                    ctx.why = rule;
                                    return false;
                                }
                                obj.*member = std::move(value);
                                return true;
                            },
                            &CheckKeysOf<F>, &SchemaOfField<F>});
        return *this;
    }
    /// A field read through a setter (for values that need checking or side effects).
    template <class F>
    FieldList& Setter(const char* name, std::function<void(T&, const F&)> set) {
        _entries.push_back({name,
                            [set](T& obj, const Json& j, ReadContext& ctx) {
                                F value{};
                                if (!ReadValue(j, value, ctx)) return false;
                                set(obj, value);
                                return true;
                            },
                            &CheckKeysOf<F>, &SchemaOfField<F>});
        return *this;
    }

    /// A reference to a component type U that is only declared where the field is read
    /// (`class U;`): typeName is U's name as HOPLANE_REGISTER_COMPONENT registered it, and
    /// the registry tells, when a copy is built, which component is a U. Reads what
    /// Field reads ("#path", "#path:Type", null) with the same error lines.
    template <class U>
    FieldList& RefByName(const char* name, Ref<U> T::*member, const char* typeName) {
        _entries.push_back({name,
                            [member, typeName](T& obj, const Json& j, ReadContext& ctx) {
                                return ReadRefByName(j, obj.*member, typeName, ctx);
                            },
                            &CheckKeysOf<Ref<U>>, &SchemaOfField<Ref<U>>});
        return *this;
    }

    const std::vector<Entry>& Entries() const { return _entries; }

    /// The list for T, built once from T::Reflect.
    static const FieldList& Of() {
        static const FieldList list = [] {
            FieldList l;
            if constexpr (Reflectable<T>) T::Reflect(l);
            return l;
        }();
        return list;
    }

    /// Fills obj from a JSON object; bad values logged, unknown keys left to CheckKeys.
    static void Apply(T& obj, const Json& j, ReadContext& ctx) {
        if (!j.IsObject()) return;
        const char* outerField = ctx.field;
        const int outerIndex = ctx.index;
        for (const Entry& e : Of().Entries()) {
            Json v = j[e.name];
            if (v.IsNull()) continue;
            ctx.field = e.name.c_str();
            ctx.index = -1;
            if (!e.read(obj, v, ctx)) ctx.Refused(v);
        }
        ctx.field = outerField;
        ctx.index = outerIndex;
    }

    /// The fields of T that j gives (not null), in field-list order: what Apply would read.
    static void Plan(const Json& j, std::vector<PlannedField>& out) {
        out.clear();
        if (!j.IsObject()) return;
        const std::vector<Entry>& entries = Of().Entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Json v = j[entries[i].name];
            if (!v.IsNull()) out.push_back({static_cast<std::uint32_t>(i), v});
        }
    }

    /// Apply, for fields found by Plan: the same reads in the same order, no look-ups.
    static void ApplyPlanned(T& obj, const std::vector<PlannedField>& plan, ReadContext& ctx) {
        const char* outerField = ctx.field;
        const int outerIndex = ctx.index;
        const std::vector<Entry>& entries = Of().Entries();
        for (const PlannedField& p : plan) {
            const Entry& e = entries[p.entry];
            ctx.field = e.name.c_str();
            ctx.index = -1;
            if (!e.read(obj, p.value, ctx)) ctx.Refused(p.value);
        }
        ctx.field = outerField;
        ctx.index = outerIndex;
    }

    /// One error line per key of a JSON object that names no field of T (keys in also are
    /// read by someone else), the same for records in its fields. Reads no value.
    static void CheckKeys(const Json& j, ReadContext& ctx,
                          std::initializer_list<std::string_view> also = {}) {
        if (!j.IsObject()) return;
        const char* outerField = ctx.field;
        const int outerIndex = ctx.index;
        const std::vector<Entry>& entries = Of().Entries();
        for (const std::string& key : j.Keys()) {
            if (std::find(also.begin(), also.end(), key) != also.end()) continue;
            auto it = std::find_if(entries.begin(), entries.end(),
                                   [&](const Entry& e) { return e.name == key; });
            ctx.field = key.c_str();
            ctx.index = -1;
            if (it == entries.end()) {
                std::vector<std::string_view> known;
                for (const Entry& e : entries) known.emplace_back(e.name);
                ctx.Error("unknown key, ignored" + UnknownKeyHint(key, known));
            } else if (it->check) {
                it->check(j[key], ctx);
            }
        }
        ctx.field = outerField;
        ctx.index = outerIndex;
    }

    /// The JSON Schema of an object of T's fields (keys in also allowed too, any value):
    /// no other key, each field's values as its type reads them.
    static std::string Schema(std::initializer_list<std::string_view> also = {}) {
        std::string props;
        for (std::string_view a : also) props += (props.empty() ? "" : ",") + JsonQuote(a) + ":{}";
        for (const Entry& e : Of().Entries())
            props += (props.empty() ? "" : ",") + JsonQuote(e.name) + ":" +
                     (e.schema ? e.schema() : std::string("{}"));
        return R"({"type":"object","properties":{)" + props + R"(},"additionalProperties":false})";
    }

private:
    std::vector<Entry> _entries;
};

template <class F>
std::string SchemaOfField() {
    if constexpr (std::is_same_v<F, bool>) {
        return R"({"type":"boolean"})";
    } else if constexpr (std::is_same_v<F, int>) {
        return R"({"type":"integer"})";
    } else if constexpr (std::is_same_v<F, float> || std::is_same_v<F, double>) {
        return R"({"type":"number"})";
    } else if constexpr (std::is_same_v<F, std::string>) {
        return R"({"type":"string"})";
    } else if constexpr (std::is_same_v<F, TemplateRef>) {
        return R"({"type":"string","description":"a template name"})";
    } else if constexpr (std::is_same_v<F, Vector2>) {
        return R"({"type":"array","items":{"type":"number"},"minItems":2,"maxItems":2})";
    } else if constexpr (std::is_same_v<F, Vector3>) {
        return R"({"type":"array","items":{"type":"number"},"minItems":3,"maxItems":3})";
    } else if constexpr (std::is_same_v<F, Quaternion>) {
        return R"({"type":"array","items":{"type":"number"},"minItems":3,"maxItems":4,)"
               R"("description":"Euler degrees [x,y,z] or a quaternion [x,y,z,w]"})";
    } else if constexpr (std::is_same_v<F, Color>) {
        return R"({"anyOf":[{"type":"array","items":{"type":"number"},"minItems":3,"maxItems":4},)"
               R"({"type":"string","pattern":"^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"}]})";
    } else if constexpr (std::is_enum_v<F>) {
        if constexpr (std::is_array_v<decltype(EnumNames<F>::names)>) {
            std::string names;
            for (const char* n : EnumNames<F>::names)
                names += (names.empty() ? "" : ",") + JsonQuote(n);
            return R"({"anyOf":[{"enum":[)" + names +
                   R"(]},{"type":"integer","minimum":0,"maximum":)" +
                   std::to_string(std::size(EnumNames<F>::names) - 1) + "}]}";
        } else {
            return R"({"type":"integer"})";
        }
    } else if constexpr (IsVector<F>::value) {
        return R"({"type":"array","items":)" + SchemaOfField<typename F::value_type>() + "}";
    } else if constexpr (IsRefField<F>::value) {
        return R"({"anyOf":[{"type":"string","pattern":"^#"},{"type":"null"}],)"
               R"("description":"#path or #path:Type of a node of the same template"})";
    } else if constexpr (Reflectable<F>) {
        return FieldList<F>::Schema();
    } else {
        return JsonSchema<F>::Text();
    }
}

template <class T>
bool ReadValue(const Json& j, std::vector<T>& out, ReadContext& ctx) {
    if (!j.IsArray()) return false;
    std::vector<T> items;
    items.reserve(j.Size());
    const int outerIndex = ctx.index;
    std::size_t bad = 0;
    for (std::size_t i = 0; i < j.Size(); ++i) {
        ctx.index = static_cast<int>(i);
        // In place, into reserved storage: element addresses stay valid for fixups.
        items.emplace_back();
        if (!ReadValue(j.At(i), items.back(), ctx)) {
            // The first few bad elements are a line each; the rest of a bad list are counted.
            if (bad++ < kListErrors) {
                std::string line = "bad list element, skipped";
                if (!ctx.why.empty()) line += " (" + ctx.why + ")";
                ctx.Error(line);
            }
            ctx.why.clear();
            items.pop_back();
        }
    }
    ctx.index = outerIndex;
    if (bad > kListErrors)
        ctx.Error(std::to_string(bad - kListErrors) + " more bad list elements skipped");
    out = std::move(items);
    return true;
}

/// Fills a record that sits inside a field: error lines name its fields below the outer one.
template <class T>
void ApplyNested(T& out, const Json& j, ReadContext& ctx) {
    std::string outer = ctx.where;
    const char* outerField = ctx.field;
    const int outerIndex = ctx.index;
    ctx.where = ctx.Location();
    ctx.field = nullptr;
    ctx.index = -1;
    FieldList<T>::Apply(out, j, ctx);
    // The next element of a list is named after the same field.
    ctx.where = std::move(outer);
    ctx.field = outerField;
    ctx.index = outerIndex;
}

template <Reflectable T>
bool ReadValue(const Json& j, T& out, ReadContext& ctx) {
    if (!j.IsObject()) return false;
    ApplyNested(out, j, ctx);
    return true;
}

template <class F>
void CheckKeysOf(const Json& j, ReadContext& ctx) {
    if constexpr (Reflectable<F>) {
        if (!j.IsObject()) return;
        // Error lines name the record's keys below the field that holds it.
        std::string outer = ctx.where;
        const char* outerField = ctx.field;
        const int outerIndex = ctx.index;
        ctx.where = ctx.Location();
        ctx.field = nullptr;
        ctx.index = -1;
        FieldList<F>::CheckKeys(j, ctx);
        ctx.where = std::move(outer);
        ctx.field = outerField;
        ctx.index = outerIndex;
    } else if constexpr (IsVector<F>::value) {
        if (!j.IsArray()) return;
        const int outerIndex = ctx.index;
        for (std::size_t i = 0; i < j.Size(); ++i) {
            ctx.index = static_cast<int>(i);
            CheckKeysOf<typename F::value_type>(j.At(i), ctx);
        }
        ctx.index = outerIndex;
    }
}

template <class T>
bool ReadValue(const Json& j, Ref<T>& out, ReadContext& ctx) {
    if (j.IsNull()) {
        out.Reset();
        return true;
    }
    return AddNodeFixup(j,
                        {{},
                         {},
                         &out,
                         [](void* slot, GameObject* node, Component* typed) {
                             Ref<T>& ref = *static_cast<Ref<T>*>(slot);
                             if constexpr (std::is_same_v<T, GameObject>) {
                                 ref = node;
                             } else if constexpr (std::is_same_v<T, Transform>) {
                                 ref = node ? node->GetTransform() : nullptr;
                             } else {
                                 T* t = typed ? dynamic_cast<T*>(typed) : nullptr;
                                 if (!typed && node) t = node->GetComponent<T>();
                                 ref = t;
                             }
                         }},
                        ctx);
}

template <class T>
bool ReadRefByName(const Json& j, Ref<T>& out, const char* typeName, ReadContext& ctx) {
    if (j.IsNull()) {
        out.Reset();
        return true;
    }
    // The builder has checked typed is a T (by the registry's entry for typeName).
    return AddNodeFixup(j,
                        {{},
                         {},
                         &out,
                         [](void* slot, GameObject*, Component* typed) {
                             *static_cast<Ref<T>*>(slot) = Ref<T>::FromCheckedHandle(
                                 typed ? typed->Handle() : ObjectHandle{});
                         },
                         typeName},
                        ctx);
}

}  // namespace eng

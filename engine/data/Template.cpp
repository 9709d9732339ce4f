#include "engine/data/Template.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/scene/Scene.h"

namespace eng {

// ---------------------------------------------------------------- registry

namespace {
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> f;
    return f;
}
std::map<std::string, ComponentRegistry::KeyCheck, std::less<>>& KeyChecks() {
    static std::map<std::string, ComponentRegistry::KeyCheck, std::less<>> c;
    return c;
}
}  // namespace

void ComponentRegistry::Add(const std::string& name, Factory factory, KeyCheck check) {
    Factories()[name] = std::move(factory);
    KeyChecks()[name] = check;
}

ComponentRegistry::KeyCheck ComponentRegistry::FindKeyCheck(std::string_view name) {
    auto& c = KeyChecks();
    auto it = c.find(name);
    return it == c.end() ? nullptr : it->second;
}

const ComponentRegistry::Factory* ComponentRegistry::Find(std::string_view name) {
    auto& f = Factories();
    auto it = f.find(name);
    return it == f.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : Factories()) out.push_back(k);
    return out;
}

// ---------------------------------------------------------------- parsing

namespace {

constexpr int kMaxDepth = 64;

struct ParseState {
    Template* tmpl;
    ReadContext ctx;
    std::set<std::string>* loading;
    bool ok = true;
};

std::set<std::string>& LoadingStack() {
    static std::set<std::string> s;
    return s;
}

std::unique_ptr<TemplateNode> ParseNode(const Json& j, ParseState& st, const std::string& path,
                                        int depth);

bool ParseNodeInto(TemplateNode& node, const Json& j, ParseState& st, const std::string& path,
                   int depth) {
    if (!j.IsObject()) {
        st.ctx.where = path;
        st.ctx.Error("a node must be a JSON object");
        return false;
    }
    if (depth > kMaxDepth) {
        st.ctx.where = path;
        st.ctx.Error("nodes nested too deep");
        return false;
    }
    ReadContext& ctx = st.ctx;
    ctx.where = path;
    // A misspelt key would change nothing without a word: each is one error line.
    static constexpr std::string_view kNodeKeys[] = {"name",     "tag",      "layer", "active",
                                                     "position", "rotation", "scale", "components",
                                                     "children", "template"};
    for (const std::string& key : j.Keys())
        if (std::find(std::begin(kNodeKeys), std::end(kNodeKeys), key) == std::end(kNodeKeys)) {
            ctx.field = key.c_str();
            ctx.Error("unknown key, ignored");
            ctx.field = nullptr;
        }
    auto field = [&](const char* key, auto& out, bool& has) {
        Json v = j[key];
        if (v.IsNull()) return;
        ctx.where = path + "." + key;
        if (ReadValue(v, out, ctx))
            has = true;
        else
            ctx.Error("bad value, default kept");
        ctx.where = path;
    };
    field("name", node.name, node.hasName);
    field("tag", node.tag, node.hasTag);
    field("layer", node.layer, node.hasLayer);
    if (node.layer < 0 || node.layer > 31) {
        ctx.Error("layer out of range 0..31, 0 used");
        node.layer = 0;
    }
    field("active", node.active, node.hasActive);
    field("position", node.position, node.hasPosition);
    field("rotation", node.rotation, node.hasRotation);
    field("scale", node.scale, node.hasScale);
    node.owner = st.tmpl;

    Json comps = j["components"];
    if (!comps.IsNull()) {
        if (!comps.IsArray()) {
            ctx.Error("\"components\" must be an array");
        } else {
            for (std::size_t i = 0; i < comps.Size(); ++i) {
                Json c = comps.At(i);
                if (!c.IsObject() || !c["type"].IsString()) {
                    ctx.where = path + ".components[" + std::to_string(i) + "]";
                    ctx.Error("a component needs a \"type\" string");
                    ctx.where = path;
                    continue;
                }
                // Checked once here, as the template loads, not at every copy made of it;
                // unknown types are reported when a copy is made.
                std::string_view type = c["type"].AsStringView();
                if (ComponentRegistry::KeyCheck check = ComponentRegistry::FindKeyCheck(type)) {
                    ctx.where = path + ":" + std::string(type);
                    check(c, ctx);
                    ctx.where = path;
                }
            }
            node.components = comps;
        }
    }
    Json nested = j["template"];
    if (!nested.IsNull()) {
        std::string name;
        if (!ReadValue(nested, name, ctx)) {
            ctx.Error("\"template\" must be a template name");
        } else if (st.loading->count(name)) {
            ctx.Error("template includes itself: " + name);
        } else {
            node.nested = Templates::Load(name);
            if (!node.nested) ctx.Error("nested template not loaded: " + name);
        }
    }
    Json kids = j["children"];
    if (!kids.IsNull()) {
        if (!kids.IsArray()) {
            ctx.Error("\"children\" must be an array");
        } else {
            for (std::size_t i = 0; i < kids.Size(); ++i) {
                auto child = ParseNode(kids.At(i), st, path + "/" + std::to_string(i), depth + 1);
                if (child) node.children.push_back(std::move(child));
            }
        }
    }
    return true;
}

std::unique_ptr<TemplateNode> ParseNode(const Json& j, ParseState& st, const std::string& path,
                                        int depth) {
    auto node = std::make_unique<TemplateNode>();
    if (!ParseNodeInto(*node, j, st, path, depth)) return nullptr;
    return node;
}

std::shared_ptr<const Template> Build(std::shared_ptr<JsonDocument> doc, std::string_view name,
                                      std::string_view file) {
    auto t = std::make_shared<Template>();
    t->name = std::string(name);
    t->file = std::string(file);
    t->document = std::move(doc);
    ParseState st{t.get(), {}, &LoadingStack()};
    st.ctx.file = t->file;
    t->root = ParseNode(t->document->Root(), st, t->name, 0);
    if (!t->root) return nullptr;
    return t;
}

std::map<std::string, std::shared_ptr<const Template>>& Cache() {
    static std::map<std::string, std::shared_ptr<const Template>> c;
    return c;
}

std::shared_ptr<const Template> LoadKind(std::string_view kind, std::string_view name) {
    std::string key = std::string(kind) + "/" + std::string(name);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<const Template> t;
    if (auto doc = Assets::ReadJson(kind, name)) {
        LoadingStack().insert(std::string(name));
        t = Build(std::move(doc), name, Assets::PathOf(kind, name));
        LoadingStack().erase(std::string(name));
    }
    cache[key] = t;  // failures are remembered too: one error line, not one per use
    return t;
}

}  // namespace

std::shared_ptr<const Template> Templates::Load(std::string_view name) {
    return LoadKind("templates", name);
}

std::shared_ptr<const Template> Templates::LoadLevel(std::string_view name) {
    return LoadKind("levels", name);
}

std::shared_ptr<const Template> Templates::Parse(std::string_view text, std::string_view file) {
    auto doc = std::make_shared<JsonDocument>(JsonDocument::Parse(text));
    if (!doc->Ok()) {
        Assets::LogParseError(file, doc->Error());
        return nullptr;
    }
    return Build(std::move(doc), file, file);
}

void Templates::ClearCache() {
    Cache().clear();
}

// ---------------------------------------------------------------- instantiation

namespace {

struct Builder {
    std::string file;
    ReadContext ctx;  // reused for every component: no strings made unless an error is logged

    GameObject* Node(const std::shared_ptr<const TemplateNode>& nodePtr, Transform* parent,
                     std::vector<NodeFixup>& fixups, const std::string& path) {
        const TemplateNode& node = *nodePtr;
        GameObject* go;
        if (node.nested && node.nested->root) {
            // A copy of another template, its references resolved against its own root.
            std::shared_ptr<const TemplateNode> inner(node.nested, node.nested->root.get());
            std::vector<NodeFixup> innerFixups;
            Builder nestedBuilder{node.nested->file, {}};
            go = nestedBuilder.Node(inner, parent, innerFixups, node.nested->name);
            nestedBuilder.Resolve(go, innerFixups);
            if (node.hasName) go->SetName(node.name);
        } else {
            go = GameObject::Create(node.name, parent);
        }
        go->SetSource(nodePtr);
        if (node.hasTag || !node.nested) go->SetTag(node.tag);
        if (node.hasLayer || !node.nested) go->SetLayer(node.layer);
        Transform* t = go->GetTransform();
        if (node.hasPosition || !node.nested) t->SetLocalPosition(node.position);
        if (node.hasRotation || !node.nested) t->SetLocalRotation(node.rotation);
        if (node.hasScale || !node.nested) t->SetLocalScale(node.scale);
        AddComponents(go, node, fixups, path);
        for (const auto& child : node.children) {
            std::shared_ptr<const TemplateNode> c(nodePtr, child.get());
            Node(c, t, fixups, child->name);
        }
        if (node.hasActive || !node.nested) go->SetActive(node.active);
        return go;
    }

    void AddComponents(GameObject* go, const TemplateNode& node, std::vector<NodeFixup>& fixups,
                       const std::string& path) {
        const Json& comps = node.components;
        if (comps.Size() == 0) return;
        if (ctx.file.empty()) ctx.file = file;
        ctx.fixups = &fixups;
        for (std::size_t i = 0; i < comps.Size(); ++i) {
            Json c = comps.At(i);
            std::string_view type = c["type"].AsStringView();
            ctx.where = path;
            ctx.where += ':';
            ctx.where += type;
            ctx.field = nullptr;
            ctx.index = -1;
            const ComponentRegistry::Factory* f = ComponentRegistry::Find(type);
            if (!f) {
                ctx.Error("unknown component type, skipped");
                continue;
            }
            Component* made = (*f)(*go, c, ctx);
            if (made && c["enabled"].IsBool()) made->SetEnabled(c["enabled"].AsBool());
        }
    }

    void Resolve(GameObject* root, std::vector<NodeFixup>& fixups) {
        ReadContext ctx;
        ctx.file = file;
        for (NodeFixup& fx : fixups) {
            Transform* t =
                fx.path.empty() ? root->GetTransform() : root->GetTransform()->Find(fx.path);
            if (!t) {
                ctx.Error("reference not found: #" + fx.path);
                continue;
            }
            Component* typed = nullptr;
            if (!fx.typeName.empty()) {
                // "Type[n]": the n-th component of that type on the node (from 0).
                std::string_view type = fx.typeName;
                int wanted = 0;
                if (const std::size_t open = type.find('[');
                    open != std::string_view::npos && type.back() == ']') {
                    wanted = std::atoi(std::string(type.substr(open + 1)).c_str());
                    type = type.substr(0, open);
                }
                for (const auto& c : t->GetGameObject()->Components())
                    if (type == c->TypeName() && wanted-- == 0) {
                        typed = c.get();
                        break;
                    }
                if (!typed) {
                    ctx.Error("no component " + fx.typeName + " on #" + fx.path);
                    continue;
                }
            }
            fx.assign(t->GetGameObject(), typed);
        }
    }
};

}  // namespace

GameObject* Templates::InstantiateNode(const std::shared_ptr<const TemplateNode>& node,
                                       Transform* parent) {
    if (!node) return nullptr;
    Builder b{node->owner ? node->owner->file : std::string("<template>"), {}};
    std::vector<NodeFixup> fixups;
    Scene::BeginCreationBatch();
    GameObject* go = b.Node(node, parent, fixups, node->name);
    b.Resolve(go, fixups);
    Scene::EndCreationBatch();
    return go;
}

GameObject* Templates::Instantiate(const std::shared_ptr<const Template>& tmpl, Transform* parent) {
    if (!tmpl || !tmpl->root) return nullptr;
    return InstantiateNode(std::shared_ptr<const TemplateNode>(tmpl, tmpl->root.get()), parent);
}

GameObject* Templates::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    if (!original->Source()) {
        Log::Error("Cannot copy " + original->Name() + ": it was not made from a template");
        return nullptr;
    }
    Transform* src = original->GetTransform();
    Vector3 p = src->LocalPosition(), s = src->LocalScale();
    Quaternion r = src->LocalRotation();
    Scene::BeginCreationBatch();
    GameObject* go = InstantiateNode(original->Source(), parent);
    go->GetTransform()->SetLocalPosition(p);
    go->GetTransform()->SetLocalRotation(r);
    go->GetTransform()->SetLocalScale(s);
    Scene::EndCreationBatch();
    return go;
}

}  // namespace eng

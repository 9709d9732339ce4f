/*
 * Keeps the table of component types and turns JSON documents into shared, immutable template
 * trees, then builds live objects from those trees. Loading goes from the cache through the
 * parser, which recurses into the loader for each nested template and checks depth, object and
 * component limits as it goes. Work that does not depend on a copy, such as finding component
 * types and planning their fields, is done at load. Building is two passes: objects and components
 * are made first while node references are queued, then the queue is resolved against the finished
 * tree. The registry, cache, loading set and depth chain are static and have no lock, so loads
 * must not overlap on different threads.
 */
#include "engine/data/Template.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/scene/Scene.h"

namespace eng {

// ---------------------------------------------------------------- registry

namespace {
// Entries are never erased: a type's entry stays where it is for the run.
std::map<std::string, ComponentType, std::less<>>& Types() {
    // Created on first call, so registrations that run during static initialisation find it ready
    // whatever their order. The transparent std::less<> allows look-ups by string_view without
    // building a string.
    static std::map<std::string, ComponentType, std::less<>> t;
    return t;
}
}  // namespace

void ComponentRegistry::Add(const std::string& name, Factory factory, KeyCheck check,
                            Planner planner, Maker maker, Schema schema, IsA isA) {
    // Registering a name twice overwrites the entry in place. Templates loaded earlier keep their
    // pointer to it and see the new functions, which is why the builder compares planners before
    // using a stored plan.
    ComponentType& t = Types()[name];
    t.schema = schema;
    t.isA = isA;
    t.factory = std::move(factory);
    t.check = check;
    // Planner and maker are kept as a pair or not at all: a plan is of use to a maker alone, and a
    // maker needs a plan. With either one absent, components of the type are made by the factory.
    t.planner = planner && maker ? planner : nullptr;
    t.maker = planner && maker ? maker : nullptr;
}

const ComponentType* ComponentRegistry::FindType(std::string_view name) {
    auto& t = Types();
    auto it = t.find(name);
    return it == t.end() ? nullptr : &it->second;
}

ComponentRegistry::KeyCheck ComponentRegistry::FindKeyCheck(std::string_view name) {
    const ComponentType* t = FindType(name);
    // Null means either that the name is unknown or that its type registered no check.
    return t ? t->check : nullptr;
}

const ComponentRegistry::Factory* ComponentRegistry::Find(std::string_view name) {
    const ComponentType* t = FindType(name);
    return t ? &t->factory : nullptr;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (auto& [k, v] : Types()) out.push_back(k);
    return out;
}

// ---------------------------------------------------------------- parsing

namespace {

constexpr int kMaxDepth = TemplateLimits::kMaxDepth;

// Templates nest others while they parse: the depth and the refusals of the whole chain
// of files being loaded, so a chain of files cannot nest deeper than one file may.
struct LoadChain {
    int base = 0;          // depth, in the outermost template, of the root being parsed
    bool tooDeep = false;  // the last load failed for depth (already reported)
};
LoadChain& Chain() {
    static LoadChain c;
    return c;
}

// State of one file's parse; a nested file gets its own. Two kinds of failure are kept apart: ok
// set to false refuses the whole template, while a function returning false with ok still true
// drops one node and lets its siblings continue.
struct ParseState {
    Template* tmpl;
    ReadContext ctx;
    std::set<std::string>* loading;
    bool ok = true;
    bool tooDeep = false;  // refused for depth: the templates nesting this one are refused too
    // Levels from this file's root down to its deepest node, nested templates included. It does
    // not depend on where the file is used, so a cached template can be tested against any depth.
    int height = 0;
    std::size_t nodes = 0;
};

// Keys ("templates/door") of the files whose parse is still under way, used to detect inclusion
// cycles.
std::set<std::string>& LoadingStack() {
    static std::set<std::string> s;
    return s;
}

std::unique_ptr<TemplateNode> ParseNode(const Json& j, ParseState& st, const std::string& path,
                                        int depth);

bool ParseNodeInto(TemplateNode& node, const Json& j, ParseState& st, const std::string& path,
                   int depth) {
    if (!st.ok) return false;
    // Costs this node alone, because ok stays true. For the root it still means no template, as
    // Build finds no root.
    if (!j.IsObject()) {
        st.ctx.where = path;
        st.ctx.Error("a node must be a JSON object");
        return false;
    }
    // depth counts from the root of the outermost template, not from this file's root, so the
    // limit covers the whole chain of nested files.
    if (depth > kMaxDepth) {
        st.ctx.where = path;
        st.ctx.field = nullptr;
        st.ctx.Error("nodes nested deeper than " + std::to_string(kMaxDepth) +
                     " levels (nested templates counted); template refused");
        st.ok = false;
        st.tooDeep = true;
        return false;
    }
    if (++st.nodes > TemplateLimits::kMaxNodes) {
        st.ctx.where = path;
        st.ctx.field = nullptr;
        st.ctx.Error("more than " + std::to_string(TemplateLimits::kMaxNodes) +
                     " objects (nested templates counted); template refused");
        st.ok = false;
        return false;
    }
    // Made relative to this file again: with a base of 3, a node at depth 5 gives a height of 2.
    st.height = std::max(st.height, depth - Chain().base);
    ReadContext& ctx = st.ctx;
    ctx.where = path;
    ctx.field = nullptr;
    ctx.index = -1;  // A misspelt key would change nothing without a word: each is one error line.
    static constexpr std::string_view kNodeKeys[] = {"name",     "tag",      "layer", "active",
                                                     "position", "rotation", "scale", "components",
                                                     "children", "template"};
    for (const std::string& key : j.Keys())
        if (std::find(std::begin(kNodeKeys), std::end(kNodeKeys), key) == std::end(kNodeKeys)) {
            ctx.field = key.c_str();
            ctx.Error("unknown key, ignored" +
                      UnknownKeyHint(key, {std::begin(kNodeKeys), std::end(kNodeKeys)}));
            // field points into key, which is gone after the loop, so it must not stay set for
            // later error lines.
            ctx.field = nullptr;
        }
    // Reads one optional key. An absent, null or refused value leaves both the default and the has
    // flag alone; the flag later decides whether this node overrides the root of its nested
    // template.
    auto field = [&](const char* key, auto& out, bool& has) {
        Json v = j[key];
        if (v.IsNull()) return;
        ctx.where = path + "." + key;
        if (ReadValue(v, out, ctx))
            has = true;
        else
            ctx.Refused(v);
        ctx.where = path;
    };
    field("name", node.name, node.hasName);
    field("tag", node.tag, node.hasTag);
    // Names make the paths of error lines and references: a megabyte name is no name.
    constexpr std::size_t kMaxName = 256;
    if (node.name.size() > kMaxName || node.tag.size() > kMaxName) {
        ctx.Error("name or tag longer than " + std::to_string(kMaxName) + " bytes, default kept");
        if (node.name.size() > kMaxName) {
            // Clearing the flag as well lets a node with a nested template keep that template's
            // own root name. The tag below works the same way.
            node.name = "GameObject";
            node.hasName = false;
        }
        if (node.tag.size() > kMaxName) {
            node.tag = "Untagged";
            node.hasTag = false;
        }
    }
    field("layer", node.layer, node.hasLayer);
    // hasLayer is left as it was, so on a node with a nested template an out-of-range layer puts 0
    // on the copy instead of the nested root's layer.
    if (node.layer < 0 || node.layer > 31) {
        ctx.Error("layer out of range 0..31, 0 used");
        node.layer = 0;
    }
    field("active", node.active, node.hasActive);
    field("position", node.position, node.hasPosition);
    field("rotation", node.rotation, node.hasRotation);
    field("scale", node.scale, node.hasScale);
    // Lets a copy made from a single node still name the right file in its error lines.
    node.owner = st.tmpl;

    Json comps = j["components"];
    if (!comps.IsNull()) {
        if (!comps.IsArray()) {
            ctx.Error("\"components\" must be an array");
        } else if (comps.Size() > TemplateLimits::kMaxComponents) {
            ctx.Error("more than " + std::to_string(TemplateLimits::kMaxComponents) +
                      " components on one object; template refused");
            st.ok = false;
            return false;
        } else {
            // One slot per array element, bad ones included, so compiled[i] matches components[i].
            node.compiled.resize(comps.Size());
            for (std::size_t i = 0; i < comps.Size(); ++i) {
                Json c = comps.At(i);
                TemplateComponent& tc = node.compiled[i];
                tc.fields = c;
                if (!c.IsObject() || !c["type"].IsString()) {
                    // Kept, typeless: each copy reports it as an unknown type, as before.
                    ctx.where = path + ".components[" + std::to_string(i) + "]";
                    ctx.Error("a component needs a \"type\" string");
                    ctx.where = path;
                    continue;
                }
                // Checked once here, as the template loads, not at every copy made of it;
                // unknown types are reported when a copy is made.
                std::string_view type = c["type"].AsStringView();
                tc.type = type;
                // Anything but a boolean is passed over, and the builder then leaves the
                // component's own enabled state alone.
                if (Json enabled = c["enabled"]; enabled.IsBool()) tc.enabled = enabled.AsBool();
                // May be null when the type is not registered yet; the builder looks the name up
                // again at each copy.
                tc.kind = ComponentRegistry::FindType(type);
                if (tc.kind && tc.kind->planner) {
                    tc.kind->planner(c, tc.plan);
                    // The plan holds positions in one field list, so it has meaning only with the
                    // planner that wrote it. Remembering which one lets the builder notice a type
                    // registered anew since.
                    tc.plannedWith = tc.kind->planner;
                }
                if (ComponentRegistry::KeyCheck check = tc.kind ? tc.kind->check : nullptr) {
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
            // LoadKind adds a file's key before parsing it, so longer cycles are found too: if a
            // nests b and b nests a, both keys are present when b asks for a. The node then stays,
            // without the nested content.
            ctx.Error("\"template\" must be a template name");
        } else if (st.loading->count("templates/" + name)) {
            ctx.Error("template includes itself: " + name);
        } else {
            LoadChain& chain = Chain();
            // Load takes the depth of the nested root from chain.base, so it is changed for the
            // call and put back afterwards; heights computed later in this file depend on the old
            // value.
            const int outerBase = chain.base;
            // Each nested file counts a level, so root-on-root chains are bounded too.
            chain.base = depth + 1;
            chain.tooDeep = false;
            node.nested = Templates::Load(name);
            // A cached template comes back without a depth check, so its height is tested here
            // against this place. One of height 3 fits under a node at depth kMaxDepth - 4 (the
            // sum is exactly kMaxDepth), but not a level further down.
            const bool tooDeep =
                chain.tooDeep || (node.nested && depth + 1 + node.nested->height > kMaxDepth);
            chain.base = outerBase;
            chain.tooDeep = false;
            ctx.where = path;
            ctx.field = nullptr;
            if (tooDeep) {
                // Reported where the depth ran out (or here, for a template loaded before).
                if (node.nested)
                    ctx.Error("nested template " + name + " makes nodes nested deeper than " +
                              std::to_string(kMaxDepth) + " levels; template refused");
                st.ok = false;
                st.tooDeep = true;
                return false;
            }
            // A nested template missing for another reason than depth refuses nothing: the node is
            // kept and built as a plain object.
            if (!node.nested) {
                ctx.Error("nested template not loaded: " + name);
            } else {
                // With a base of 0, a node at depth 2 and a nested height of 3, the height becomes
                // 2 + 1 + 3 = 6.
                st.height = std::max(st.height, depth - outerBase + 1 + node.nested->height);
                // nodeCount is at least 1, since a built template counted its root, so the
                // subtraction cannot wrap. A template nested twice is counted twice, as each use
                // makes its own objects: 10 nodes so far and a nested count of 5 give 14.
                st.nodes += node.nested->nodeCount - 1;  // its root is this node
                if (st.nodes > TemplateLimits::kMaxNodes) {
                    ctx.Error("more than " + std::to_string(TemplateLimits::kMaxNodes) +
                              " objects (nested templates counted); template refused");
                    st.ok = false;
                    return false;
                }
            }
        }
    }
    Json kids = j["children"];
    if (!kids.IsNull()) {
        if (!kids.IsArray()) {
            ctx.Error("\"children\" must be an array");
        } else {
            for (std::size_t i = 0; i < kids.Size() && st.ok; ++i) {
                // The number in the path is the place in the JSON array, so it still points at the
                // right element after an earlier child was dropped.
                auto child = ParseNode(kids.At(i), st, path + "/" + std::to_string(i), depth + 1);
                if (child) node.children.push_back(std::move(child));
            }
            if (!st.ok) return false;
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

// Parses a document into a template that owns it, because nodes and queued references keep views
// into its text. Returns null when the root is bad or a limit was passed, and the partly built
// tree goes with it.
std::shared_ptr<const Template> Build(std::shared_ptr<JsonDocument> doc, std::string_view name,
                                      std::string_view file) {
    auto t = std::make_shared<Template>();
    t->name = std::string(name);
    t->file = std::string(file);
    t->document = std::move(doc);
    ParseState st{t.get(), {}, &LoadingStack()};
    st.ctx.file = t->file;
    t->root = ParseNode(t->document->Root(), st, t->name, Chain().base);
    // Written on success too, so that the caller does not read a value left by some earlier load.
    Chain().tooDeep = st.tooDeep;
    if (!t->root || !st.ok) return nullptr;
    t->height = st.height;
    t->nodeCount = st.nodes;
    return t;
}

// A null tmpl is a remembered failure. tooDeepFrom tells whether that failure is final (negative)
// or depends on the depth of use.
struct CacheEntry {
    std::shared_ptr<const Template> tmpl;
    // Refused for depth when its root sat this deep: deeper uses are refused without a
    // parse, a shallower one parses it again (it may fit there).
    int tooDeepFrom = -1;
};

std::map<std::string, CacheEntry>& Cache() {
    static std::map<std::string, CacheEntry> c;
    return c;
}

std::shared_ptr<const Template> LoadKind(std::string_view kind, std::string_view name) {
    std::string key = std::string(kind) + "/" + std::string(name);
    auto& cache = Cache();
    LoadChain& chain = Chain();
    // An entry refused at depth 30 is refused again at 30 or deeper, with chain.tooDeep set so
    // that the nesting template is refused as well. Asked for at depth 20, it falls through and is
    // parsed again.
    if (auto it = cache.find(key); it != cache.end()) {
        if (it->second.tooDeepFrom < 0) return it->second.tmpl;
        if (chain.base >= it->second.tooDeepFrom) {
            chain.tooDeep = true;
            return nullptr;
        }
    }
    std::shared_ptr<const Template> t;
    bool tooDeep = false;
    if (auto doc = Assets::ReadJson(kind, name)) {
        // The key stays in the set just for the parse, so the same template may be nested several
        // times side by side.
        LoadingStack().insert(key);
        t = Build(std::move(doc), name, Assets::PathOf(kind, name));
        LoadingStack().erase(key);
        // Picked up only if a document was parsed; a file that could not be read counts as a final
        // failure, not one of depth.
        tooDeep = chain.tooDeep;
    }
    // Failures are remembered too: one error line, not one per use.
    cache[key] = {t, tooDeep ? chain.base : -1};
    chain.tooDeep = tooDeep;
    return t;
}

}  // namespace

std::shared_ptr<const Template> Templates::Load(std::string_view name) {
    return LoadKind("templates", name);
}

// Levels have keys of their own, so a level and a template may share a name.
std::shared_ptr<const Template> Templates::LoadLevel(std::string_view name) {
    return LoadKind("levels", name);
}

// The result is not cached, and the text is not in the loading set. Templates that it nests by
// name do go through the cache.
std::shared_ptr<const Template> Templates::Parse(std::string_view text, std::string_view file) {
    auto doc = std::make_shared<JsonDocument>(JsonDocument::Parse(text));
    if (!doc->Ok()) {
        Assets::LogParseError(file, doc->Error());
        return nullptr;
    }
    return Build(std::move(doc), file, file);
}

void Templates::ClearCache() {
    // Templates still in use live on through the shared pointers held elsewhere. Remembered
    // failures go too, so those files are tried again at the next load.
    Cache().clear();
}

void Templates::ForgetLevel(std::string_view name) {
    auto& cache = Cache();
    auto it = cache.find("levels/" + std::string(name));
    // A failed level stays remembered, so asking for it again does not repeat its error lines.
    if (it != cache.end() && it->second.tmpl) cache.erase(it);
}

// ---------------------------------------------------------------- instantiation

namespace {

// Finds nodes by path as Transform::Find does (the first child of a name wins), with the
// children of a busy parent indexed by name on first use: a level of n platforms resolves
// its n references in linear time.
class PathIndex {
public:
    Transform* Find(Transform* root, std::string_view path) {
        // An empty path gives the root itself, and empty parts are skipped: "a//b" finds the same
        // node as "a/b". A null root gives null.
        Transform* cur = root;
        while (cur && !path.empty()) {
            const std::size_t slash = path.find('/');
            const std::string_view part = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            if (!part.empty()) cur = Child(cur, part);
        }
        return cur;
    }

private:
    static constexpr std::size_t kIndexFrom = 16;  // fewer children are searched in turn

    Transform* Child(Transform* parent, std::string_view name) {
        const std::vector<Transform*>& kids = parent->Children();
        if (kids.size() < kIndexFrom) {
            for (Transform* c : kids)
                if (c->GetGameObject()->Name() == name) return c;
            return nullptr;
        }
        auto [it, made] = _byParent.try_emplace(parent);
        // try_emplace keeps the first child of each name, matching the plain search above. The
        // keys are views of the objects' names, so no object may be renamed, and no child added or
        // removed, while the index is in use.
        if (made)
            for (Transform* c : kids) it->second.try_emplace(c->GetGameObject()->Name(), c);
        auto found = it->second.find(name);
        return found == it->second.end() ? nullptr : found->second;
    }

    std::unordered_map<const Transform*, std::unordered_map<std::string_view, Transform*>>
        _byParent;
};

// The name of the object a node builds: a nested template's root name unless it gives one.
const std::string& BuiltName(const TemplateNode& node) {
    if (node.nested && node.nested->root && !node.hasName) return node.nested->root->name;
    return node.name;
}

// Builds the nodes of one template file. Node must finish the whole tree before Resolve runs,
// because a reference may point to a node that is created later than the component holding it.
struct Builder {
    std::string file;
    ReadContext ctx;  // reused for every component: no strings made unless an error is logged

    // path: the node's path from the template root, for error lines; children append to
    // it and take their part off again, so one buffer serves the whole tree.
    GameObject* Node(std::shared_ptr<const TemplateNode> nodePtr, Transform* parent,
                     std::vector<NodeFixup>& fixups, std::string& path) {
        const TemplateNode& node = *nodePtr;
        GameObject* go;
        if (node.nested && node.nested->root) {
            // A copy of another template, its references resolved against its own root.
            std::shared_ptr<const TemplateNode> inner(node.nested, node.nested->root.get());
            // A separate list keeps the nested template's "#path" texts relative to its own root;
            // in the outer list they would be looked up from the wrong node.
            std::vector<NodeFixup> innerFixups;
            Builder nestedBuilder{node.nested->file, {}};
            std::string innerPath = node.nested->name;
            go = nestedBuilder.Node(std::move(inner), parent, innerFixups, innerPath);
            // Done before this node's own components and children are added, so a reference inside
            // the nested template cannot pick up a component that the outer node brings.
            nestedBuilder.Resolve(go, innerFixups);
            if (node.hasName) go->SetName(node.name);
        } else {
            go = GameObject::Create(node.name, parent);
        }
        // node remains valid after the move because the object now shares ownership of it. For a
        // nested template this replaces the source set by the inner builder, so copying the object
        // later repeats the outer node's overrides as well.
        go->SetSource(std::move(nodePtr));
        const std::shared_ptr<const TemplateNode>& source = go->Source();
        // A plain node writes every value, defaults included; a nested one writes just those its
        // JSON gave. If the nested root has layer 5 and this node names none, the copy stays on 5.
        if (node.hasTag || !node.nested) go->SetTag(node.tag);
        if (node.hasLayer || !node.nested) go->SetLayer(node.layer);
        Transform* t = go->GetTransform();
        if (node.hasPosition || !node.nested) t->SetLocalPosition(node.position);
        if (node.hasRotation || !node.nested) t->SetLocalRotation(node.rotation);
        if (node.hasScale || !node.nested) t->SetLocalScale(node.scale);
        AddComponents(go, node, fixups, path);
        // The existing children are added in because a nested template may already have put some
        // here.
        if (!node.children.empty()) t->ReserveChildren(t->ChildCount() + node.children.size());
        for (const auto& child : node.children) {
            // Error lines name the node by its path from the template root.
            const std::size_t mark = path.size();
            path += '/';
            path += BuiltName(*child);
            // The pointer to the child shares ownership with the parent's source, so any object of
            // the copy keeps the nodes it came from alive.
            Node(std::shared_ptr<const TemplateNode>(source, child.get()), t, fixups, path);
            path.resize(mark);
        }
        // Applied last, once the components and the subtree exist.
        if (node.hasActive || !node.nested) go->SetActive(node.active);
        return go;
    }

    void AddComponents(GameObject* go, const TemplateNode& node, std::vector<NodeFixup>& fixups,
                       const std::string& path) {
        if (node.compiled.empty()) return;
        if (ctx.file.empty()) ctx.file = file;
        // Set at each call, since ctx is reused and the readers queue their references into
        // whatever list it points to.
        ctx.fixups = &fixups;
        for (const TemplateComponent& tc : node.compiled) {
            ctx.where = path;
            ctx.where += ':';
            ctx.where += tc.type;
            ctx.field = nullptr;
            ctx.index = -1;
            Component* made;
            // The quick path needs the type found at load and still registered with the same
            // planner. Otherwise the factory reads the raw JSON, which is right for any field
            // list.
            if (tc.kind && tc.kind->maker && tc.kind->planner == tc.plannedWith) {
                made = tc.kind->maker(*go, tc.plan, ctx);
            } else {
                // Not known as the template loaded (or made only through a factory).
                const ComponentRegistry::Factory* f = ComponentRegistry::Find(tc.type);
                if (!f) {
                    ctx.Error("unknown component type, skipped");
                    continue;
                }
                made = (*f)(*go, tc.fields, ctx);
            }
            if (made && tc.enabled >= 0) made->SetEnabled(tc.enabled == 1);
        }
    }

    // Fills the queued fields. Each slot is a raw address inside a component or one of its lists,
    // so nothing may move or destroy these between Node and this call. A reference that fails with
    // an error line skips assign and leaves its field untouched.
    void Resolve(GameObject* root, std::vector<NodeFixup>& fixups) {
        ReadContext fixCtx;
        fixCtx.file = file;
        PathIndex index;
        for (NodeFixup& fx : fixups) {
            Transform* t = index.Find(root->GetTransform(), fx.path);
            if (!t) {
                fixCtx.Error("reference not found: #" + std::string(fx.path));
                continue;
            }
            Component* typed = nullptr;
            if (!fx.typeName.empty()) {
                // "Type[n]": the n-th component of that type on the node (from 0).
                std::string_view type = fx.typeName;
                int wanted = 0;
                if (const std::size_t open = type.find('[');
                    open != std::string_view::npos && type.back() == ']') {
                    // For "Door[1]", atoi reads "1]" as 1. The loop below lowers the count only on
                    // a matching type, so the first Door takes it to 0 and the second is chosen.
                    // Text that is not a number counts as 0.
                    wanted = std::atoi(std::string(type.substr(open + 1)).c_str());
                    type = type.substr(0, open);
                }
                for (const auto& c : t->GetGameObject()->Components())
                    if (type == c->TypeName() && wanted-- == 0) {
                        typed = c.get();
                        break;
                    }
                if (!typed) {
                    fixCtx.Error("no component " + std::string(fx.typeName) + " on #" +
                                 std::string(fx.path));
                    continue;
                }
            }
            if (!fx.declaredType.empty()) {
                // The field's type is known here by name only: the registry tells which
                // component is one (the named one, if it is, else the node's first).
                const ComponentType* kind = ComponentRegistry::FindType(fx.declaredType);
                if (!kind || !kind->isA) {
                    fixCtx.Error("reference to unregistered type " + std::string(fx.declaredType) +
                                 ": #" + std::string(fx.path));
                    continue;
                }
                if (typed) {
                    // A named component of another type becomes null, and the field is then
                    // assigned as empty.
                    if (!kind->isA(*typed)) typed = nullptr;
                } else {
                    for (const auto& c : t->GetGameObject()->Components())
                        if (kind->isA(*c) && !c->IsPendingDestroy()) {
                            typed = c.get();
                            break;
                        }
                }
            }
            // typed may be null here: a Field reference then searches the node for its own type,
            // while one declared by name becomes empty.
            fx.assign(fx.slot, t->GetGameObject(), typed);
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
    std::string path = node->name;
    GameObject* go = b.Node(node, parent, fixups, path);
    // Inside the batch, so references are filled in before the creation batch ends.
    b.Resolve(go, fixups);
    Scene::EndCreationBatch();
    return go;
}

GameObject* Templates::Instantiate(const std::shared_ptr<const Template>& tmpl, Transform* parent) {
    if (!tmpl || !tmpl->root) return nullptr;
    // This pointer addresses the root node but shares ownership of the whole template, which
    // therefore outlives its removal from the cache.
    return InstantiateNode(std::shared_ptr<const TemplateNode>(tmpl, tmpl->root.get()), parent);
}

// Makes a new copy from the template node behind original, not from its live state: components and
// children come out as the template gives them, and just the local position, rotation and scale
// are carried over.
GameObject* Templates::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    if (!original->Source()) {
        Log::Error("Cannot copy " + original->Name() + ": it was not made from a template");
        return nullptr;
    }
    Transform* src = original->GetTransform();
    Vector3 p = src->LocalPosition(), s = src->LocalScale();
    Quaternion r = src->LocalRotation();
    // InstantiateNode opens a batch of its own inside this one, so the transform is in place
    // before the outer batch ends.
    Scene::BeginCreationBatch();
    GameObject* go = InstantiateNode(original->Source(), parent);
    go->GetTransform()->SetLocalPosition(p);
    go->GetTransform()->SetLocalRotation(r);
    go->GetTransform()->SetLocalScale(s);
    Scene::EndCreationBatch();
    return go;
}

}  // namespace eng

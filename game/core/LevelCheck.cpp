/*
 * Checks a level template as data, without building it, and reports the first problem found. Check
 * makes sure there is a root with a Level component, then Checker walks the nodes depth first and
 * tests the components written on them. Helpers see through nested templates, so names, children
 * and types match the object a node would build. References are resolved through a NodeIndex
 * shared by the whole walk. The first failure fills the caller's Problem and ends the walk through
 * a chain of false returns; on success Problem is left untouched.
 */
#include "game/core/LevelCheck.h"

#include <unordered_map>
#include <vector>

#include "engine/tween/Tween.h"
#include "game/core/ComponentProbe.h"
#include "game/core/RoadType.h"
#include "game/world/CheckPointStatus.h"
#include "game/world/Eat.h"
#include "game/world/FinishPlatform.h"
#include "game/world/Platform.h"
#include "game/world/StartPlatform.h"

namespace {

using eng::TemplateNode;

// A nested template without a name of its own on the node takes the name of the nested root,
// through as many levels of nesting as needed.
std::string NameOf(const TemplateNode& node) {
    if (node.nested && node.nested->root && !node.hasName) return NameOf(*node.nested->root);
    return node.name;
}

// The children of the object a node builds: a nested template's first, then its own.
void ChildrenOf(const TemplateNode& node, std::vector<const TemplateNode*>& out) {
    if (node.nested && node.nested->root) ChildrenOf(*node.nested->root, out);
    for (const auto& c : node.children) out.push_back(c.get());
}

// The component types on the object a node builds, in build order.
void TypesOf(const TemplateNode& node, std::vector<std::string>& out) {
    if (node.nested && node.nested->root) TypesOf(*node.nested->root, out);
    for (std::size_t i = 0; i < node.components.Size(); ++i)
        out.push_back(node.components.At(i)["type"].AsString());
}

// Nodes by path below a root: the first child of a name wins, as in the built level. The
// children of each node are indexed by name once, so checking n references takes linear time.
class NodeIndex {
public:
    // The index keeps raw pointers into the template, so the template must outlive it and must not
    // change meanwhile.
    explicit NodeIndex(const TemplateNode& root) : _root(root) {}

    // Paths start below the root: "Lane/Start" looks for Lane among the root's children, then
    // Start among Lane's. A part without a match makes the result null.
    const TemplateNode* Find(const std::string& path) {
        const TemplateNode* at = &_root;
        std::size_t start = 0;
        while (at && start <= path.size()) {
            // An empty path means the root itself, so "#" and "#:Level" both point there.
            if (path.empty()) return at;
            const std::size_t slash = path.find('/', start);
            const std::string part =
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            at = Child(*at, part);
            if (slash == std::string::npos) return at;
            start = slash + 1;
        }
        return nullptr;
    }

private:
    const TemplateNode* Child(const TemplateNode& parent, const std::string& name) {
        // The map entry is made on the first visit to a parent, and its children are listed just
        // that once.
        auto [it, made] = _children.try_emplace(&parent);
        if (made) {
            std::vector<const TemplateNode*> kids;
            ChildrenOf(parent, kids);
            // try_emplace does not overwrite, which is what lets the first child of a name win.
            // ChildrenOf lists nested children first, so they win over the node's own.
            for (const TemplateNode* k : kids) it->second.try_emplace(NameOf(*k), k);
        }
        auto found = it->second.find(name);
        return found == it->second.end() ? nullptr : found->second;
    }

    const TemplateNode& _root;
    std::unordered_map<const TemplateNode*, std::unordered_map<std::string, const TemplateNode*>>
        _children;
};

template <class Pred>
bool HasType(const TemplateNode& node, Pred pred) {
    std::vector<std::string> types;
    TypesOf(node, types);
    for (const std::string& t : types)
        if (pred(t)) return true;
    return false;
}

// The test for empty text must come before the look at its first character.
bool IsRef(const Json& j) {
    return j.IsString() && !j.AsString().empty() && j.AsString()[0] == '#';
}

// Made for a single Check call, as it holds references to the caller's template and Problem. index
// is initialised from root, so it must stay declared after it.
struct Checker {
    const TemplateNode& root;
    LevelCheck::Problem& problem;
    NodeIndex index{root};

    // The constant false lets a check record its problem and give up in one return statement.
    bool Fail(std::string where, std::string reason) {
        problem = {std::move(where), std::move(reason)};
        return false;
    }

    // The node a "#path" or "#path:Type" names, or null after recording why not.
    const TemplateNode* Resolve(const std::string& ref, const std::string& where) {
        // Callers test with IsRef first, since the first character is cut off unseen.
        // "#Lane/Start:Road" splits into path "Lane/Start" and type "Road"; without a colon the
        // type stays empty and any node at the path will do.
        std::string path = ref.substr(1), type;
        if (const std::size_t colon = path.find(':'); colon != std::string::npos) {
            type = path.substr(colon + 1);
            path.resize(colon);
        }
        const TemplateNode* node = index.Find(path);
        if (!node) {
            Fail(where, "reference not found: " + ref);
            return nullptr;
        }
        if (!type.empty() && !HasType(*node, [&](const std::string& t) { return t == type; })) {
            Fail(where, "no component " + type + " on " + ref);
            return nullptr;
        }
        return node;
    }

    // Tests whether a field's value can be read as one of the names of E. The value read is thrown
    // away; only success counts. A null field passes, so leaving it out is no problem.
    template <class E>
    bool KnownEnum(const Json& c, const char* field, const std::string& where, const char* what) {
        const Json v = c[field];
        if (v.IsNull()) return true;
        int out = 0;
        // Local to this call, so whatever the read notes in it is dropped and the failure is
        // reported through Problem instead.
        eng::ReadContext quiet;
        const int count = static_cast<int>(std::size(eng::EnumNames<E>::names));
        if (eng::ReadEnum(v, out, eng::EnumNames<E>::names, count, quiet)) return true;
        return Fail(where + "." + field, std::string("unknown ") + what + " " + v.Brief());
    }

    bool Road(const Json& c, const std::string& where) {
        if (!KnownEnum<RoadType>(c, "Type", where, "lane type")) return false;
        const Json list = c["Platforms"];
        if (!list.IsArray() || list.Size() == 0)
            return Fail(where + ".Platforms", "lane without platforms");
        // Each pass adds one node or returns, so after the loop the list is as long as Platforms
        // and front and back exist.
        std::vector<const TemplateNode*> platforms;
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const std::string at = where + ".Platforms[" + std::to_string(i) + "]";
            if (!IsRef(list.At(i))) return Fail(at, "not a reference: " + list.At(i).Brief());
            const TemplateNode* node = Resolve(list.At(i).AsString(), at);
            if (!node) return false;
            if (!HasType(*node,
                         [](const std::string& t) { return ComponentProbe::Is<Platform>(t); }))
                return Fail(at, "not a known platform kind: " + list.At(i).AsString());
            platforms.push_back(node);
        }
        // Order matters here: the first entry must be a start and the last a finish. A lane with a
        // single platform passes only if that node counts as both.
        if (!HasType(*platforms.front(),
                     [](const std::string& t) { return ComponentProbe::Is<StartPlatform>(t); }))
            return Fail(where + ".Platforms", "lane does not begin with a start platform");
        if (!HasType(*platforms.back(),
                     [](const std::string& t) { return ComponentProbe::Is<FinishPlatform>(t); }))
            return Fail(where + ".Platforms", "lane does not end with a finish platform");
        return true;
    }

    // Tests only that each entry leads to a Road. What the lane holds is tested by Road, when the
    // walk comes to that component.
    bool Level(const Json& c, const std::string& where) {
        const Json list = c["Roads"];
        if (!list.IsArray() || list.Size() == 0)
            return Fail(where + ".Roads", "level without lanes");
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const std::string at = where + ".Roads[" + std::to_string(i) + "]";
            if (!IsRef(list.At(i))) return Fail(at, "not a reference: " + list.At(i).Brief());
            const TemplateNode* node = Resolve(list.At(i).AsString(), at);
            if (!node) return false;
            if (!HasType(*node, [](const std::string& t) { return t == "Road"; }))
                return Fail(at, "no Road on " + list.At(i).AsString());
        }
        return true;
    }

    // The parts a moving, door or crumbling platform or a cannon cannot work without.
    bool LevelWorld(const Json& c, const std::string& type, const std::string& where) {
        // Looks only at the form of the value; that the target exists was settled by the reference
        // loop in Component, which runs first.
        auto needs = [&](const char* field) {
            if (IsRef(c[field])) return true;
            return Fail(where + "." + field, "missing reference");
        };
        auto needsList = [&](const char* field) {
            const Json list = c[field];
            if (list.IsArray() && list.Size() > 0) return true;
            return Fail(where + "." + field, "empty list");
        };
        if (type == "MovementPlatform") return needs("_finishTransform");
        if (type == "ShitPlatform")
            return needs("_eatPlatform") && needs("_leftDoor") && needs("_rightDoor");
        if (type == "CrusheblPlatform") {
            if (!needsList("_elementTransform") || !needs("_boxCollider")) return false;
            // Counted after needsList has shown a filled list. With 6 transforms, a mesh or
            // rigidbody list must have 6 entries too or be null; 5 fails.
            const std::size_t pieces = c["_elementTransform"].Size();
            for (const char* field : {"_elementMesh", "_elementRigidbody"}) {
                const Json list = c[field];
                if (!list.IsNull() && (!list.IsArray() || list.Size() != pieces))
                    return Fail(where + "." + field, "not one entry per piece");
            }
            return true;
        }
        if (type == "Cannon")
            return needsList("_path") &&
                   KnownEnum<eng::PathType>(c, "_pathType", where, "path type");
        return true;
    }

    bool Component(const Json& c, const std::string& where) {
        const std::string type = c["type"].AsString();
        // Every reference names a node of this level.
        for (const std::string& key : c.Keys()) {
            // Covers plain values and the direct entries of lists. It runs before the checks by
            // type, so those can rely on the references being good.
            const Json v = c[key];
            if (IsRef(v) && !Resolve(v.AsString(), where + "." + key)) return false;
            if (v.IsArray())
                for (std::size_t i = 0; i < v.Size(); ++i)
                    if (IsRef(v.At(i)) && !Resolve(v.At(i).AsString(), where + "." + key + "[" +
                                                                           std::to_string(i) + "]"))
                        return false;
        }
        // These checks add up: a platform passes the slot test and then still goes through the
        // ones for its own type.
        if (ComponentProbe::Is<Platform>(type) && !KnownEnum<Eat>(c, "_eat", where, "slot value"))
            return false;
        if (type == "CheckPointPlatform" &&
            !KnownEnum<CheckPointStatus>(c, "_pointStatus", where, "checkpoint status"))
            return false;
        if (!LevelWorld(c, type, where)) return false;
        if (type == "Road") return Road(c, where);
        if (type == "Level") return Level(c, where);
        return true;
    }

    // Tests a node's components before its children, so a parent's problem is reported first. The
    // place grows on the way down, as in "Level1/Lane:Road.Platforms[2]"; unlike a reference, it
    // begins with the root's name.
    bool Node(const TemplateNode& node, const std::string& path) {
        for (std::size_t i = 0; i < node.components.Size(); ++i) {
            const Json c = node.components.At(i);
            if (!Component(c, path + ":" + c["type"].AsString())) return false;
        }
        for (const auto& child : node.children)
            if (!Node(*child, path + "/" + NameOf(*child))) return false;
        return true;
    }
};

}  // namespace

bool LevelCheck::Check(const Template& level, Problem& problem) {
    if (!level.root) {
        problem = {level.name, "empty level"};
        return false;
    }
    // HasType also sees components from a nested template, so a root that gets its Level that way
    // is accepted.
    if (!HasType(*level.root, [](const std::string& t) { return t == "Level"; })) {
        problem = {NameOf(*level.root), "no Level component on the root"};
        return false;
    }
    Checker checker{*level.root, problem};
    return checker.Node(*level.root, NameOf(*level.root));
}

/*
 * Judges a level from its template tree, without building it, and lists what stops it from loading
 * or from being played through. ReadFaults runs Checker over the nodes for broken references,
 * unknown enum values and lacking parts; CheckAll adds PlayCheck, which measures the lanes in the
 * same list. The helpers before them describe a node as the object it builds, merging in the root
 * of a nested template. Pointers into the template serve as node identity, so the tree must stay
 * alive and unchanged during a check. Check and CheckReadable hand back the first problem, so the
 * order of the passes decides which one that is.
 */
#include "game/level/LevelCheck.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/core/Matrix4.h"
#include "engine/core/NearestName.h"
#include "engine/tween/Tween.h"
#include "game/core/ComponentProbe.h"
#include "game/core/RoadType.h"
#include "game/world/CheckPointPlatform.h"
#include "game/world/CheckPointStatus.h"
#include "game/world/Eat.h"
#include "game/world/FinishPlatform.h"
#include "game/world/Platform.h"
#include "game/world/StartPlatform.h"

namespace {

using eng::TemplateNode;

// A node that nests a template and gives no name of its own goes by the template root's name,
// through as many levels of nesting as there are. Paths in references are matched against this
// name, not against the raw name field.
std::string NameOf(const TemplateNode& node) {
    if (node.nested && node.nested->root && !node.hasName) return NameOf(*node.nested->root);
    return node.name;
}

// The children of the object a node builds: a nested template's first, then its own.
void ChildrenOf(const TemplateNode& node, std::vector<const TemplateNode*>& out) {
    // The nested children must come first: NodeIndex keeps the first child of a name, so on a
    // clash the template's child is the one a path finds.
    if (node.nested && node.nested->root) ChildrenOf(*node.nested->root, out);
    for (const auto& c : node.children) out.push_back(c.get());
}

// The component types on the object a node builds, in build order.
void TypesOf(const TemplateNode& node, std::vector<std::string>& out) {
    // The recursion reaches the innermost template before it adds anything, so a component the
    // node adds stands after those its template brings.
    if (node.nested && node.nested->root) TypesOf(*node.nested->root, out);
    for (std::size_t i = 0; i < node.components.Size(); ++i)
        out.push_back(node.components.At(i)["type"].AsString());
}

// Nodes by path below a root: the first child of a name wins, as in the built level. The
// children of each node are indexed by name once, so checking n references takes linear time.
class NodeIndex {
public:
    // Keeps a reference to the root and indexes nothing yet; a node's children are indexed when a
    // path first passes through it.
    explicit NodeIndex(const TemplateNode& root) : _root(root) {}

    // The pointer returned points into the template, so it stays good after the next call, which
    // overwrites just the kept chain.
    const TemplateNode* Find(const std::string& path) {
        return Chain(path, _found) ? _found.back() : nullptr;
    }

    /// The nodes from the root down to the one path names, both included; false when
    /// path names none.
    bool Chain(const std::string& path, std::vector<const TemplateNode*>& chain) {
        // Drops whatever an earlier call left. On failure the chain still holds the nodes reached
        // so far, so a caller has to look at the result before using it.
        chain.assign(1, &_root);
        // An empty path is the root itself, which is how "#" and "#:Level" refer to it.
        if (path.empty()) return true;
        std::size_t start = 0;
        // For "A/B" the first turn takes "A" and sets start to 2, the second finds no slash, takes
        // "B" and returns. The bound includes size() so that "A/" still looks up an empty last
        // part, which fails unless a child has an empty name.
        while (start <= path.size()) {
            const std::size_t slash = path.find('/', start);
            const std::string part =
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            const TemplateNode* at = Child(*chain.back(), part);
            if (!at) return false;
            chain.push_back(at);
            if (slash == std::string::npos) return true;
            start = slash + 1;
        }
        return false;
    }

private:
    const TemplateNode* Child(const TemplateNode& parent, const std::string& name) {
        // The entry is made even for a node without children, so an empty table also counts as
        // indexed and the node is not scanned again.
        auto [it, made] = _children.try_emplace(&parent);
        if (made) {
            std::vector<const TemplateNode*> kids;
            ChildrenOf(parent, kids);
            // try_emplace leaves an existing entry alone: of two children named "Stone", the first
            // in ChildrenOf's order stays.
            for (const TemplateNode* k : kids) it->second.try_emplace(NameOf(*k), k);
        }
        auto found = it->second.find(name);
        return found == it->second.end() ? nullptr : found->second;
    }

    const TemplateNode& _root;
    std::vector<const TemplateNode*> _found;  // Find's chain, kept for its capacity
    std::unordered_map<const TemplateNode*, std::unordered_map<std::string, const TemplateNode*>>
        _children;
};

// Tests the component types of the built object, so a component that comes from a nested template
// counts as much as one written on the node.
template <class Pred>
bool HasType(const TemplateNode& node, Pred pred) {
    std::vector<std::string> types;
    TypesOf(node, types);
    for (const std::string& t : types)
        if (pred(t)) return true;
    return false;
}

// A lone "#" is a reference too (to the root). The test for an empty string must come before the
// first character is read.
bool IsRef(const Json& j) {
    return j.IsString() && !j.AsString().empty() && j.AsString()[0] == '#';
}

// What the object a node builds takes from a nested template's root when the node leaves
// it out, as the template builder does.
const TemplateNode& Source(const TemplateNode& n, bool given) {
    // Goes down one level of nesting at most; Inherited repeats the step. A node with nothing
    // nested is its own source even when it gives no value.
    return given || !n.nested || !n.nested->root ? n : *n.nested->root;
}
// A value of the object a node builds: the node's own when it gives one, else its
// nested template root's, as far down as needed.
template <class T>
T Inherited(const TemplateNode& n, bool TemplateNode::*given, T TemplateNode::*value) {
    // The same address back means the search has ended at n, and its value is taken, which is the
    // field's default if nobody gave one. A node without a scale that nests a root with scale 2
    // yields 2; if it gives scale 3 itself, the nested root is not asked.
    const TemplateNode& s = Source(n, n.*given);
    return &s == &n ? n.*value : Inherited(s, given, value);
}
std::string TagOf(const TemplateNode& n) {
    return Inherited(n, &TemplateNode::hasTag, &TemplateNode::tag);
}
int LayerOf(const TemplateNode& n) {
    return Inherited(n, &TemplateNode::hasLayer, &TemplateNode::layer);
}
// Relative to the parent, like the rotation and scale below; SlotPoint multiplies them down a
// chain to get a world position.
Vector3 LocalPosition(const TemplateNode& n) {
    return Inherited(n, &TemplateNode::hasPosition, &TemplateNode::position);
}
Quaternion LocalRotation(const TemplateNode& n) {
    return Inherited(n, &TemplateNode::hasRotation, &TemplateNode::rotation);
}
Vector3 LocalScale(const TemplateNode& n) {
    return Inherited(n, &TemplateNode::hasScale, &TemplateNode::scale);
}

// The components on the object a node builds, in build order.
void ComponentsOf(const TemplateNode& node, std::vector<Json>& out) {
    if (node.nested && node.nested->root) ComponentsOf(*node.nested->root, out);
    for (std::size_t i = 0; i < node.components.Size(); ++i) out.push_back(node.components.At(i));
}

// Whether the object or one below it has a trigger volume (with the tag, when given).
bool HasTrigger(const TemplateNode& node, const char* tag) {
    // The tag is compared on the object that carries the collider, not on the node the search
    // began with, so a tagged platform does not vouch for an untagged trigger child. A null tag
    // accepts any trigger volume.
    std::vector<Json> cs;
    ComponentsOf(node, cs);
    for (const Json& c : cs)
        if (c["type"].AsString() == "BoxCollider" && c["isTrigger"].IsBool() &&
            c["isTrigger"].AsBool() && (!tag || TagOf(node) == tag))
            return true;
    std::vector<const TemplateNode*> kids;
    ChildrenOf(node, kids);
    for (const TemplateNode* k : kids)
        if (HasTrigger(*k, tag)) return true;
    return false;
}

// The obstacle parts whose trigger volumes kill.
const std::set<std::string, std::less<>> kKillerTypes = {
    "Pendulum",        "Spikes",         "PusherPlatform",
    "RotatableCiller", "SpikesChildren", "ChildTrigerEnterCiller"};
constexpr int kPlatformLayer = 8;  // the computer walkers' probes see this layer

// The initialiser of index reads root, so root must stay declared before it. Methods record faults
// and go on, so one run gathers them all in the order of the walk.
struct Checker {
    const TemplateNode& root;
    std::vector<LevelCheck::Problem>& problems;
    NodeIndex index{root};
    std::set<std::pair<std::string, std::string>> said{};

    // Records a fault (once: a reference is resolved by more than one check) and says false.
    bool Fail(std::string where, std::string reason) {
        // The set gets copies, which leaves the two strings free to be moved into the list. A bad
        // entry in a Road's Platforms shows why it is needed: Component and Road both resolve it
        // under the same place, and it is listed once. The constant false lets a check end with
        // "return Fail(...)".
        if (said.emplace(where, reason).second)
            problems.push_back({std::move(where), std::move(reason)});
        return false;
    }

    // The node a "#path" or "#path:Type" names, or null after recording why not.
    const TemplateNode* Resolve(const std::string& ref, const std::string& where) {
        // Expects a string that IsRef accepts, as it drops the first character unseen.
        // "#Road1/P3:Road" splits into the path "Road1/P3" and the type "Road".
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
        // Without a ":Type" part any node will do. With one, the type name must match exactly.
        if (!type.empty() && !HasType(*node, [&](const std::string& t) { return t == type; })) {
            Fail(where, "no component " + type + " on " + ref);
            return nullptr;
        }
        return node;
    }

    // An absent field passes, since leaving it out is allowed. A given value may be a name or a
    // number from 0 to count - 1; the read gets a context of its own, and the fault is reported
    // through Fail with its place and the allowed names.
    template <class E>
    bool KnownEnum(const Json& c, const char* field, const std::string& where, const char* what) {
        const Json v = c[field];
        if (v.IsNull()) return true;
        int out = 0;
        eng::ReadContext quiet;
        const int count = static_cast<int>(std::size(eng::EnumNames<E>::names));
        if (eng::ReadEnum(v, out, eng::EnumNames<E>::names, count, quiet)) return true;
        // The values it may take, and the one a slip of the keyboard most likely meant.
        std::vector<std::string_view> names(std::begin(eng::EnumNames<E>::names),
                                            std::end(eng::EnumNames<E>::names));
        std::string valid;
        for (std::string_view n : names) valid += (valid.empty() ? "" : ", ") + std::string(n);
        return Fail(where + "." + field, std::string("unknown ") + what + " " + v.Brief() +
                                             " (one of " + valid + " or 0.." +
                                             std::to_string(count - 1) + ")" +
                                             eng::DidYouMean(v.AsStringView(), names));
    }

    // Checks the lane's list entry by entry, then its two ends. An empty list stops here, because
    // front() and back() below need at least one entry.
    void Road(const Json& c, const std::string& where) {
        KnownEnum<RoadType>(c, "Type", where, "lane type");
        const Json list = c["Platforms"];
        if (!list.IsArray() || list.Size() == 0) {
            Fail(where + ".Platforms", "lane without platforms");
            return;
        }
        // One entry per platform of the list; null where it names no platform.
        std::vector<const TemplateNode*> platforms;
        // A bad entry is kept as null instead of being left out, so front() and back() remain the
        // first and last entries of the list. A broken first entry then gives its own fault and
        // not a second one about the start platform.
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const std::string at = where + ".Platforms[" + std::to_string(i) + "]";
            const TemplateNode* node = nullptr;
            if (!IsRef(list.At(i)))
                Fail(at, "not a reference: " + list.At(i).Brief());
            else if ((node = Resolve(list.At(i).AsString(), at)) &&
                     !HasType(*node, [](const std::string& t) {
                         return ComponentProbe::Is<Platform>(t);
                     })) {
                Fail(at, "not a known platform kind: " + list.At(i).AsString());
                node = nullptr;
            }
            platforms.push_back(node);
        }
        if (platforms.front() && !HasType(*platforms.front(), [](const std::string& t) {
                return ComponentProbe::Is<StartPlatform>(t);
            }))
            Fail(where + ".Platforms", "lane does not begin with a start platform");
        if (platforms.back() && !HasType(*platforms.back(), [](const std::string& t) {
                return ComponentProbe::Is<FinishPlatform>(t);
            }))
            Fail(where + ".Platforms", "lane does not end with a finish platform");
    }

    // Each entry must be a reference to a node with a Road. One that does not resolve has been
    // recorded by Resolve, so the Road test is skipped for it.
    void Level(const Json& c, const std::string& where) {
        const Json list = c["Roads"];
        if (!list.IsArray() || list.Size() == 0) {
            Fail(where + ".Roads", "level without lanes");
            return;
        }
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const std::string at = where + ".Roads[" + std::to_string(i) + "]";
            if (!IsRef(list.At(i))) {
                Fail(at, "not a reference: " + list.At(i).Brief());
                continue;
            }
            const TemplateNode* node = Resolve(list.At(i).AsString(), at);
            if (node && !HasType(*node, [](const std::string& t) { return t == "Road"; }))
                Fail(at, "no Road on " + list.At(i).AsString());
        }
    }

    // The parts a moving, door or crumbling platform or a cannon cannot work without.
    void LevelWorld(const Json& c, const std::string& type, const std::string& where) {
        // Asks just whether the field has the form of a reference; whether it leads to a node has
        // been checked by Component, which calls this after its own pass over the fields.
        auto needs = [&](const char* field) {
            if (IsRef(c[field])) return true;
            return Fail(where + "." + field, "missing reference");
        };
        auto needsList = [&](const char* field) {
            const Json list = c[field];
            if (list.IsArray() && list.Size() > 0) return true;
            return Fail(where + "." + field, "empty list");
        };
        if (type == "MovementPlatform") needs("_finishTransform");
        if (type == "ShitPlatform")
            for (const char* field : {"_eatPlatform", "_leftDoor", "_rightDoor"}) needs(field);
        if (type == "CrusheblPlatform") {
            needs("_boxCollider");
            // Without pieces there is no count to compare the other lists with, so the check stops
            // at this one fault.
            if (!needsList("_elementTransform")) return;
            const std::size_t pieces = c["_elementTransform"].Size();
            for (const char* field : {"_elementMesh", "_elementRigidbody"}) {
                const Json list = c[field];
                // Either list may be left out, but one that is given has to match piece by piece:
                // 6 transforms with 5 meshes is a fault.
                if (!list.IsNull() && (!list.IsArray() || list.Size() != pieces))
                    Fail(where + "." + field, "not one entry per piece");
            }
        }
        if (type == "Cannon") {
            needsList("_path");
            KnownEnum<eng::PathType>(c, "_pathType", where, "path type");
        }
    }

    // Resolves the references of any component first, whatever its type, both in a field itself
    // and as direct entries of an array. The checks by type follow and can rely on that having
    // been reported.
    void Component(const Json& c, const std::string& where) {
        const std::string type = c["type"].AsString();
        // Every reference names a node of this level.
        for (const std::string& key : c.Keys()) {
            const Json v = c[key];
            if (IsRef(v)) Resolve(v.AsString(), where + "." + key);
            if (v.IsArray())
                for (std::size_t i = 0; i < v.Size(); ++i)
                    if (IsRef(v.At(i)))
                        Resolve(v.At(i).AsString(),
                                where + "." + key + "[" + std::to_string(i) + "]");
        }
        if (ComponentProbe::Is<Platform>(type)) KnownEnum<Eat>(c, "_eat", where, "slot value");
        if (type == "CheckPointPlatform")
            KnownEnum<CheckPointStatus>(c, "_pointStatus", where, "checkpoint status");
        LevelWorld(c, type, where);
        if (type == "Road") Road(c, where);
        if (type == "Level") Level(c, where);
    }

    // Walks the components and children written in this level's own tree; the contents of a nested
    // template are not walked, though references may lead into them. Places read like
    // "Level/Road1:Road", to which the checks add the field, as in ".Platforms[2]".
    void Node(const TemplateNode& node, const std::string& path) {
        for (std::size_t i = 0; i < node.components.Size(); ++i) {
            const Json c = node.components.At(i);
            Component(c, path + ":" + c["type"].AsString());
        }
        for (const auto& child : node.children) Node(*child, path + "/" + NameOf(*child));
    }
};

// What a level that reads well still needs to be played: steps within reach, a finish
// at the end of every lane, checkpoints in their lane and with their triggers, lanes
// that keep to themselves, and killers that kill. Every fault is kept.
struct PlayCheck {
    const TemplateNode& root;
    std::vector<LevelCheck::Problem>& out;
    NodeIndex index{root};
    // Run fills this set before it checks a single lane, and Lane fills the next one before
    // Checkpoints reads it.
    std::set<const TemplateNode*> lanes{};   // the nodes Level.Roads names
    std::set<const TemplateNode*> listed{};  // the platforms the lanes list

    // The nodes down to the one a "#path" or "#path:Type" names; false when none.
    bool Chain(const Json& ref, std::vector<const TemplateNode*>& chain) {
        // Says nothing about a reference that does not resolve and ignores its type part, since
        // Checker has the reporting of both.
        if (!IsRef(ref)) return false;
        std::string path = ref.AsString().substr(1);
        if (const std::size_t colon = path.find(':'); colon != std::string::npos)
            path.resize(colon);
        return index.Chain(path, chain);
    }
    std::string PathOf(const std::vector<const TemplateNode*>& chain) const {
        // Starts at 1 because the chain's first node is the root, whose name is already in the
        // string.
        std::string p = NameOf(root);
        for (std::size_t i = 1; i < chain.size(); ++i) p += "/" + NameOf(*chain[i]);
        return p;
    }
    // The lane other than own that a chain runs through, if any.
    const TemplateNode* OtherLane(const std::vector<const TemplateNode*>& chain,
                                  const TemplateNode* own) const {
        // The result is null as well for a chain that runs through no lane at all, so a node
        // placed beside the lanes is not taken for another lane's.
        for (const TemplateNode* n : chain)
            if (n != own && lanes.count(n)) return n;
        return nullptr;
    }
    // Where the platform's edible sits: the top face of a one-unit mesh on its pivot.
    static Vector3 SlotPoint(const std::vector<const TemplateNode*>& chain) {
        // The product must run from the root down, so that each parent's rotation and scale act on
        // what is below it. With the pivot at world height 3 and a local scale of 2 in y, the
        // point lies at 3 + 0.5 * 2 = 4.
        eng::Matrix4 world;
        for (const TemplateNode* n : chain)
            world = world * eng::Matrix4::TRS(LocalPosition(*n), LocalRotation(*n), LocalScale(*n));
        const Vector3 p = world.GetPosition();
        return {p.x, p.y + 0.5f * LocalScale(*chain.back()).y, p.z};
    }
    // A status that cannot be read counts as no portal, so the step after such a checkpoint is
    // still measured.
    static bool IsPortal(const TemplateNode& platform) {
        std::vector<Json> cs;
        ComponentsOf(platform, cs);
        for (const Json& c : cs) {
            if (!ComponentProbe::Is<CheckPointPlatform>(c["type"].AsString())) continue;
            int status = 0;
            eng::ReadContext quiet;
            const int count = static_cast<int>(std::size(eng::EnumNames<CheckPointStatus>::names));
            if (eng::ReadEnum(c["_pointStatus"], status, eng::EnumNames<CheckPointStatus>::names,
                              count, quiet) &&
                static_cast<CheckPointStatus>(status) == CheckPointStatus::Portal)
                return true;
        }
        return false;
    }

    // Looks at a killer part and a trigger collider on the same object; either one alone passes.
    // Unlike Checker's walk this one goes through ChildrenOf, so obstacles inside nested templates
    // are covered, with the tag and layer they inherit.
    void Killers(const TemplateNode& n, const std::string& path) {
        std::vector<Json> cs;
        ComponentsOf(n, cs);
        bool killer = false, trigger = false;
        std::string kind;
        for (const Json& c : cs) {
            const std::string type = c["type"].AsString();
            if (kKillerTypes.count(type)) {
                killer = true;
                kind = type;
            }
            if (type == "BoxCollider" && c["isTrigger"].IsBool() && c["isTrigger"].AsBool())
                trigger = true;
        }
        // Tag and layer are tested apart, so one obstacle can give two problems: the first
        // concerns the kill itself, the second what the computer walkers see.
        if (killer && trigger) {
            if (TagOf(n) != "Killer")
                out.push_back({path + ".tag", kind + " trigger volume tagged \"" + TagOf(n) +
                                                  "\", not \"Killer\": it does not kill"});
            if (LayerOf(n) != kPlatformLayer)
                out.push_back({path + ".layer",
                               kind + " trigger volume on layer " + std::to_string(LayerOf(n)) +
                                   ", not 8: the computer walkers' probes do not see it"});
        }
        std::vector<const TemplateNode*> kids;
        ChildrenOf(n, kids);
        for (const TemplateNode* k : kids) Killers(*k, path + "/" + NameOf(*k));
    }

    // A platform's own references stay in its lane: a respawn point or a stand point in
    // another lane puts the walker there.
    void References(const TemplateNode& platform, const std::string& path,
                    const TemplateNode* lane) {
        // Reads just the components that are platforms. Chain turns down fields that are not
        // references, and a reference within the platform's own lane, or to the lane itself,
        // passes.
        std::vector<Json> cs;
        ComponentsOf(platform, cs);
        std::vector<const TemplateNode*> chain;
        for (const Json& c : cs) {
            const std::string type = c["type"].AsString();
            if (!ComponentProbe::Is<Platform>(type)) continue;
            for (const std::string& key : c.Keys()) {
                const Json v = c[key];
                if (Chain(v, chain))
                    if (const TemplateNode* other = OtherLane(chain, lane))
                        out.push_back({path + ":" + type + "." + key,
                                       "reference into another lane (" + NameOf(*other) +
                                           "): " + v.AsString()});
            }
        }
    }

    // laneChain leads from the root to the lane and serves for naming places. One pass over the
    // list both measures the steps and records the platforms in listed, by which Checkpoints later
    // tells whether a walker can get there.
    void Lane(const TemplateNode& lane, const std::vector<const TemplateNode*>& laneChain) {
        std::vector<Json> cs;
        ComponentsOf(lane, cs);
        Json road;
        for (const Json& c : cs)
            if (c["type"].AsString() == "Road") road = c;
        const std::string where = PathOf(laneChain) + ":Road";
        const Json list = road["Platforms"];
        std::vector<const TemplateNode*> chain;
        Vector3 before{};
        const TemplateNode* previous = nullptr;
        for (std::size_t i = 0; i < list.Size(); ++i) {
            if (!Chain(list.At(i), chain)) {
                previous = nullptr;  // no step is measured across an entry that names nothing
                continue;
            }
            const TemplateNode* platform = chain.back();
            const std::string at = where + ".Platforms[" + std::to_string(i) + "]";
            // Recorded before the other tests, so a platform with faults still counts as being in
            // a lane and brings no extra checkpoint problem.
            listed.insert(platform);
            if (const TemplateNode* other = OtherLane(chain, &lane))
                out.push_back({at, "platform of another lane (" + NameOf(*other) +
                                       "): " + list.At(i).AsString()});
            References(*platform, PathOf(chain), &lane);
            const Vector3 now = SlotPoint(chain);
            // A portal checkpoint carries the walker over to the next platform.
            if (previous && !IsPortal(*previous)) {
                // Distance on the ground plane alone; height has its own limit below. From (0, 1,
                // 0) to (3, 2, 4) the step is 5 long and rises by 1.
                const float flat = std::hypot(now.x - before.x, now.z - before.z);
                // snprintf cuts a text that does not fit, so long node names shorten the message
                // instead of overrunning the buffer.
                char msg[200];
                // Written as "not within" so that a NaN position is reported too: a comparison
                // with NaN is false, and "flat > kReach" would let it through.
                if (!(flat <= LevelCheck::kReach)) {
                    std::snprintf(msg, sizeof msg,
                                  "step of %.2f units from %s, beyond a sneaker's reach (%.1f)",
                                  flat, NameOf(*previous).c_str(), LevelCheck::kReach);
                    out.push_back({at, msg});
                }
                // The absolute value holds a drop to the same limit as a climb, while the message
                // keeps the sign to tell which it is.
                if (!(std::fabs(now.y - before.y) <= LevelCheck::kRise)) {
                    std::snprintf(msg, sizeof msg, "height change of %.2f from %s, more than %.1f",
                                  now.y - before.y, NameOf(*previous).c_str(), LevelCheck::kRise);
                    out.push_back({at, msg});
                }
            }
            // Moves on after a portal as well, so the step from the platform beyond it is measured
            // again.
            previous = platform;
            before = now;
        }
        // previous is null when the last entry names nothing, and no finish is then judged.
        // Otherwise it is the platform of the last entry, which is why the place uses list.Size()
        // - 1.
        if (previous && !HasTrigger(*previous, "Finish"))
            out.push_back({where + ".Platforms[" + std::to_string(list.Size() - 1) + "]",
                           "finish platform without a trigger tagged \"Finish\": the lane "
                           "cannot be finished"});
    }

    // Searches the whole level, not just the lanes, to find checkpoints that no lane lists. The
    // trigger may sit on the platform or on anything below it, with any tag.
    void Checkpoints(const TemplateNode& n, const std::string& path) {
        std::vector<Json> cs;
        ComponentsOf(n, cs);
        for (const Json& c : cs) {
            const std::string type = c["type"].AsString();
            if (!ComponentProbe::Is<CheckPointPlatform>(type)) continue;
            const std::string at = path + ":" + type;
            if (!listed.count(&n))
                out.push_back({at, "checkpoint in no lane's Platforms: it cannot be reached"});
            else if (!HasTrigger(n, nullptr))
                out.push_back({at, "checkpoint without a trigger volume: walkers never take it"});
            // One report for an object is enough, even if it holds several checkpoint components.
            break;
        }
        std::vector<const TemplateNode*> kids;
        ChildrenOf(n, kids);
        for (const TemplateNode* k : kids) Checkpoints(*k, path + "/" + NameOf(*k));
    }

    // The lanes are collected in a loop of their own before the first is checked; in a single
    // loop, a platform of lane 2 listed in lane 1 would go unnoticed, as lane 2 would not be in
    // the set yet. Checkpoints comes last because it needs what all the Lane calls listed.
    void Run() {
        Killers(root, NameOf(root));
        std::vector<Json> cs;
        ComponentsOf(root, cs);
        Json roads;
        for (const Json& c : cs)
            if (c["type"].AsString() == "Level") roads = c["Roads"];
        std::vector<std::vector<const TemplateNode*>> chains;
        for (std::size_t i = 0; i < roads.Size(); ++i) {
            std::vector<const TemplateNode*> chain;
            // A Roads entry that leads nowhere is passed over, and the remaining lanes are still
            // measured.
            if (!Chain(roads.At(i), chain)) continue;
            lanes.insert(chain.back());
            chains.push_back(std::move(chain));
        }
        for (const auto& chain : chains) Lane(*chain.back(), chain);
        Checkpoints(root, NameOf(root));
    }
};

}  // namespace

// Gathers all problems and passes on the first, so a reading fault comes before a playing fault.
// problem is left untouched when the level passes.
bool LevelCheck::Check(const Template& level, Problem& problem) {
    const std::vector<Problem> all = CheckAll(level);
    if (all.empty()) return true;
    problem = all.front();
    return false;
}

// Leaves out the lane measurements, so a level with a step too long for a walker still passes
// here.
bool LevelCheck::CheckReadable(const Template& level, Problem& problem) {
    const std::vector<Problem> all = ReadFaults(level);
    if (all.empty()) return true;
    problem = all.front();
    return false;
}

// A missing root or a root without Level gives a single problem and ends the check, since nothing
// below could be judged. The Level component may also come from a template that the root nests.
std::vector<LevelCheck::Problem> LevelCheck::ReadFaults(const Template& level) {
    if (!level.root) return {{level.name, "empty level"}};
    if (!HasType(*level.root, [](const std::string& t) { return t == "Level"; }))
        return {{NameOf(*level.root), "no Level component on the root"}};
    std::vector<Problem> out;
    // The Checker lives for this one statement but writes into out through a reference, so the
    // problems remain after it is gone.
    Checker{*level.root, out}.Node(*level.root, NameOf(*level.root));
    return out;
}

// The two cases ReadFaults gives up on are tested again before PlayCheck, which dereferences the
// root and starts from its Level component. Any other reading fault does not keep the lanes from
// being measured.
std::vector<LevelCheck::Problem> LevelCheck::CheckAll(const Template& level) {
    std::vector<Problem> out = ReadFaults(level);
    // A level that cannot be read whole still has its lanes measured where they can be.
    if (!level.root || !HasType(*level.root, [](const std::string& t) { return t == "Level"; }))
        return out;
    PlayCheck{*level.root, out}.Run();
    return out;
}

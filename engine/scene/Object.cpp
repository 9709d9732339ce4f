#include "engine/scene/Object.h"

#include <vector>

namespace eng {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{1};  // slot 0 stays empty
    std::vector<std::uint32_t> free;
    std::uint64_t nextId = 1;
};

// Never destroyed: objects still alive at exit may outlive any other static.
Table& T() {
    static Table* t = new Table;
    return *t;
}

}  // namespace

Object::Object() {
    Table& t = T();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
        // Room for every slot to come free, so destroying objects never allocates.
        if (t.free.capacity() < t.slots.capacity()) t.free.reserve(t.slots.capacity());
    }
    t.slots[index].object = this;
    _handle = {index, t.slots[index].generation};
    _instanceId = t.nextId++;
}

Object::~Object() {
    Table& t = T();
    Slot& s = t.slots[_handle.index];
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;
    t.free.push_back(_handle.index);
}

Object* Object::Resolve(ObjectHandle h) {
    if (h.generation == 0) return nullptr;
    const Table& t = T();
    if (h.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[h.index];
    return s.generation == h.generation ? s.object : nullptr;
}

}  // namespace eng

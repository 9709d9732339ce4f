#pragma once
// Ordered multicast event. Subscribers run in subscription order. The subscriber
// list is copy-on-write: a raise walks the list as it stood when the raise began, so
// adding or removing during a raise takes effect at the next raise. A subscription
// is keyed by owner + handler, and Remove takes the same key (the most recent
// matching subscription goes first, as with multicast delegates).
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

/// Identity of one subscription: who subscribed and which handler.
struct EventKey {
    const void* owner = nullptr;
    unsigned char handler[16] = {};  // bytes of a member or free function pointer, or a tag

    bool operator==(const EventKey& o) const {
        return owner == o.owner && std::memcmp(handler, o.handler, sizeof handler) == 0;
    }
    template <class P>
    static EventKey Of(const void* owner, P handlerPointer) {
        static_assert(sizeof(P) <= sizeof(EventKey::handler));
        EventKey k;
        k.owner = owner;
        std::memcpy(k.handler, &handlerPointer, sizeof(P));
        return k;
    }
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    /// Subscribes owner->method(args...).
    template <class C>
    void Add(C* owner, void (C::*method)(Args...)) {
        Insert(EventKey::Of(owner, method), [owner, method](Args... a) { (owner->*method)(a...); });
    }
    template <class C>
    void Remove(C* owner, void (C::*method)(Args...)) {
        Erase(EventKey::Of(owner, method));
    }
    /// Subscribes a free or static function.
    void Add(void (*fn)(Args...)) { Insert(EventKey::Of(nullptr, fn), fn); }
    void Remove(void (*fn)(Args...)) { Erase(EventKey::Of(nullptr, fn)); }
    /// Subscribes any callable under an explicit (owner, tag) key.
    void Add(const void* owner, std::uintptr_t tag, Handler h) {
        Insert(EventKey::Of(owner, tag), std::move(h));
    }
    void Remove(const void* owner, std::uintptr_t tag) { Erase(EventKey::Of(owner, tag)); }
    /// Removes every subscription whose owner is owner.
    void RemoveOwner(const void* owner) {
        if (!_list) return;
        if (_list.use_count() == 1) {  // no raise holds the list: edit it in place
            std::erase_if(*_list, [owner](const Entry& e) { return e.key.owner == owner; });
            return;
        }
        auto next = std::make_shared<List>();
        for (const auto& e : *_list)
            if (e.key.owner != owner) next->push_back(e);
        _list = std::move(next);
    }

    /// Calls every subscriber, in order, on the list as it stood at the call.
    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = _list;
        if (!snapshot) return;
        for (const auto& e : *snapshot) e.handler(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    std::size_t Count() const { return _list ? _list->size() : 0; }
    bool Empty() const { return Count() == 0; }
    void Clear() { _list.reset(); }

private:
    struct Entry {
        EventKey key;
        Handler handler;
    };
    using List = std::vector<Entry>;

    // The list is copied on change only while a raise holds it; otherwise it is edited in place.
    void Insert(EventKey key, Handler h) {
        if (_list && _list.use_count() == 1) {
            _list->push_back({key, std::move(h)});
            return;
        }
        auto next = _list ? std::make_shared<List>(*_list) : std::make_shared<List>();
        next->push_back({key, std::move(h)});
        _list = std::move(next);
    }
    void Erase(const EventKey& key) {
        if (!_list) return;
        for (std::size_t i = _list->size(); i-- > 0;) {
            if ((*_list)[i].key == key) {
                if (_list.use_count() == 1) {
                    _list->erase(_list->begin() + static_cast<std::ptrdiff_t>(i));
                    return;
                }
                auto next = std::make_shared<List>(*_list);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _list = std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<List> _list;
};

}  // namespace eng

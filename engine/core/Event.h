#pragma once
// Ordered multicast event. Subscribers run in subscription order. The subscriber
// list is copy-on-write: a raise walks the list as it stood when the raise began, so
// adding or removing during a raise takes effect at the next raise.
//
// Two ways to listen:
//   - Listen(...) returns a Subscription, a move-only token that ends the
//     subscription when it is destroyed or reset. A component keeps its tokens as
//     members, so its listening ends with it; a token outliving its event is harmless.
//   - Add/Remove keyed by owner + handler, for static services that listen for the
//     whole run (Remove takes the most recent matching subscription, as with
//     multicast delegates).
#include <algorithm>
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

namespace detail {
/// What a Subscription needs of its event: erasing one entry by its serial number.
struct EventCore {
    virtual ~EventCore() = default;
    virtual void EraseSerial(std::uint64_t serial) = 0;
};
}  // namespace detail

/// One live subscription; ends it when destroyed, reset or assigned over.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCore> event, std::uint64_t serial)
        : _event(std::move(event)), _serial(serial) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& o) noexcept
        : _event(std::move(o._event)), _serial(std::exchange(o._serial, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            _event = std::move(o._event);
            _serial = std::exchange(o._serial, 0);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    /// Ends the subscription (nothing happens when it already ended or its event is gone).
    void Reset() {
        if (_serial == 0) return;
        if (auto event = _event.lock()) event->EraseSerial(_serial);
        _event.reset();
        _serial = 0;
    }
    /// Whether this token still holds a subscription of a live event.
    bool Active() const { return _serial != 0 && !_event.expired(); }

private:
    std::weak_ptr<detail::EventCore> _event;
    std::uint64_t _serial = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // A copied object gets an event of its own with nobody listening yet.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    /// Subscribes owner->method(args...) for as long as the returned token lives.
    template <class C>
    Subscription Listen(C* owner, void (C::*method)(Args...)) {
        const std::uint64_t serial = Insert(EventKey::Of(owner, method),
                                            [owner, method](Args... a) { (owner->*method)(a...); });
        return Subscription(_core, serial);
    }
    /// Subscribes any callable for as long as the returned token lives.
    Subscription Listen(Handler h) {
        const std::uint64_t serial = Insert(EventKey{}, std::move(h));
        return Subscription(_core, serial);
    }

    /// Subscribes owner->method(args...) until Remove with the same key.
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
        if (_core) _core->EraseIf([owner](const Entry& e) { return e.key.owner == owner; });
    }

    /// Calls every subscriber, in order, on the list as it stood at the call.
    void Raise(Args... args) const {
        if (!_core) return;
        std::shared_ptr<const List> snapshot = _core->list;
        if (!snapshot) return;
        for (const auto& e : *snapshot)
            if (!e.dead) e.handler(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    std::size_t Count() const {
        return _core && _core->list ? _core->list->size() - _core->dead : 0;
    }
    bool Empty() const { return Count() == 0; }
    /// Drops every subscriber; their tokens then end nothing.
    void Clear() {
        if (!_core) return;
        _core->list.reset();
        _core->dead = 0;
    }

private:
    struct Entry {
        EventKey key;
        std::uint64_t serial;
        Handler handler;
        bool dead = false;  // ended by its token; dropped at the next compaction
    };
    using List = std::vector<Entry>;

    // Entries stay in serial order (serials only grow), so a token finds its entry by a
    // binary search and ends it in place; ended entries are swept out once they are half
    // the list. Ending many subscriptions costs what ending each costs, not the list's length.
    struct Core final : detail::EventCore {
        std::shared_ptr<List> list;
        std::uint64_t nextSerial = 1;
        std::size_t dead = 0;

        // The list is copied on change only while a raise holds it; otherwise edited in place.
        List& Writable() {
            if (!list) {
                list = std::make_shared<List>();
            } else if (list.use_count() != 1) {
                list = std::make_shared<List>(*list);
            }
            return *list;
        }
        template <class Pred>
        void EraseIf(Pred pred) {
            if (!list) return;
            bool any = false;
            for (const Entry& e : *list) any = any || (!e.dead && pred(e));
            if (!any) return;
            std::erase_if(Writable(), [&pred](const Entry& e) { return e.dead || pred(e); });
            dead = 0;
        }
        void EraseSerial(std::uint64_t serial) override {
            if (!list) return;
            const List& current = *list;
            auto it =
                std::lower_bound(current.begin(), current.end(), serial,
                                 [](const Entry& e, std::uint64_t s) { return e.serial < s; });
            if (it == current.end() || it->serial != serial || it->dead) return;
            const auto index = it - current.begin();
            List& w = Writable();
            Entry& e = w[static_cast<std::size_t>(index)];
            e.dead = true;
            e.handler = nullptr;  // its captures go now, as when it was erased
            ++dead;
            if (dead >= 16 && dead * 2 >= w.size()) {
                std::erase_if(w, [](const Entry& x) { return x.dead; });
                dead = 0;
            }
        }
    };

    std::uint64_t Insert(EventKey key, Handler h) {
        if (!_core) _core = std::make_shared<Core>();
        const std::uint64_t serial = _core->nextSerial++;
        _core->Writable().push_back({key, serial, std::move(h)});
        return serial;
    }
    void Erase(const EventKey& key) {
        if (!_core || !_core->list) return;
        const List& current = *_core->list;
        for (std::size_t i = current.size(); i-- > 0;) {
            if (!current[i].dead && current[i].key == key) {
                List& list = _core->Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    std::shared_ptr<Core> _core;
};

}  // namespace eng

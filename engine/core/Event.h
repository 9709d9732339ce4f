#pragma once
// Ordered multicast event. Subscribers run in subscription order. A raise calls the
// subscribers as the list stood when the raise began, so adding or removing during a
// raise takes effect at the next raise; neither copies the list.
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
    virtual bool HasSerial(std::uint64_t serial) const = 0;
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
    /// Whether this token still holds a subscription of a live event (not cleared since).
    bool Active() const {
        if (_serial == 0) return false;
        const auto event = _event.lock();
        return event && event->HasSerial(_serial);
    }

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
        const std::uint64_t serial = Insert(EventKey::Of(owner, method), &CallMember<C>, nullptr);
        return Subscription(_core, serial);
    }
    /// Subscribes any callable for as long as the returned token lives.
    Subscription Listen(Handler h) {
        const std::uint64_t serial = Insert(EventKey{}, nullptr, std::move(h));
        return Subscription(_core, serial);
    }

    /// Subscribes owner->method(args...) until Remove with the same key.
    template <class C>
    void Add(C* owner, void (C::*method)(Args...)) {
        Insert(EventKey::Of(owner, method), &CallMember<C>, nullptr);
    }
    template <class C>
    void Remove(C* owner, void (C::*method)(Args...)) {
        Erase(EventKey::Of(owner, method));
    }
    /// Subscribes a free or static function.
    void Add(void (*fn)(Args...)) { Insert(EventKey::Of(nullptr, fn), &CallFree, nullptr); }
    void Remove(void (*fn)(Args...)) { Erase(EventKey::Of(nullptr, fn)); }
    /// Subscribes any callable under an explicit (owner, tag) key.
    void Add(const void* owner, std::uintptr_t tag, Handler h) {
        Insert(EventKey::Of(owner, tag), nullptr, std::move(h));
    }
    void Remove(const void* owner, std::uintptr_t tag) { Erase(EventKey::Of(owner, tag)); }
    /// Removes every subscription whose owner is owner.
    void RemoveOwner(const void* owner) {
        if (!_core) return;
        for (std::size_t i = 0; i < _core->list.size(); ++i)
            if (!_core->list[i].dead && _core->list[i].key.owner == owner) _core->End(i);
        _core->SweepIfIdle();
    }

    /// Calls every subscriber, in order, as the list stood at the call.
    void Raise(Args... args) const {
        if (!_core) return;
        // Held so that a handler may destroy this event's owner.
        const std::shared_ptr<Core> core = _core;
        const std::uint64_t stamp = ++core->clock;
        ++core->raising;
        // Entries only get appended during a raise, so indices stay valid; those added
        // after this raise began lie past `count` or carry a later stamp.
        const std::size_t count = core->list.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Entry& e = core->list[i];
            if (e.addedAt >= stamp || (e.dead && e.endedAt < stamp)) continue;
            if (e.call) {
                // Copied out: the list may grow (and move) while the handler runs.
                const EventKey key = e.key;
                e.call(key, args...);
            } else if (e.handler) {
                const std::shared_ptr<const Handler> h = e.handler;
                (*h)(args...);
            }
        }
        if (--core->raising == 0) core->AfterRaise();
    }
    void operator()(Args... args) const { Raise(args...); }

    std::size_t Count() const { return _core ? _core->list.size() - _core->dead : 0; }
    /// Room for `count` subscribers without growing (made at load, for listeners that
    /// come mid-race).
    void Reserve(std::size_t count) {
        if (!_core) _core = std::make_shared<Core>();
        if (_core->list.capacity() < count) _core->list.reserve(count);
    }
    bool Empty() const { return Count() == 0; }
    /// Drops every subscriber; their tokens then end nothing.
    void Clear() {
        if (!_core) return;
        for (std::size_t i = 0; i < _core->list.size(); ++i)
            if (!_core->list[i].dead) _core->End(i);
        _core->SweepIfIdle();
    }

private:
    using Call = void (*)(const EventKey&, Args...);

    // Member and free-function handlers are called straight from their key, so
    // subscribing them stores nothing on the heap; other callables are shared so that a
    // raise can hold one while the list grows.
    template <class C>
    static void CallMember(const EventKey& key, Args... args) {
        void (C::*method)(Args...);
        std::memcpy(&method, key.handler, sizeof method);
        (static_cast<C*>(const_cast<void*>(key.owner))->*method)(args...);
    }
    static void CallFree(const EventKey& key, Args... args) {
        void (*fn)(Args...);
        std::memcpy(&fn, key.handler, sizeof fn);
        fn(args...);
    }

    struct Entry {
        EventKey key;
        std::uint64_t serial;
        std::uint64_t addedAt;  // the raise clock when subscribed
        std::uint64_t endedAt;  // the raise clock when ended
        Call call;
        std::shared_ptr<const Handler> handler;
        bool dead = false;  // ended; swept out later
    };

    // Entries stay in serial order (serials only grow), so a token finds its entry by a
    // binary search and ends it in place. No raise copies the list: every raise takes a
    // stamp, and an entry is called by the raises that began after it was added and
    // before it was ended, which is what a copy of the list at each raise would give.
    // Ended entries are swept out once they are half the list, never during a raise.
    struct Core final : detail::EventCore {
        std::vector<Entry> list;
        std::uint64_t nextSerial = 1;
        std::uint64_t clock = 0;
        std::size_t dead = 0;
        int raising = 0;
        bool endedWhileRaising = false;

        void End(std::size_t index) {
            Entry& e = list[index];
            e.dead = true;
            e.endedAt = clock;
            ++dead;
            if (raising > 0) {
                endedWhileRaising = true;  // a raise under way may still call it
            } else {
                e.handler.reset();  // its captures go now, as when it was erased
                e.call = nullptr;
            }
        }
        void SweepIfIdle() {
            if (raising > 0 || dead < 16 || dead * 2 < list.size()) return;
            std::erase_if(list, [](const Entry& x) { return x.dead; });
            dead = 0;
        }
        void AfterRaise() {
            if (!endedWhileRaising) return;
            endedWhileRaising = false;
            for (Entry& e : list)
                if (e.dead) {
                    e.handler.reset();
                    e.call = nullptr;
                }
            SweepIfIdle();
        }
        // The index of a live entry, or the list's size.
        std::size_t Find(std::uint64_t serial) const {
            auto it =
                std::lower_bound(list.begin(), list.end(), serial,
                                 [](const Entry& e, std::uint64_t s) { return e.serial < s; });
            if (it == list.end() || it->serial != serial || it->dead) return list.size();
            return static_cast<std::size_t>(it - list.begin());
        }
        void EraseSerial(std::uint64_t serial) override {
            const std::size_t i = Find(serial);
            if (i == list.size()) return;
            End(i);
            SweepIfIdle();
        }
        bool HasSerial(std::uint64_t serial) const override { return Find(serial) != list.size(); }
    };

    std::uint64_t Insert(EventKey key, Call call, Handler h) {
        if (!_core) _core = std::make_shared<Core>();
        const std::uint64_t serial = _core->nextSerial++;
        std::shared_ptr<const Handler> shared;
        if (!call && h) shared = std::make_shared<const Handler>(std::move(h));
        // A full list sweeps its ended entries before it grows, so listeners that come
        // and go (a walker's, at each respawn) reuse the room.
        if (_core->list.size() == _core->list.capacity() && _core->dead > 0 &&
            _core->raising == 0) {
            std::erase_if(_core->list, [](const Entry& x) { return x.dead; });
            _core->dead = 0;
        }
        _core->list.push_back({key, serial, _core->clock, 0, call, std::move(shared)});
        return serial;
    }
    void Erase(const EventKey& key) {
        if (!_core) return;
        for (std::size_t i = _core->list.size(); i-- > 0;) {
            const Entry& e = _core->list[i];
            if (!e.dead && e.key == key) {
                if (_core->raising > 0) {
                    _core->End(i);
                } else {
                    _core->list.erase(_core->list.begin() + static_cast<std::ptrdiff_t>(i));
                }
                return;
            }
        }
    }

    std::shared_ptr<Core> _core;
};

}  // namespace eng

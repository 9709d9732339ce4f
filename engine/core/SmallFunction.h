#pragma once
// SmallFunction<R(Args...)>: a move-only callable with inline storage. Callables up to
// N bytes (lambdas capturing a few handles, member pointers, a std::function) live
// inside the object, so a pooled tween that takes a callback does not touch the heap;
// bigger ones fall back to one heap block.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace eng {

template <class Sig, std::size_t N = 48>
class SmallFunction;

template <class R, class... Args, std::size_t N>
class SmallFunction<R(Args...), N> {
public:
    SmallFunction() = default;
    SmallFunction(std::nullptr_t) {}

    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, SmallFunction> &&
             std::is_invocable_r_v<R, std::remove_cvref_t<F>&, Args...>) SmallFunction(F&& f) {
        Assign(std::forward<F>(f));
    }

    SmallFunction(SmallFunction&& o) noexcept { MoveFrom(o); }
    SmallFunction& operator=(SmallFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    SmallFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { Reset(); }

    explicit operator bool() const { return _invoke != nullptr; }
    R operator()(Args... args) const {
        return _invoke(const_cast<void*>(Storage()), std::forward<Args>(args)...);
    }

    /// Destroys the held callable (and whatever it captured).
    void Reset() {
        if (_manage) _manage(Storage(), nullptr);
        _invoke = nullptr;
        _manage = nullptr;
    }
    /// Whether a callable of type F is stored without a heap block.
    template <class F>
    static constexpr bool FitsInline() {
        return sizeof(F) <= N && alignof(F) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<F>;
    }

private:
    template <class F>
    void Assign(F&& f) {
        using D = std::remove_cvref_t<F>;
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
            if (!f) return;  // a null function pointer stays empty
        }
        if constexpr (FitsInline<D>()) {
            ::new (Storage()) D(std::forward<F>(f));
            _invoke = [](void* s, Args... a) -> R {
                return (*static_cast<D*>(s))(std::forward<Args>(a)...);
            };
            _manage = [](void* s, void* dst) {
                D* self = static_cast<D*>(s);
                if (dst) ::new (dst) D(std::move(*self));
                self->~D();
            };
        } else {
            D* heap = new D(std::forward<F>(f));
            ::new (Storage()) D*(heap);
            _invoke = [](void* s, Args... a) -> R {
                return (**static_cast<D**>(s))(std::forward<Args>(a)...);
            };
            _manage = [](void* s, void* dst) {
                D* p = *static_cast<D**>(s);
                if (dst)
                    ::new (dst) D*(p);
                else
                    delete p;
            };
        }
    }
    void MoveFrom(SmallFunction& o) {
        if (!o._invoke) return;
        o._manage(o.Storage(), Storage());  // moves into our storage, destroys the source
        _invoke = o._invoke;
        _manage = o._manage;
        o._invoke = nullptr;
        o._manage = nullptr;
    }
    void* Storage() { return _buf; }
    const void* Storage() const { return _buf; }

    // The call pointer first: a caller that only tests or calls touches one cache line.
    R (*_invoke)(void*, Args...) = nullptr;
    // dst == null: destroy; otherwise move into dst, then destroy the source.
    void (*_manage)(void* self, void* dst) = nullptr;
    alignas(std::max_align_t) unsigned char _buf[N];
};

}  // namespace eng

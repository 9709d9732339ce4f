#pragma once
// The list of live instances of a renderer component type, kept in enabling order.
// Components add themselves in OnEnable and remove themselves in OnDisable (which also
// runs at destruction), so a listed pointer is always live.
#include <algorithm>
#include <vector>

namespace eng {

template <class T>
class Registry {
public:
    void Add(T* item) {
        if (std::find(_items.begin(), _items.end(), item) == _items.end()) _items.push_back(item);
    }
    void Remove(T* item) {
        auto it = std::find(_items.begin(), _items.end(), item);
        if (it != _items.end()) _items.erase(it);
    }
    const std::vector<T*>& Items() const { return _items; }
    /// Room for `count` listed instances, so enabling one mid-frame does not grow the list.
    void Reserve(std::size_t count) {
        if (_items.capacity() < count) _items.reserve(std::max(count, _items.capacity() * 2));
    }

private:
    std::vector<T*> _items;
};

/// Stable insertion sort, for the short lists of cameras and canvases: unlike
/// std::stable_sort it never allocates, so a steady frame stays allocation-free.
template <class T, class Less>
void StableSortSmall(std::vector<T>& v, Less less) {
    for (std::size_t i = 1; i < v.size(); ++i)
        for (std::size_t k = i; k > 0 && less(v[k], v[k - 1]); --k) std::swap(v[k], v[k - 1]);
}

}  // namespace eng

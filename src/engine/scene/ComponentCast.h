#pragma once
// Casts a component to a type it may derive from, as dynamic_cast does, without paying for
// the runtime's search on every call: the result for each concrete type is found once and
// remembered (the offset from a concrete type to a base never changes). Lookups of
// components happen many times a frame, so this keeps them cheap.
#include <array>
#include <cstddef>
#include <typeinfo>

namespace eng {

template <class T, class From>
T* ComponentCast(From* c) {
    if (!c) return nullptr;
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool match = false;
    };
    // A few concrete types per target are seen in practice; older entries make way.
    static std::array<Entry, 16> cache;
    static size_t next = 0;
    const std::type_info* type = &typeid(*c);
    for (const Entry& e : cache)
        if (e.type == type)
            return e.match ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset) : nullptr;
    T* t = dynamic_cast<T*>(c);
    Entry& slot = cache[next++ % cache.size()];
    slot.type = type;
    slot.match = t != nullptr;
    slot.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0;
    return t;
}

}  // namespace eng

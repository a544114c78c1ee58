#pragma once
// Casts a component to a type it may derive from, as dynamic_cast does, without paying for
// the runtime's search on every call. Each concrete component type carries a small tag;
// per target type a table indexed by that tag remembers the answer (the offset from a
// concrete type to a base never changes). Lookups of components happen many times a
// frame, so a cast is a load or two.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/scene/Component.h"

namespace eng {

namespace detail {
struct CastEntry {
    std::ptrdiff_t offset = 0;
    bool known = false;
    bool match = false;
};
// Plain pointers (no constructor, no destructor): usable at any time of the run.
template <class T, class From>
struct CastTable {
    static inline CastEntry* entries = nullptr;
    static inline uint32_t size = 0;
};

template <class T, class From>
const CastEntry& LearnCast(From* c, uint32_t tag) {
    using Table = CastTable<T, From>;
    if (tag >= Table::size) {
        const uint32_t size = tag + 16;
        auto* grown = new CastEntry[size];
        for (uint32_t i = 0; i < Table::size; ++i) grown[i] = Table::entries[i];
        delete[] Table::entries;
        Table::entries = grown;
        Table::size = size;
    }
    CastEntry& e = Table::entries[tag];
    T* t = dynamic_cast<T*>(c);
    e.known = true;
    e.match = t != nullptr;
    e.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0;
    return e;
}
}  // namespace detail

template <class T, class From>
T* ComponentCast(From* c) {
    static_assert(std::is_base_of_v<Component, From>, "casts start from a component");
    if (!c) return nullptr;
    using Table = detail::CastTable<T, From>;
    const uint32_t tag = c->typeTag();
    const detail::CastEntry& e = tag < Table::size && Table::entries[tag].known
                                     ? Table::entries[tag]
                                     : detail::LearnCast<T>(c, tag);
    return e.match ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset) : nullptr;
}

}  // namespace eng

#pragma once
// Base of everything that lives in the scene (game objects and components), and the
// generation-checked handles that refer to them across frames. A handle is an index into
// a process-wide slot table plus the generation the slot had; once the object is gone the
// generation no longer matches and the handle answers null instead of dangling.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace eng {

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t slot() const { return m_slot; }
    uint32_t generation() const { return m_gen; }
    // Every handle taken so far goes dead while the object lives on: a kept object handed
    // out again as a new one must not look alive to those who held the old one.
    void RenewGeneration();

  private:
    uint32_t m_slot;
    uint32_t m_gen;
};

class ObjectRegistry {
  public:
    // Inline: handles are resolved many times a frame. The table lives in plain pointers
    // that need no construction, so a lookup has no guard and works at any time of the run.
    static Object* Resolve(uint32_t slot, uint32_t gen) {
        if (slot >= s_count) return nullptr;
        const Slot& s = s_slots[slot];
        return s.gen == gen ? s.ptr : nullptr;
    }
    static size_t LiveCount();

    struct Slot {
        Object* ptr = nullptr;
        uint32_t gen = 0;
    };

  private:
    friend class Object;
    static void Register(Object* o, uint32_t& slot, uint32_t& gen);
    static void Unregister(uint32_t slot);
    static uint32_t Renew(uint32_t slot);
    static inline Slot* s_slots = nullptr;
    static inline uint32_t s_count = 0;
};

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) {
        if (p) {
            m_slot = p->slot() + 1;
            m_gen = p->generation();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& o) : Handle(o.Get()) {}

    // A null handle wraps to a slot past the end of the table.
    T* Get() const { return static_cast<T*>(ObjectRegistry::Resolve(m_slot - 1, m_gen)); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return m_slot == 0; }
    // True when the handle once referred to something that no longer exists.
    bool IsDead() const { return m_slot != 0 && Get() == nullptr; }
    bool operator==(const Handle& o) const { return m_slot == o.m_slot && m_gen == o.m_gen; }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        m_slot = 0;
        m_gen = 0;
    }

  private:
    uint32_t m_slot = 0;  // slot + 1; 0 = null
    uint32_t m_gen = 0;
};

}  // namespace eng

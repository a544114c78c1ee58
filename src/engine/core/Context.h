#pragma once
// The per-run context: every piece of state that the game's static services keep lives
// in one of these, so a test can build a fresh one and throw it away. States are created
// lazily on first use; each service declares its own state type and reaches it with
// Context::Current().Get<MyState>().
#include <cassert>
#include <memory>
#include <vector>

namespace eng {

class Engine;

class Context {
  public:
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The context in force; there is always one (a default is made on first use). Inline:
    // every service asks for it, many times a frame.
    static Context& Current() { return s_current ? *s_current : Default(); }
    // Makes `ctx` current (nullptr restores the default).
    static void SetCurrent(Context* ctx);

    template <class T>
    T& Get() {
        const size_t idx = TypeIndex<T>();
        if (idx >= m_slots.size()) m_slots.resize(idx + 1);
        auto& slot = m_slots[idx];
        if (!slot) slot = std::make_unique<Holder<T>>();
        return static_cast<Holder<T>*>(slot.get())->value;
    }
    template <class T>
    bool Has() const {
        const size_t idx = TypeIndex<T>();
        return idx < m_slots.size() && m_slots[idx];
    }
    // Drops a state so the next Get makes it anew.
    template <class T>
    void Reset() {
        const size_t idx = TypeIndex<T>();
        if (idx < m_slots.size()) m_slots[idx].reset();
    }

    Engine* engine = nullptr;

  private:
    static Context& Default();
    static inline Context* s_current = nullptr;
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder : HolderBase {
        T value{};
    };
    static size_t NextIndex();
    template <class T>
    static size_t TypeIndex() {
        static const size_t idx = NextIndex();
        return idx;
    }
    // Destroyed in reverse order of creation.
    std::vector<std::unique_ptr<HolderBase>> m_slots;
};

// Makes a context current for the lifetime of this object (tests, tools).
class ScopedContext {
  public:
    ScopedContext() : m_prev(&Context::Current()) { Context::SetCurrent(&m_ctx); }
    ~ScopedContext() { Context::SetCurrent(m_prev == &m_ctx ? nullptr : m_prev); }
    Context& get() { return m_ctx; }

  private:
    Context m_ctx;
    Context* m_prev;
};

}  // namespace eng

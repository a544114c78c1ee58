#pragma once
// The per-run context: every piece of state that the game's static services keep lives
// in one of these, so a test can build a fresh one and throw it away. States are created
// lazily on first use; each service declares its own state type and reaches it with
// Context::Current().Get<MyState>(). A context tears its states down newest first, in the
// order it made them, so a state may use an older one while it is destroyed.
//
// A state type that is configuration rather than run state (where the assets are) says so
// with `static constexpr bool kInherited = true;`: a context made by ScopedContext starts
// with a copy of it from the context in force at that moment.
#include <cassert>
#include <memory>
#include <type_traits>
#include <vector>

namespace eng {

class Engine;

class Context {
  public:
    Context();
    // Starts with copies of the inherited states of `parent` (none when null).
    explicit Context(const Context* parent);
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
        if (!slot) Make(idx, std::make_unique<Holder<T>>());
        return static_cast<Holder<T>*>(m_slots[idx].get())->value;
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
        if (idx >= m_slots.size() || !m_slots[idx]) return;
        std::unique_ptr<HolderBase> dying = std::move(m_slots[idx]);
        std::erase(m_order, idx);
        dying.reset();
    }

    Engine* engine = nullptr;

  private:
    static Context& Default();
    static inline Context* s_current = nullptr;
    struct HolderBase {
        virtual ~HolderBase() = default;
        // A copy for a new context, or null when the state starts fresh there.
        virtual std::unique_ptr<HolderBase> Inherit() const = 0;
    };
    template <class T>
    struct Holder : HolderBase {
        T value{};
        std::unique_ptr<HolderBase> Inherit() const override {
            if constexpr (requires { requires T::kInherited; }) {
                auto copy = std::make_unique<Holder<T>>();
                copy->value = value;
                return copy;
            } else {
                return nullptr;
            }
        }
    };
    void Make(size_t idx, std::unique_ptr<HolderBase> holder);
    static size_t NextIndex();
    template <class T>
    static size_t TypeIndex() {
        static const size_t idx = NextIndex();
        return idx;
    }
    // Indexed by type, for a lookup without a search.
    std::vector<std::unique_ptr<HolderBase>> m_slots;
    // Slot indexes in the order this context made them.
    std::vector<size_t> m_order;
};

// Makes a context current for the lifetime of this object (tests, tools, a game session).
// The new context inherits the configuration of the one in force.
class ScopedContext {
  public:
    ScopedContext() : m_prev(&Context::Current()), m_ctx(m_prev) { Context::SetCurrent(&m_ctx); }
    ~ScopedContext() { Context::SetCurrent(m_prev == &m_ctx ? nullptr : m_prev); }
    ScopedContext(const ScopedContext&) = delete;
    ScopedContext& operator=(const ScopedContext&) = delete;
    Context& get() { return m_ctx; }

  private:
    Context* m_prev;
    Context m_ctx;
};

}  // namespace eng

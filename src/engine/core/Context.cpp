#include "engine/core/Context.h"

namespace eng {
Context& Context::Default() {
    static Context c;
    return c;
}

Context::Context() = default;

Context::Context(const Context* parent) {
    if (!parent) return;
    for (size_t idx : parent->m_order)
        if (auto copy = parent->m_slots[idx]->Inherit()) {
            if (idx >= m_slots.size()) m_slots.resize(idx + 1);
            Make(idx, std::move(copy));
        }
}

Context::~Context() {
    // Later states may refer to earlier ones: tear down newest first. This context is the
    // current one meanwhile, so a state that asks for another while it goes (a last log
    // line) finds this context's, or a fresh one that is torn down in turn.
    Context* const outer = s_current;
    s_current = this;
    while (!m_order.empty()) {
        const size_t idx = m_order.back();
        m_order.pop_back();
        std::unique_ptr<HolderBase> dying = std::move(m_slots[idx]);
        dying.reset();
    }
    s_current = outer == this ? nullptr : outer;
}

void Context::Make(size_t idx, std::unique_ptr<HolderBase> holder) {
    m_slots[idx] = std::move(holder);
    m_order.push_back(idx);
}

void Context::SetCurrent(Context* ctx) {
    s_current = ctx;
}

size_t Context::NextIndex() {
    static size_t next = 0;
    return next++;
}

}  // namespace eng

#include "engine/core/Context.h"

namespace eng {
Context& Context::Default() {
    static Context c;
    return c;
}

Context::Context() = default;
Context::~Context() {
    // Later states may refer to earlier ones: tear down newest first.
    for (size_t i = m_slots.size(); i-- > 0;) m_slots[i].reset();
    if (s_current == this) s_current = nullptr;
}

void Context::SetCurrent(Context* ctx) {
    s_current = ctx;
}

size_t Context::NextIndex() {
    static size_t next = 0;
    return next++;
}

}  // namespace eng

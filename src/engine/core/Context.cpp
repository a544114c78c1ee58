#include "engine/core/Context.h"

namespace eng {
namespace {
Context* g_current = nullptr;
Context& Default() {
    static Context c;
    return c;
}
}  // namespace

Context::Context() = default;
Context::~Context() {
    // Later states may refer to earlier ones: tear down newest first.
    for (size_t i = m_slots.size(); i-- > 0;) m_slots[i].reset();
    if (g_current == this) g_current = nullptr;
}

Context& Context::Current() {
    return g_current ? *g_current : Default();
}
void Context::SetCurrent(Context* ctx) {
    g_current = ctx;
}

size_t Context::NextIndex() {
    static size_t next = 0;
    return next++;
}

}  // namespace eng

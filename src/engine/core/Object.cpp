/*
 * Gives each object a slot and a generation, and frees the slot for reuse when the object dies. If
 * an object held slot 0 at generation 0, the next to reuse it gets generation 1, so old handles
 * resolve to null.
 */
#include "engine/core/Object.h"

namespace eng {
namespace {
struct Registry {
    std::vector<ObjectRegistry::Slot> slots;
    std::vector<uint32_t> freeList;
    size_t live = 0;
};
// Made on first use and never freed: objects outliving static teardown still unregister.
Registry* g_registry = nullptr;
Registry& R() {
    if (!g_registry) g_registry = new Registry;
    return *g_registry;
}
}  // namespace

Object::Object() {
    ObjectRegistry::Register(this, m_slot, m_gen);
}
Object::~Object() {
    ObjectRegistry::Unregister(m_slot);
}

void Object::RenewGeneration() {
    m_gen = ObjectRegistry::Renew(m_slot);
}

void ObjectRegistry::Register(Object* o, uint32_t& slot, uint32_t& gen) {
    auto& r = R();
    if (!r.freeList.empty()) {
        slot = r.freeList.back();
        r.freeList.pop_back();
    } else {
        slot = uint32_t(r.slots.size());
        r.slots.push_back({});
        // Growing the vector may move it, so the pointer and count that Resolve reads are
        // refreshed here.
        s_slots = r.slots.data();
        s_count = uint32_t(r.slots.size());
    }
    r.slots[slot].ptr = o;
    gen = r.slots[slot].gen;
    r.live++;
}

void ObjectRegistry::Unregister(uint32_t slot) {
    auto& r = R();
    r.slots[slot].ptr = nullptr;
    // Bumped before the slot is reused, so a handle to this object does not match the next owner.
    r.slots[slot].gen++;
    r.freeList.push_back(slot);
    r.live--;
}

uint32_t ObjectRegistry::Renew(uint32_t slot) {
    return ++R().slots[slot].gen;
}

size_t ObjectRegistry::LiveCount() {
    return R().live;
}

}  // namespace eng

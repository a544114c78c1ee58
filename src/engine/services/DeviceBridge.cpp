/*
 * Keeps a map from full class name to a shared device class, held in the context.
 */
#include "engine/services/DeviceBridge.h"

#include "engine/core/Context.h"

namespace eng {

DeviceBridge& DeviceBridge::Current() {
    return Context::Current().Get<DeviceBridge>();
}

void DeviceBridge::Register(const std::string& className, std::shared_ptr<DeviceClass> cls) {
    m_classes[className] = std::move(cls);
}

void DeviceBridge::Unregister(const std::string& className) {
    m_classes.erase(className);
}

std::shared_ptr<DeviceClass> DeviceBridge::FindClass(const std::string& className) const {
    auto it = m_classes.find(className);
    // A name registered with a null class counts as not registered, so callers never receive a
    // null handle.
    if (it == m_classes.end() || !it->second)
        throw DeviceCallError("no device class '" + className + "'");
    // The caller shares ownership, so the class outlives an Unregister made while the handle is
    // held.
    return it->second;
}

}  // namespace eng

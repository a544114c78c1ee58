#pragma once
// The engine's bridge to device-side classes: classes registered under their full names
// ("com.idleramparts.game.SDKHandleClass") and looked up by name, as a phone's bridge finds
// the device runtime's classes. Lives in the run's context; the app registers the desktop
// classes at start.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/DeviceClass.h"

namespace eng {

class DeviceBridge {
  public:
    static DeviceBridge& Current();

    // Registers `cls` under `className`, replacing an earlier one.
    void Register(const std::string& className, std::shared_ptr<DeviceClass> cls);
    void Unregister(const std::string& className);
    // The handle of the class; throws DeviceCallError naming it when none is registered.
    std::shared_ptr<DeviceClass> FindClass(const std::string& className) const;

  private:
    std::map<std::string, std::shared_ptr<DeviceClass>> m_classes;
};

}  // namespace eng

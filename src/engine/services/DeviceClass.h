#pragma once
// A class of device-side code that the game reaches by name through the device bridge: a
// set of static methods that take texts and return a text (empty for none). On a phone
// these would be classes of the device's own runtime; on the desktop the engine provides
// them (DesktopServicesClass, DesktopNotificationClass).
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

// A call into device-side code that failed: no such class or method, wrong arguments, or an
// error on the device side.
class DeviceCallError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class DeviceClass {
  public:
    virtual ~DeviceClass() = default;
    // Throws DeviceCallError when the method does not exist, the arguments do not fit or
    // the device side fails.
    virtual std::string CallStatic(const std::string& method,
                                   const std::vector<std::string>& args) = 0;

  protected:
    // Throws DeviceCallError unless `args` has `count` entries.
    static void ExpectArgs(const std::string& method, const std::vector<std::string>& args,
                           size_t count);
    // Wall-clock seconds for the device side's records: the run's clock when an engine runs
    // (simulated in headless runs), else the system's.
    static double Now();
};

}  // namespace eng

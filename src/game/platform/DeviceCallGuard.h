#pragma once
// One call into device-side code, with every failure swallowed: a missing class or method,
// or an error on the device side, is ignored and the game goes on as if the call had worked.
// Each distinct failure is logged once per run as a warning (never as an error, which
// would send the analytics event "logerror" through this same bridge), so a missing class
// does not flood the log. The remembered failures live in the run's context.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/DeviceClass.h"

class DeviceCallGuard {
  public:
    // The class's handle from the bridge; null when it is not there.
    static std::shared_ptr<eng::DeviceClass> FindClass(const std::string& className);
    // The call's result; nullopt when it failed or `cls` is null (a missing class is one
    // failure, whatever its methods).
    static std::optional<std::string> Call(const std::shared_ptr<eng::DeviceClass>& cls,
                                           const std::string& className, const std::string& method,
                                           const std::vector<std::string>& args = {});
};

/*
 * Turns exceptions from device-side calls into empty results. A caller first asks for a handle,
 * which may come back null, and passes it on unchecked to the call, where null and thrown errors
 * both end in one log helper. That helper keeps the messages already logged in the current
 * context.
 */
#include "game/platform/DeviceCallGuard.h"

#include <exception>
#include <set>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/services/DeviceBridge.h"

namespace {
struct DeviceCallGuardState {
    std::set<std::string> reported;
};

void Report(const std::string& what) {
    auto& reported = eng::Context::Current().Get<DeviceCallGuardState>().reported;
    // The whole text is the key: one method failing with two different error messages gives two
    // warnings, a repeat gives none.
    if (reported.insert(what).second) eng::EngineLog::Warning("device call failed: " + what);
}
}  // namespace

std::shared_ptr<eng::DeviceClass> DeviceCallGuard::FindClass(const std::string& className) {
    try {
        return eng::DeviceBridge::Current().FindClass(className);
    } catch (const eng::DeviceCallError&) {
        return nullptr;  // said once by the calls that need it
    }
}

std::optional<std::string> DeviceCallGuard::Call(const std::shared_ptr<eng::DeviceClass>& cls,
                                                 const std::string& className,
                                                 const std::string& method,
                                                 const std::vector<std::string>& args) {
    if (!cls) {
        // The method is left out of the text, so ten methods called on one missing class log one
        // line.
        Report("no device class '" + className + "'");
        return std::nullopt;
    }
    try {
        return cls->CallStatic(method, args);
    } catch (const std::exception& e) {
        Report(className + "." + method + ": " + e.what());
    } catch (...) {
        Report(className + "." + method + ": unknown failure");
    }
    return std::nullopt;
}

/*
 * Forwards analytics, device id and store page requests to one device-side class. The init call
 * raises a flag and stores the class handle; every later request passes through one helper that
 * checks the flag and then goes to the call guard. The device id is fetched once and cached.
 */
#include "game/platform/SDKUtilsWrap.h"

#include <nlohmann/json.hpp>

#include "engine/core/Context.h"
#include "engine/services/AppInfo.h"
#include "engine/services/DeviceClass.h"
#include "game/platform/DeviceCallGuard.h"

namespace {
struct SDKUtilsWrapState {
    bool started = false;  // CallInit has run
    std::shared_ptr<eng::DeviceClass> sdkHandleClass;
    std::optional<std::string> userUUID;
};
SDKUtilsWrapState& S() {
    return eng::Context::Current().Get<SDKUtilsWrapState>();
}

// Before CallInit there is no device side to talk to (tools, tests without the platform):
// calls do nothing, quietly.
std::optional<std::string> CallServices(const std::string& method,
                                        const std::vector<std::string>& args = {}) {
    if (!S().started) return std::nullopt;
    return DeviceCallGuard::Call(S().sdkHandleClass, SDKUtilsWrap::ClassName(), method, args);
}
}  // namespace

std::string SDKUtilsWrap::ClassName() {
    return std::string(eng::AppInfo::kIdentifier) + ".SDKHandleClass";
}

void SDKUtilsWrap::CallInit(const std::string& name) {
    // Set before the call below, which would otherwise be dropped by the check in CallServices. It
    // stays set when the class is missing, so later calls reach the guard and are reported.
    S().started = true;
    S().sdkHandleClass = DeviceCallGuard::FindClass(ClassName());
    CallServices("SDKHandleClassCallInit", {name});
}

void SDKUtilsWrap::AnalyticsInit() {
    // A failed fetch stores "", which counts as set, so it is not tried again.
    if (!S().userUUID) S().userUUID = GetUUID();
}

std::string SDKUtilsWrap::ParamsJson(const Params& param) {
    // Starting from an object makes empty parameters dump as "{}" and not "null".
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // A repeated key keeps its first place and takes the last value: a=1, b=2, a=3 gives
    // {"a":"3","b":"2"}.
    for (const auto& [key, value] : param) j[key] = value;
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void SDKUtilsWrap::SdkLogEvent(const std::string& name, const Params& param) {
    CallServices("FlurryLogEvent", {name, ParamsJson(param)});
}

void SDKUtilsWrap::SdkLogError(const std::string& name, const std::string& msg) {
    SdkLogEvent(name, {{"result", msg}});
}

std::string SDKUtilsWrap::GetUUID() {
    return CallServices("GetDeviceId").value_or("");
}

void SDKUtilsWrap::launchComment() {
    CallServices("OpenComment");
}

std::shared_ptr<eng::DeviceClass> SDKUtilsWrap::sdkHandleClass() {
    return S().sdkHandleClass;
}

std::string SDKUtilsWrap::userUUID() {
    return S().userUUID.value_or("");
}

#pragma once
// The game's side of the device services class (identifier + ".SDKHandleClass"): analytics
// events, the device id and the store's review page, reached through the engine's device
// bridge with text arguments. Every failure on the device side is swallowed (DeviceCallGuard)
// and the game goes on; before CallInit the calls do nothing. State lives in the run's
// context.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class DeviceClass;
}

class SDKUtilsWrap {
  public:
    // An event's string parameters, in the order they were added.
    using Params = std::vector<std::pair<std::string, std::string>>;

    // The device-side class: the application identifier + ".SDKHandleClass".
    static std::string ClassName();

    // Takes the handle of the services class and hands it the name of the scene object that
    // receives its replies. Called once at start, before the ad service starts.
    static void CallInit(const std::string& name);
    // Fetches the device id into userUUID unless it is set already; right after CallInit.
    static void AnalyticsInit();
    // Sends analytics event `name` with `param` (none gives "{}").
    static void SdkLogEvent(const std::string& name, const Params& param = {});
    // Sends event `name` with the one parameter "result" = `msg`.
    static void SdkLogError(const std::string& name, const std::string& msg);
    // The device id from the device side; "" when the call fails.
    static std::string GetUUID();
    // Asks the device side to open the store's review page.
    static void launchComment();

    static std::shared_ptr<eng::DeviceClass> sdkHandleClass();
    // The id fetched at start; "" before AnalyticsInit.
    static std::string userUUID();

    // The parameters as a JSON object text, each value a JSON string, in order.
    static std::string ParamsJson(const Params& param);
};

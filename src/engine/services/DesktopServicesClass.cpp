/*
 * Answers the game's calls for analytics, the device id and the review page by matching the method
 * name and checking the argument count before doing the work. Events go to a file and a per-name
 * count, the id is fetched on first use, and the review page goes through the opener given at
 * construction. Only the id call returns a text; the others return an empty one.
 */
#include "engine/services/DesktopServicesClass.h"

#include "engine/core/Log.h"
#include "engine/services/DeviceId.h"

namespace eng {

DesktopServicesClass::DesktopServicesClass(const std::string& dataDir, OpenUrl openUrl,
                                           std::string reviewUrl)
    : m_idFile(dataDir + "/" + kDeviceIdFile),
      m_analytics(dataDir + "/" + kAnalyticsFile),
      m_openUrl(std::move(openUrl)),
      m_reviewUrl(std::move(reviewUrl)) {}

std::string DesktopServicesClass::CallStatic(const std::string& method,
                                             const std::vector<std::string>& args) {
    if (method == "SDKHandleClassCallInit") {
        ExpectArgs(method, args, 1);
        m_receiver = args[0];
        return {};
    }
    if (method == "FlurryLogEvent") {
        ExpectArgs(method, args, 2);
        LogEvent(args[0], args[1]);
        return {};
    }
    if (method == "GetDeviceId") {
        ExpectArgs(method, args, 0);
        return DeviceIdValue();
    }
    if (method == "OpenComment") {
        ExpectArgs(method, args, 0);
        OpenComment();
        return {};
    }
    // Reached only by an unknown name, as each branch above returns.
    throw DeviceCallError("no method '" + method + "' in the services class");
}

void DesktopServicesClass::LogEvent(const std::string& name, const std::string& params) {
    nlohmann::ordered_json parsed =
        nlohmann::ordered_json::parse(params, nullptr, /*allow_exceptions=*/false);
    // Valid JSON is not enough: an array or a bare number is refused too. Such an event is neither
    // counted nor written.
    if (!parsed.is_object())
        throw DeviceCallError("FlurryLogEvent '" + name + "': parameters are not a JSON object");
    // Counted before the write and whatever its result, so the count holds even when the file
    // cannot be written.
    m_counts[name]++;
    nlohmann::ordered_json record;
    record["time"] = Now();
    record["event"] = name;
    record["params"] = std::move(parsed);
    m_analytics.Append(record);
}

std::string DesktopServicesClass::DeviceIdValue() {
    // The file is consulted once; later calls return the kept id, so it stays the same for the run
    // even if it could not be stored.
    if (m_deviceId.empty()) m_deviceId = DeviceId::LoadOrCreate(m_idFile);
    return m_deviceId;
}

void DesktopServicesClass::OpenComment() {
    if (m_reviewUrl.empty()) {
        EngineLog::Info("review page asked for, but none is configured");
        return;
    }
    // An empty function object would throw if called, so this test must come before the call
    // below.
    if (!m_openUrl) {
        EngineLog::Info("review page: " + m_reviewUrl + " (not opened without a window)");
        return;
    }
    if (!m_openUrl(m_reviewUrl))
        EngineLog::Warning("could not open the review page " + m_reviewUrl);
}

}  // namespace eng

#pragma once
// The desktop's device-side services class: analytics events, the installation's id and the
// store's review page, called through the device bridge by method name.
//   "SDKHandleClassCallInit"(receiver)  remembers the scene object that would get replies
//   "FlurryLogEvent"(name, params)      appends {"time", "event", "params"} to
//                                       <data-dir>/analytics.jsonl; params is a JSON object
//   "GetDeviceId"()                     the id kept in <data-dir>/device-id
//   "OpenComment"()                     opens the review page with the URL opener
// Records that cannot be written are lost with one warning; the call still succeeds, since
// the game must not care. Lives for the run, registered with the bridge at start.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/services/DeviceClass.h"
#include "engine/services/JsonLinesFile.h"

namespace eng {

class DesktopServicesClass : public DeviceClass {
  public:
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";
    static constexpr const char* kDeviceIdFile = "device-id";
    // Opens a web address; false when it could not.
    using OpenUrl = std::function<bool(const std::string& url)>;

    // `openUrl` null: the review page is only logged (headless runs). `reviewUrl` empty: no
    // page is configured, which is logged when one is asked for.
    DesktopServicesClass(const std::string& dataDir, OpenUrl openUrl, std::string reviewUrl);

    std::string CallStatic(const std::string& method,
                           const std::vector<std::string>& args) override;

    // Events received this run, by name (written or not).
    const std::map<std::string, int>& eventCounts() const { return m_counts; }
    const std::string& receiverName() const { return m_receiver; }

  private:
    void LogEvent(const std::string& name, const std::string& params);
    std::string DeviceIdValue();
    void OpenComment();

    std::string m_idFile;
    JsonLinesFile m_analytics;
    OpenUrl m_openUrl;
    std::string m_reviewUrl;
    std::string m_receiver;
    std::string m_deviceId;
    std::map<std::string, int> m_counts;
};

}  // namespace eng

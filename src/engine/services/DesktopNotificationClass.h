#pragma once
// The desktop's device-side notifications class. A desktop has no scheduler that outlives
// the game, so notifications are recorded, one JSON line each, to
// <data-dir>/notifications.jsonl, and the ones not yet cancelled are kept for the run.
//   "SetMessage"(text)  text is {"id", "time" (seconds from now), "title", "message"}
//   "CancelAll"()       cancels every pending notification
// Lives for the run, registered with the device bridge at start.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/DeviceClass.h"
#include "engine/services/JsonLinesFile.h"

namespace eng {

class DesktopNotificationClass : public DeviceClass {
  public:
    static constexpr const char* kFile = "notifications.jsonl";

    struct Notification {
        int64_t id = 0;
        double fireAt = 0;  // wall-clock seconds
        std::string title, message;
    };

    explicit DesktopNotificationClass(const std::string& dataDir);

    // Throws DeviceCallError for a text that is not such a notification (recorded as
    // rejected, with the text).
    std::string CallStatic(const std::string& method,
                           const std::vector<std::string>& args) override;

    // Scheduled and not cancelled; one per id (a new one replaces an old one).
    const std::vector<Notification>& pending() const { return m_pending; }

  private:
    void SetMessage(const std::string& text);
    void CancelAll();

    JsonLinesFile m_file;
    std::vector<Notification> m_pending;
};

}  // namespace eng

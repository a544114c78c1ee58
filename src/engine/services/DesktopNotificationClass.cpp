/*
 * Turns the two text calls of the notifications class into changes of the pending list and lines
 * in the record file. A scheduling text is checked in full before it touches the list, so a
 * rejected one leaves the pending notifications as they were. Both calls stamp their record with
 * the time from the base class.
 */
#include "engine/services/DesktopNotificationClass.h"

#include <algorithm>

namespace eng {

DesktopNotificationClass::DesktopNotificationClass(const std::string& dataDir)
    : m_file(dataDir + "/" + kFile) {}

std::string DesktopNotificationClass::CallStatic(const std::string& method,
                                                 const std::vector<std::string>& args) {
    if (method == "SetMessage") {
        ExpectArgs(method, args, 1);
        SetMessage(args[0]);
        return {};
    }
    if (method == "CancelAll") {
        ExpectArgs(method, args, 0);
        CancelAll();
        return {};
    }
    throw DeviceCallError("no method '" + method + "' in the notifications class");
}

void DesktopNotificationClass::SetMessage(const std::string& text) {
    const double now = Now();
    // With exceptions off, broken JSON gives a discarded value, which is not an object and so
    // fails the check below.
    const auto j = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    // Each key is looked for before it is read, since reading a missing key of a constant object
    // is undefined. The id may be negative, but the time must be a whole number of zero or more:
    // -5 and 1.5 are both rejected.
    const bool valid = j.is_object() && j.contains("id") && j["id"].is_number_integer() &&
                       j.contains("time") && j["time"].is_number_unsigned() &&
                       j.contains("title") && j["title"].is_string() && j.contains("message") &&
                       j["message"].is_string();
    nlohmann::ordered_json record;
    record["time"] = now;
    if (!valid) {
        record["action"] = "rejected";
        record["text"] = text;
        m_file.Append(record);
        throw DeviceCallError("SetMessage: not a notification: " + text);
    }
    // The delay becomes a point in time: 60 asked for at 1000 gives 1060.
    Notification n{j["id"].get<int64_t>(), now + double(j["time"].get<uint64_t>()),
                   j["title"].get<std::string>(), j["message"].get<std::string>()};
    // The old entry with this id goes first, which keeps ids unique and puts the replacement at
    // the end of the list.
    std::erase_if(m_pending, [&](const Notification& p) { return p.id == n.id; });
    m_pending.push_back(n);
    record["action"] = "schedule";
    record["id"] = n.id;
    record["fireAt"] = n.fireAt;
    record["title"] = n.title;
    record["message"] = n.message;
    m_file.Append(record);
}

void DesktopNotificationClass::CancelAll() {
    nlohmann::ordered_json record;
    record["time"] = Now();
    record["action"] = "cancelAll";
    // Read before the list is cleared, or the record would show 0.
    record["cancelled"] = m_pending.size();
    m_pending.clear();
    m_file.Append(record);
}

}  // namespace eng

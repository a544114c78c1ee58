/*
 * Builds a JSON text for each notification and hands it to the device-side class through the call
 * guard. The two sending overloads meet in the one with an explicit id, which formats the text and
 * makes the call. The id counter and the class name sit in per-context state, created on first
 * use.
 */
#include "game/platform/LocalNotificationWrap.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/Context.h"
#include "engine/services/AppInfo.h"
#include "game/platform/DeviceCallGuard.h"

namespace {
struct LocalNotificationWrapState {
    int cid = LocalNotificationWrap::firstId;
    std::string fullClassName = std::string(eng::AppInfo::kIdentifier) + ".NotificationClass";
};
LocalNotificationWrapState& S() {
    return eng::Context::Current().Get<LocalNotificationWrapState>();
}

// A JSON string literal, quotes included; ordinary text comes out as it went in.
std::string Quoted(const std::string& text) {
    // The replace handler swaps invalid UTF-8 for the replacement character; the default handler
    // would throw here.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Each call takes a fresh handle of the class.
void CallNotifications(const std::string& method, const std::vector<std::string>& args = {}) {
    const std::string& name = S().fullClassName;
    DeviceCallGuard::Call(DeviceCallGuard::FindClass(name), name, method, args);
}
}  // namespace

int LocalNotificationWrap::cid() {
    return S().cid;
}

const std::string& LocalNotificationWrap::fullClassName() {
    return S().fullClassName;
}

void LocalNotificationWrap::Init() {}

void LocalNotificationWrap::SendNotification(uint64_t delay, const std::string& title,
                                             const std::string& message) {
    // The old value is sent and the counter moves on even if the device call fails: the first call
    // sends 10, the next 11. The overload with an explicit id leaves the counter alone.
    SendNotification(S().cid++, delay, title, message);
}

void LocalNotificationWrap::SendNotification(int id, uint64_t delay, const std::string& title,
                                             const std::string& message) {
    CallNotifications("SetMessage", {NotificationText(id, delay, title, message)});
}

void LocalNotificationWrap::CancelAllNotifications() {
    CallNotifications("CancelAll");
}

std::string LocalNotificationWrap::NotificationText(int id, uint64_t delay,
                                                    const std::string& title,
                                                    const std::string& message) {
    // Doubled braces are fmt's escape for literal ones. Id 10, delay 60, title Hi and message Go
    // give {"id":10,"time":60,"title":"Hi","message":"Go"}.
    return fmt::format("{{\"id\":{},\"time\":{},\"title\":{},\"message\":{}}}", id, delay,
                       Quoted(title), Quoted(message));
}

#pragma once
// The game's side of the device notifications class (identifier + ".NotificationClass"):
// schedules a local notification some seconds from now and cancels them all. Ids count up
// from 10, starting again with each run. The notification is passed as a JSON object text
// whose title and message are escaped, so a quote or a backslash in them keeps it valid.
// Failures on the device side are swallowed. State lives in the run's context.
#include <cstdint>
#include <string>

class LocalNotificationWrap {
  public:
    static constexpr int firstId = 10;

    // The id of the next notification.
    static int cid();
    // The device-side class: the application identifier + ".NotificationClass".
    static const std::string& fullClassName();

    // Nothing to start; kept for the start-up order.
    static void Init();
    // Schedules a notification with id cid(), then counts cid() on.
    static void SendNotification(uint64_t delay, const std::string& title,
                                 const std::string& message);
    // Schedules notification `id` in `delay` seconds.
    static void SendNotification(int id, uint64_t delay, const std::string& title,
                                 const std::string& message);
    static void CancelAllNotifications();

    // {"id":<id>,"time":<delay>,"title":"<title>","message":"<message>"}, the texts escaped.
    static std::string NotificationText(int id, uint64_t delay, const std::string& title,
                                        const std::string& message);
};

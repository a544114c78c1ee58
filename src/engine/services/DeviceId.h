#pragma once
// The id of this installation: a random version-4 UUID made once, from the system's random
// source (not the run's seeded one: it must differ between machines and between fresh data
// folders), and kept in a file of the data folder.
#include <string>

namespace eng {

class DeviceId {
  public:
    // The id stored in `file`; a new one, written there, when the file is missing or holds
    // no id. When it cannot be written the new id still serves this run (logged once).
    static std::string LoadOrCreate(const std::string& file);
    // A fresh random UUID in lower case, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
    static std::string NewUuid();
    // Whether `text` is a UUID in the 8-4-4-4-12 hexadecimal form.
    static bool IsUuid(const std::string& text);
};

}  // namespace eng

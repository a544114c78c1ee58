/*
 * Gives the device classes their common argument check and their time source, which is asked for
 * anew on each call.
 */
#include "engine/services/DeviceClass.h"

#include "engine/core/Clock.h"
#include "engine/scene/Engine.h"

namespace eng {

void DeviceClass::ExpectArgs(const std::string& method, const std::vector<std::string>& args,
                             size_t count) {
    // The count must match exactly: extra arguments are refused just like missing ones.
    if (args.size() != count)
        throw DeviceCallError(method + " takes " + std::to_string(count) + " argument(s), got " +
                              std::to_string(args.size()));
}

double DeviceClass::Now() {
    if (Engine* e = Engine::TryCurrent()) return e->wallClock().Now();
    return SystemWallClock().Now();
}

}  // namespace eng

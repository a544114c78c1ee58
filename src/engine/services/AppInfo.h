#pragma once
// What the application says about itself: the product name the player sees, the identifier
// that names it to the device side (its classes are named after it) and this build's version.
namespace eng {

struct AppInfo {
    static constexpr const char* kProductName = "Idle Ramparts";
    static constexpr const char* kIdentifier = "com.idleramparts.game";
    static constexpr const char* kVersion = RAMPARTS_VERSION;
};

}  // namespace eng

#include <cstdio>
#include <exception>

#include "app/GameApp.h"
#include "engine/core/Context.h"
#include "engine/core/Settings.h"

namespace app {

int CheckData() {
    int failures = 0;
    auto check = [&](const char* what, auto fn) {
        try {
            std::string summary = fn();
            std::printf("ok    %-10s %s\n", what, summary.c_str());
        } catch (const std::exception& e) {
            failures++;
            std::printf("FAIL  %-10s %s\n", what, e.what());
        }
    };
    eng::ScopedContext context;
    check("settings", [] {
        eng::Settings::Load();
        return std::string("assets/settings.ini");
    });
    std::printf(failures ? "check-data: %d problem(s)\n" : "check-data: all good\n", failures);
    return failures ? 1 : 0;
}

}  // namespace app

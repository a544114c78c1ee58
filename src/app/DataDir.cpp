/*
 * Creates the folder with any missing parents, then writes a probe file, because a folder can
 * exist and still refuse writes.
 */
#include "app/DataDir.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace app {

void PrepareDataDir(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) throw DataDirError("cannot create the data folder '" + dir + "': " + ec.message());
    if (!fs::is_directory(dir, ec))
        throw DataDirError("the data folder '" + dir + "' is not a folder");
    const fs::path probe = fs::path(dir) / ".write-test";
    {
        std::ofstream out(probe);
        if (!out || !(out << "ok") || !out.flush())
            throw DataDirError("the data folder '" + dir +
                               "' cannot be written: " + std::strerror(errno));
    }
    // The inner scope has closed the probe by now, as some systems require before removal; a
    // failed removal is not reported.
    fs::remove(probe, ec);
}

}  // namespace app

// The run's log file: lines reach it, and it rotates at its size keeping two old files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/LogFile.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"

namespace {

std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LogFile, RotatesAtItsSizeKeepingTwoOldFiles) {
    testutil::TempFolder dir;
    const std::string path = dir / "log.txt";
    eng::ScopedContext ctx;
    {
        app::LogFile log(path, 100);
        for (int i = 0; i < 20; ++i)
            eng::EngineLog::Warning("line " + std::to_string(i) + " of some length");
    }
    // 20 lines of about 40 bytes: rotated several times, only the last three files left.
    EXPECT_TRUE(std::filesystem::exists(path + ".1"));
    EXPECT_TRUE(std::filesystem::exists(path + ".2"));
    EXPECT_FALSE(std::filesystem::exists(path + ".3"));
    for (const char* f : {"log.txt", "log.txt.1", "log.txt.2"})
        EXPECT_LE(std::filesystem::file_size(dir / f), 150u) << f;
    EXPECT_NE((Read(path + ".1") + Read(path)).find("line 19"), std::string::npos);
    // A file already past the size at start is rotated before the run writes.
    std::ofstream(path) << std::string(200, 'x');
    {
        app::LogFile log(path, 100);
        eng::EngineLog::Warning("fresh");
    }
    EXPECT_NE(Read(path).find("fresh"), std::string::npos);
    EXPECT_EQ(Read(path).find('x'), std::string::npos);
    EXPECT_EQ(Read(path + ".1"), std::string(200, 'x'));
}

}  // namespace

// Files named on the command line are read whole up to a cap, never without end.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/InputFile.h"
#include "support/TempFolder.h"

namespace {

// Writes files of chosen sizes into a temporary folder and checks the result and the text length
// that reading each one gives. The cap is inclusive: a file of exactly kMaxBytes is read whole,
// one byte more is TooLarge.
TEST(InputFile, ReadsUpToTheCapAndRefusesMore) {
    testutil::TempFolder dir;
    std::string text;
    using R = app::InputFile::Result;
    // This device yields zero bytes without end, so only a limit on the bytes read can stop it.
    EXPECT_EQ(app::InputFile::Read("/dev/zero", text), R::TooLarge);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(app::InputFile::Read(dir / "missing", text), R::Unreadable);
    EXPECT_EQ(app::InputFile::Read(dir.str(), text), R::Unreadable) << "a folder";
    for (size_t size : {size_t(0), size_t(70000), app::InputFile::kMaxBytes}) {
        const std::string file = dir / ("f" + std::to_string(size));
        std::ofstream(file, std::ios::binary) << std::string(size, 'a');
        EXPECT_EQ(app::InputFile::Read(file, text), R::Ok) << size;
        EXPECT_EQ(text.size(), size);
    }
    const std::string over = dir / "over";
    std::ofstream(over, std::ios::binary) << std::string(app::InputFile::kMaxBytes + 1, 'a');
    EXPECT_EQ(app::InputFile::Read(over, text), R::TooLarge);
}

}  // namespace

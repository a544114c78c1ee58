/*
 * Reads the file in chunks of 64 KiB and checks the total after each, so an oversized file is
 * given up at most one chunk past the limit.
 */
#include "app/InputFile.h"

#include <fstream>

namespace app {

InputFile::Result InputFile::Read(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result::Unreadable;
    text.clear();
    char buf[64 * 1024];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, size_t(in.gcount()));
        if (text.size() > kMaxBytes) {
            text.clear();
            return Result::TooLarge;
        }
    }
    return in.bad() ? Result::Unreadable : Result::Ok;
}

}  // namespace app

#pragma once
// Files named on the command line (scripts, presets), read whole but never past
// kMaxBytes, which no real one comes near: a device without end (/dev/zero) or a huge file
// is refused rather than read until memory runs out.
#include <cstddef>
#include <string>

namespace app {

class InputFile {
  public:
    static constexpr size_t kMaxBytes = size_t(4) << 20;
    enum class Result { Ok, Unreadable, TooLarge };
    static Result Read(const std::string& path, std::string& text);
};

}  // namespace app

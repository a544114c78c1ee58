#pragma once
// The log file of a run in the data folder: every engine log line goes there too while it
// lives. At kMaxBytes the file is rotated, at start or mid-run: log.txt becomes log.txt.1,
// log.txt.1 becomes log.txt.2, and the oldest is dropped, so the logs never hold more than
// three files' worth.
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

namespace app {

class LogFile {
  public:
    static constexpr uintmax_t kMaxBytes = 1024 * 1024;

    explicit LogFile(const std::string& path, uintmax_t maxBytes = kMaxBytes);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    void Write(std::string_view line);

  private:
    void Rotate();
    std::string m_path;
    uintmax_t m_maxBytes;
    uintmax_t m_size = 0;
    std::ofstream m_out;
};

}  // namespace app

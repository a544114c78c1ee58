#pragma once
// The log file of a run in the data folder: every engine log line goes there too while it
// lives.
#include <fstream>
#include <string>

namespace app {

class LogFile {
  public:
    explicit LogFile(const std::string& path);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

  private:
    std::ofstream m_out;
};

}  // namespace app

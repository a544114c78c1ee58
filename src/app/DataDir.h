#pragma once
// The folder that holds the save, the log and the analytics of a run.
#include <stdexcept>
#include <string>

namespace app {

class DataDirError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Creates the folder when needed and proves it writable; throws DataDirError with a clear
// message otherwise.
void PrepareDataDir(const std::string& dir);

}  // namespace app

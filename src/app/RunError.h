#pragma once
// A run that cannot start or finish: the message for the player and the exit code.
#include <stdexcept>
#include <string>

namespace app {

class RunError : public std::runtime_error {
  public:
    RunError(int exitCode, const std::string& message)
        : std::runtime_error(message), m_exitCode(exitCode) {}
    int exitCode() const { return m_exitCode; }

  private:
    int m_exitCode;
};

}  // namespace app

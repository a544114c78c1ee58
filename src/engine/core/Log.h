#pragma once
// The engine's log: one per run context, that every message goes through. It keeps a
// count of errors for the run report and can mirror lines to stderr or a file; a fresh
// context starts with no sinks, no counts and no recent lines.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Log = 2, Warning = 3, Error = 4 };

class EngineLog {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view t) { Write(LogLevel::Info, t); }
    static void Warning(std::string_view t) { Write(LogLevel::Warning, t); }
    static void Error(std::string_view t) { Write(LogLevel::Error, t); }

    // Sinks of the current context (the app adds a log file).
    static void AddSink(Sink sink);
    static void ClearSinks();
    // Messages at or above this level are echoed to stderr (default Warning).
    static void SetEchoLevel(LogLevel level);
    static int ErrorCount();
    static int WarningCount();
    static void ResetCounts();
    // The last lines written, for tests.
    static const std::vector<std::string>& Recent();
    static void ClearRecent();
};

}  // namespace eng

/*
 * Counts, stores, echoes and forwards log messages, with all state fetched from the current
 * context on each call, so switching contexts switches counts, sinks and recent lines together.
 * Write does the work; the other functions configure or read that state.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>

#include "engine/core/Context.h"

namespace eng {
namespace {
struct LogState {
    std::vector<EngineLog::Sink> sinks;
    LogLevel echo = LogLevel::Warning;
    int errors = 0;
    int warnings = 0;
    std::vector<std::string> recent;
};
LogState& S() {
    return Context::Current().Get<LogState>();
}
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Log:
            return "log";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void EngineLog::Write(LogLevel level, std::string_view text) {
    auto& s = S();
    // Counting comes before the echo test, so raising the echo level hides lines without changing
    // the totals.
    if (level == LogLevel::Error) s.errors++;
    if (level == LogLevel::Warning) s.warnings++;
    // Dropping half at once keeps the costly shift of the vector rare: at 256 lines the oldest 128
    // go, and the new line makes 129.
    if (s.recent.size() >= 256) s.recent.erase(s.recent.begin(), s.recent.begin() + 128);
    s.recent.emplace_back(text);
    if (level >= s.echo)
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
    // Sinks receive a view of the caller's text, so one that keeps the line must copy it.
    for (auto& sink : s.sinks) sink(level, text);
}
void EngineLog::AddSink(Sink sink) {
    S().sinks.push_back(std::move(sink));
}
void EngineLog::ClearSinks() {
    S().sinks.clear();
}
void EngineLog::SetEchoLevel(LogLevel level) {
    S().echo = level;
}
int EngineLog::ErrorCount() {
    return S().errors;
}
int EngineLog::WarningCount() {
    return S().warnings;
}
void EngineLog::ResetCounts() {
    S().errors = S().warnings = 0;
}
const std::vector<std::string>& EngineLog::Recent() {
    return S().recent;
}
void EngineLog::ClearRecent() {
    S().recent.clear();
}

}  // namespace eng

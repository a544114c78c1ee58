/*
 * Writes errors to the engine's log and then offers them to an optional sink, and turns values
 * into text for messages. An error is counted and written before the sink sees it, so a failing
 * sink loses neither. Settings, counter and sink live in the current context.
 */
#include "game/core/Logs.h"

#include <set>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "game/core/StringTools.h"

namespace {
struct LogsState {
    Logs::Level level = Logs::Level::Log;
    bool enableDebug = false;
    int errors = 0;
    Logs::ErrorSink sink;
    std::set<std::string> once;
    bool forwarding = false;  // an error raised while one is being forwarded stays local
};
LogsState& S() {
    return eng::Context::Current().Get<LogsState>();
}
}  // namespace

Logs::Level Logs::level() {
    return S().level;
}
void Logs::setLevel(Level l) {
    S().level = l;
}
bool Logs::enableDebug() {
    return S().enableDebug;
}
void Logs::setEnableDebug(bool on) {
    S().enableDebug = on;
}
int Logs::errorCount() {
    return S().errors;
}
void Logs::setErrorSink(ErrorSink sink) {
    S().sink = std::move(sink);
}

void Logs::Write(const std::string& text) {
    eng::EngineLog::Write(eng::LogLevel::Log, text);
}

void Logs::WriteError(const std::string& text) {
    // Counts every error written here, also those the sink never receives.
    S().errors++;
    Write(std::string(ErrorMarker) + text);
    // Logging must never fail its caller, whatever the sink does.
    try {
        // The sink gets the bare text, without the marker that the log line carries.
        ForwardErrorToSink(text);
    } catch (...) {
    }
}

bool Logs::FirstTime(const std::string& text) {
    // insert reports true only for a text not yet in the set; texts are compared whole, so a
    // changed number in a message makes it new.
    return S().once.insert(text).second;
}

void Logs::ForwardErrorToSink(const std::string& text) {
    auto& s = S();
    if (s.forwarding || !s.sink) return;
    s.forwarding = true;
    // Clears the flag even when the sink throws; otherwise one failure would stop all later
    // forwarding.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{s.forwarding};
    s.sink(text);
}

std::string Logs::Vec2Text(eng::Vec2 v) {
    return StringTools::Vec2ToString(v, 4);
}
std::string Logs::Vec3Text(eng::Vec3 v) {
    return StringTools::Vec3ToString(v, 4);
}

std::string Logs::AnyText(const std::any& v) {
    if (!v.has_value()) return "null";
    // any_cast matches the exact stored type without conversions, so each supported type needs its
    // own line; an unsigned value, for instance, falls through to the type name at the end.
    if (auto* p = std::any_cast<int>(&v)) return ToText(*p);
    if (auto* p = std::any_cast<long>(&v)) return ToText(*p);
    if (auto* p = std::any_cast<long long>(&v)) return ToText(*p);
    if (auto* p = std::any_cast<float>(&v)) return ToText(*p);
    if (auto* p = std::any_cast<double>(&v)) return ToText(*p);
    if (auto* p = std::any_cast<bool>(&v)) return ToText(*p);
    if (auto* p = std::any_cast<std::string>(&v)) return *p;
    if (auto* p = std::any_cast<const char*>(&v)) return ToText(*p);
    if (auto* p = std::any_cast<BigInteger>(&v)) return p->ToString();
    if (auto* p = std::any_cast<eng::Vec2>(&v)) return Vec2Text(*p);
    if (auto* p = std::any_cast<eng::Vec3>(&v)) return Vec3Text(*p);
    // The name comes from the implementation and differs between compilers, so it suits reading,
    // not comparing.
    return std::string("<") + v.type().name() + ">";
}

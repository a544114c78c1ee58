#include "game/state/CodePlayerPrefs.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"
#include "game/state/EncryptCode.h"

namespace {

template <class T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

template <class T>
T GetNumber(const std::string& key, T defaultValue, const char* kind) {
    auto text = CodePlayerPrefs::Read(key);
    if (!text) return defaultValue;
    if (auto v = ParseNumber<T>(*text)) return *v;
    eng::EngineLog::Warning(
        fmt::format("saved value '{}' is not {}; using the default {}", key, kind, defaultValue));
    return defaultValue;
}

}  // namespace

bool CodePlayerPrefs::Has(const std::string& key) {
    return eng::PrefStore::Current().Find(EncryptCode::encodeString(key)).has_value();
}

std::optional<std::string> CodePlayerPrefs::Read(const std::string& key) {
    auto stored = eng::PrefStore::Current().Find(EncryptCode::encodeString(key));
    if (!stored) return std::nullopt;
    std::string why;
    auto text = EncryptCode::tryDecodeString(*stored, &why);
    if (!text)
        eng::EngineLog::Warning(
            fmt::format("saved value '{}' cannot be deciphered ({}); using the default", key, why));
    return text;
}

void CodePlayerPrefs::SetString(const std::string& key, const std::string& data) {
    auto& store = eng::PrefStore::Current();
    store.SetString(EncryptCode::encodeString(key), EncryptCode::encodeString(data));
    store.Flush();
}

std::string CodePlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto text = Read(key);
    return text ? std::move(*text) : defaultValue;
}

void CodePlayerPrefs::SetInt(const std::string& key, int data) {
    SetString(key, std::to_string(data));
}

int CodePlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return GetNumber<int>(key, defaultValue, "a 32-bit integer");
}

int CodePlayerPrefs::GetIntIn(const std::string& key, int defaultValue, int lo, int hi) {
    const int v = GetInt(key, defaultValue);
    if (v >= lo && v <= hi) return v;
    const int bound = v < lo ? lo : hi;
    eng::EngineLog::Warning(fmt::format("saved value '{}' is {} {}; using {}", key,
                                        v < lo ? "below" : "above", bound, bound));
    return bound;
}

void CodePlayerPrefs::SetLong(const std::string& key, int64_t data) {
    SetString(key, std::to_string(data));
}

int64_t CodePlayerPrefs::GetLong(const std::string& key, int64_t defaultValue) {
    return GetNumber<int64_t>(key, defaultValue, "a 64-bit integer");
}

float CodePlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return GetNumber<float>(key, defaultValue, "a number");
}

double CodePlayerPrefs::GetDouble(const std::string& key, double defaultValue) {
    return GetNumber<double>(key, defaultValue, "a number");
}

void CodePlayerPrefs::SetBool(const std::string& key, bool data) {
    SetInt(key, data ? 1 : 0);
}

bool CodePlayerPrefs::GetBool(const std::string& key, bool defaultValue) {
    const int v = GetInt(key, -1);
    return v == -1 ? defaultValue : v > 0;
}

void CodePlayerPrefs::Save() {
    eng::PrefStore::Current().Flush();
}

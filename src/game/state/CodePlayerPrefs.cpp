/*
 * Keeps the game's settings and progress as enciphered text in the preference store. The number
 * and bool setters turn their value into decimal text and end in SetString, which enciphers key
 * and value and flushes the store. The getters go through Read, and the numeric ones then parse
 * the text with GetNumber, falling back to the caller's default. Key and value are enciphered into
 * separate buffers kept for the thread, so a key returned by CodedKey must be used before the next
 * one is asked for.
 */
#include "game/state/CodePlayerPrefs.h"

#include <fmt/format.h>

#include <array>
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
    // The whole text has to be the number: "12a" stops early, and "3000000000" is out of range for
    // an int. Both count as no number.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

template <class T>
T GetNumber(std::string_view key, T defaultValue, const char* kind) {
    auto text = CodePlayerPrefs::Read(key);
    // No second warning is needed here: a missing value is normal, and Read has already reported
    // one it could not decipher.
    if (!text) return defaultValue;
    if (auto v = ParseNumber<T>(*text)) return *v;
    eng::EngineLog::Warning(
        fmt::format("saved value '{}' is not {}; using the default {}", key, kind, defaultValue));
    return defaultValue;
}

// The enciphered form of `key`, in a buffer kept for the thread: valid until the next call.
const std::string& CodedKey(std::string_view key) {
    thread_local std::string coded;
    EncryptCode::encodeInto(key, coded);
    return coded;
}

// The decimal text of `value` in `buf`.
template <class T>
std::string_view DecimalText(T value, std::array<char, 24>& buf) {
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    (void)ec;  // 24 characters hold any 64-bit integer
    return std::string_view(buf.data(), size_t(end - buf.data()));
}

}  // namespace

bool CodePlayerPrefs::Has(std::string_view key) {
    return eng::PrefStore::Current().Find(CodedKey(key)).has_value();
}

std::optional<std::string> CodePlayerPrefs::Read(std::string_view key) {
    auto stored = eng::PrefStore::Current().Find(CodedKey(key));
    if (!stored) return std::nullopt;
    std::string why;
    auto text = EncryptCode::tryDecodeString(*stored, &why);
    if (!text)
        eng::EngineLog::Warning(
            fmt::format("saved value '{}' cannot be deciphered ({}); using the default", key, why));
    return text;
}

bool CodePlayerPrefs::SetString(std::string_view key, std::string_view data) {
    // Every change is written at once, so the enciphered texts are kept between writes:
    // a warm save builds none.
    thread_local std::string codedValue;
    EncryptCode::encodeInto(data, codedValue);
    auto& store = eng::PrefStore::Current();
    // The reference points into CodedKey's buffer and stays good through the calls below, as none
    // of them asks for another key.
    const std::string& codedKey = CodedKey(key);
    // Asked of the store itself, so a value that came by another way is never taken for ours.
    const bool ok = store.Holds(codedKey, codedValue) || store.SetString(codedKey, codedValue);
    // Runs even when the store already held the value, so earlier changes still waiting there are
    // written too.
    store.Flush();
    return ok;
}

std::string CodePlayerPrefs::GetString(std::string_view key, const std::string& defaultValue) {
    auto text = Read(key);
    if (text) return std::move(*text);
    return defaultValue;
}

bool CodePlayerPrefs::SetInt(std::string_view key, int data) {
    std::array<char, 24> buf;
    return SetString(key, DecimalText(data, buf));
}

int CodePlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return GetNumber<int>(key, defaultValue, "a 32-bit integer");
}

int CodePlayerPrefs::GetIntIn(std::string_view key, int defaultValue, int lo, int hi) {
    // The default passes through the same limits: with nothing stored, a default of -1 and a range
    // from 0 to 10, the result is 0 and the warning is logged. lo must not exceed hi.
    const int v = GetInt(key, defaultValue);
    if (v >= lo && v <= hi) return v;
    const int bound = v < lo ? lo : hi;
    eng::EngineLog::Warning(fmt::format("saved value '{}' is {} {}; using {}", key,
                                        v < lo ? "below" : "above", bound, bound));
    return bound;
}

bool CodePlayerPrefs::SetLong(std::string_view key, int64_t data) {
    std::array<char, 24> buf;
    return SetString(key, DecimalText(data, buf));
}

int64_t CodePlayerPrefs::GetLong(std::string_view key, int64_t defaultValue) {
    return GetNumber<int64_t>(key, defaultValue, "a 64-bit integer");
}

float CodePlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return GetNumber<float>(key, defaultValue, "a number");
}

double CodePlayerPrefs::GetDouble(std::string_view key, double defaultValue) {
    return GetNumber<double>(key, defaultValue, "a number");
}

bool CodePlayerPrefs::SetBool(std::string_view key, bool data) {
    return SetInt(key, data ? 1 : 0);
}

bool CodePlayerPrefs::GetBool(std::string_view key, bool defaultValue) {
    // -1 stands for nothing stored, so text that is not a number gives the default as well. Of the
    // other values, 5 reads as true, and 0 or -7 as false.
    const int v = GetInt(key, -1);
    return v == -1 ? defaultValue : v > 0;
}

void CodePlayerPrefs::Save() {
    eng::PrefStore::Current().Flush();
}

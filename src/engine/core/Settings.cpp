/*
 * Reads settings from INI text into a flat map kept in the current context, and answers lookups
 * from the environment first and that map second. Load finds and parses the file, then hands the
 * result to SetAll, which replaces the whole map. Lookups never trigger a load, so before Load or
 * SetAll only environment variables can answer.
 */
#include "engine/core/Settings.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "engine/core/Context.h"
#include "engine/core/Trim.h"
#include "engine/resources/Resources.h"

namespace eng {
namespace {
struct SettingsState {
    std::map<std::string, std::string> values;
    bool loaded = false;
    unsigned generation = 0;
};
SettingsState& S() {
    return Context::Current().Get<SettingsState>();
}
}  // namespace

std::map<std::string, std::string> Settings::Parse(const std::string& text,
                                                   const std::string& fileName) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line, section;
    int lineNo = 0;
    while (std::getline(in, line)) {
        lineNo++;
        const std::string t(Trim(line));
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        auto where = [&] { return fileName + ":" + std::to_string(lineNo) + ": "; };
        if (t[0] == '[') {
            if (t.back() != ']' || t.size() < 3)
                throw SettingsError(where() + "malformed section header '" + t + "'");
            section = std::string(Trim(std::string_view(t).substr(1, t.size() - 2)));
            continue;
        }
        // The first '=' splits the line, so a value may hold more of them: "a = b=c" gives key "a"
        // and value "b=c". An empty value is accepted, an empty key is not.
        size_t eq = t.find('=');
        if (eq == std::string::npos)
            throw SettingsError(where() + "expected 'key = value', got '" + t + "'");
        std::string key(Trim(std::string_view(t).substr(0, eq)));
        const std::string value(Trim(std::string_view(t).substr(eq + 1)));
        if (key.empty()) throw SettingsError(where() + "empty key");
        for (char c : key)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-'))
                throw SettingsError(where() + "bad character in key '" + key + "'");
        // The prefix goes on before the duplicate test, so "scale" under [ui] clashes with a
        // "ui.scale" written ahead of any section.
        if (!section.empty()) key = section + "." + key;
        if (out.count(key)) throw SettingsError(where() + "duplicate key '" + key + "'");
        out[key] = value;
    }
    return out;
}

void Settings::Load() {
    auto file = Resources::Locate("settings", {".ini"});
    if (!file) throw SettingsError("settings.ini: not found in the asset folders");
    auto text = Resources::ReadFile(*file);
    if (!text) throw SettingsError(*file + ": cannot be read");
    // Parse throws before SetAll runs, so a malformed file leaves the earlier values and
    // generation as they were.
    SetAll(Parse(*text, *file));
}

void Settings::SetAll(std::map<std::string, std::string> values) {
    S().values = std::move(values);
    S().generation++;
    S().loaded = true;
}

unsigned Settings::generation() {
    return S().generation;
}

bool Settings::loaded() {
    return S().loaded;
}

std::string Settings::EnvName(const std::string& key) {
    std::string env = "RAMPARTS_";
    // For example, "ui.font-size" becomes RAMPARTS_UI_FONT_SIZE.
    for (char c : key)
        env += (c == '.' || c == '-') ? '_' : char(std::toupper(static_cast<unsigned char>(c)));
    return env;
}

std::optional<std::string> Settings::Find(const std::string& key) {
    // The environment is read on every call, so an override needs no reload and does not move the
    // generation. A variable set to an empty string still counts as found.
    if (const char* v = std::getenv(EnvName(key).c_str())) return std::string(v);
    auto& vals = S().values;
    auto it = vals.find(key);
    if (it == vals.end()) return std::nullopt;
    return it->second;
}

std::string Settings::Require(const std::string& key) {
    auto v = Find(key);
    if (!v)
        throw SettingsError("settings.ini: missing key '" + key + "' (or environment " +
                            EnvName(key) + ")");
    return *v;
}

std::string Settings::Get(const std::string& key, const std::string& fallback) {
    auto v = Find(key);
    return v ? *v : fallback;
}

}  // namespace eng

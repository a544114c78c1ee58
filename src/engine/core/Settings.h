#pragma once
// Deployment values that are not code (service keys, the preference pass phrase, the table
// key), read from assets/settings.ini. Any key can be overridden by an environment variable
// RAMPARTS_<KEY> with dots as underscores, upper case (prefs.passphrase ->
// RAMPARTS_PREFS_PASSPHRASE). Lives in the run's context.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace eng {

class SettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Settings {
  public:
    // Parses INI text: "[section]" headers, "key = value" lines, ";" or "#" comments.
    // Keys inside a section are "section.key". Throws SettingsError naming file and line.
    static std::map<std::string, std::string> Parse(const std::string& text,
                                                    const std::string& fileName);

    // Loads the shipped settings (resource "settings.ini") into the current context.
    // Throws SettingsError on a malformed file or when it is missing.
    static void Load();
    // Replaces the values (tests).
    static void SetAll(std::map<std::string, std::string> values);
    // The value (environment override first); nullopt when absent.
    static std::optional<std::string> Find(const std::string& key);
    // The value, or throws SettingsError naming the missing key.
    static std::string Require(const std::string& key);
    static std::string Get(const std::string& key, const std::string& fallback = "");
    static std::string EnvName(const std::string& key);
    static bool loaded();
    // Changes whenever the values are replaced, so a caller may keep a value it read.
    static unsigned generation();
};

}  // namespace eng

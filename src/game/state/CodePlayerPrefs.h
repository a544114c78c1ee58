#pragma once
// The game's only way to its saved state: every key and every value is enciphered with
// EncryptCode before it reaches the engine's preference store, so the save file shows no
// readable key or amount. Each write goes to the store at once. A stored text that cannot
// be deciphered (edited by hand, truncated) reads as the default with a logged warning and
// stays untouched until the game writes that key again. Warnings name the key and the kind
// of fault, never the deciphered value.
#include <cstdint>
#include <optional>
#include <string>

class CodePlayerPrefs {
  public:
    static void SetString(const std::string& key, const std::string& data);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int data);
    // The stored 32-bit decimal integer; the default when absent or not such a number.
    static int GetInt(const std::string& key, int defaultValue = 0);
    // As GetInt, brought into [lo, hi]: a value outside reads as the nearer bound, with a
    // warning naming the key.
    static int GetIntIn(const std::string& key, int defaultValue, int lo, int hi);
    // Times in whole seconds since 1970 and other values that outgrow 32 bits.
    static void SetLong(const std::string& key, int64_t data);
    static int64_t GetLong(const std::string& key, int64_t defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    // As GetFloat, at full precision: a float cannot hold a time in seconds since 1970 to
    // the second.
    static double GetDouble(const std::string& key, double defaultValue = 0);
    static void SetBool(const std::string& key, bool data);
    // The default when nothing (or -1) is stored; otherwise whether the integer is above 0.
    static bool GetBool(const std::string& key, bool defaultValue = false);
    static void Save();

    // Whether anything is stored under `key`, readable or not.
    static bool Has(const std::string& key);
    // The deciphered text stored under `key`; nullopt when absent or undecipherable.
    static std::optional<std::string> Read(const std::string& key);
};

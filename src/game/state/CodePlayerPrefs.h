#pragma once
// The game's only way to its saved state: every key and every value is enciphered with
// EncryptCode before it reaches the engine's preference store, so the save file shows no
// readable key or amount. Each write goes to the store at once (a value the store already
// holds is not written again); a set returns false when the store refused it, and then
// nothing changed. A stored text that cannot be deciphered (edited by hand, truncated)
// reads as the default with a logged warning and stays untouched until the game writes
// that key again. Warnings name the key and the kind of fault, never the deciphered
// value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CodePlayerPrefs {
  public:
    static bool SetString(std::string_view key, std::string_view data);
    static std::string GetString(std::string_view key, const std::string& defaultValue = "");
    static bool SetInt(std::string_view key, int data);
    // The stored 32-bit decimal integer; the default when absent or not such a number.
    static int GetInt(std::string_view key, int defaultValue = 0);
    // As GetInt, brought into [lo, hi]: a value outside reads as the nearer bound, with a
    // warning naming the key.
    static int GetIntIn(std::string_view key, int defaultValue, int lo, int hi);
    // Times in whole seconds since 1970 and other values that outgrow 32 bits.
    static bool SetLong(std::string_view key, int64_t data);
    static int64_t GetLong(std::string_view key, int64_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    // As GetFloat, at full precision: a float cannot hold a time in seconds since 1970 to
    // the second.
    static double GetDouble(std::string_view key, double defaultValue = 0);
    static bool SetBool(std::string_view key, bool data);
    // The default when nothing (or -1) is stored; otherwise whether the integer is above 0.
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static void Save();

    // Whether anything is stored under `key`, readable or not.
    static bool Has(std::string_view key);
    // The deciphered text stored under `key`; nullopt when absent or undecipherable.
    static std::optional<std::string> Read(std::string_view key);
};

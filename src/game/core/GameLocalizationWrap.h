#pragma once
// The interface texts: one "key = value" text per language code ("en", "cn", "es", ...), the
// active language's table, and the choice of language. The choice is made once per start (the
// saved one, or on first start the device's language mapped by the configuration) and kept
// in the plain preference key "UserLanguageSet". State lives in the run's context.
#include <optional>
#include <string>
#include <vector>

class GameLocalizationWrap {
  public:
    static constexpr const char* UserLanguageSetKey = "UserLanguageSet";
    // The language every other one is translated from and checked against.
    static constexpr const char* SourceLanguage = "en";

    // The codes of the language texts the game ships (assets/lang/<code>.txt), source first.
    static const std::vector<std::string>& ShippedLanguages();

    // Stores the text under `lang`, replacing an earlier one; nothing when there is no text.
    static void LoadLanguage(const std::string& lang, const std::optional<std::string>& text);
    // Loads the shipped text of `lang` (resource "lang/<lang>"); false when it is missing.
    static bool LoadLanguageResource(const std::string& lang);
    // Makes `language` active, saves the choice and tells the interface ("OnLocalize").
    // A code without a loaded text is logged and replaced by the default language.
    static void SelectLanguage(const std::string& language);
    static bool HasLanguage(const std::string& language);
    // The saved language; on first start the system default, which is saved.
    static std::string GetLanguage();
    // The code of the first configured entry that names the device's language and whose
    // text is loaded, else "LanguageDefault".
    static std::string GetSystemDefaultLanguage();
    // The text of `key` in the active language; the key itself (and an error in the log)
    // when it is missing or empty.
    static std::string Get(const std::string& key);
    static bool HasKey(const std::string& key);
    // The active language code ("" before any selection).
    static std::string CurrentLanguage();

    // The device's language name ("English", "ChineseSimplified", ...). Set by the command
    // line; otherwise derived from the locale environment (LC_ALL, LC_MESSAGES, LANG).
    static void SetSystemLanguage(const std::string& name);
    static std::string SystemLanguage();
    // The language name for a locale such as "zh_TW.UTF-8" or "ja_JP".
    static std::string LanguageNameOfLocale(const std::string& locale);

    // Problems of the loaded texts against the source language: a missing or unknown key, an
    // empty value, placeholders ({0}, {1}, ...) that differ, a brace that is no placeholder.
    // Empty when all is well.
    static std::vector<std::string> CheckLoadedLanguages();
    // Problems of the built-in configuration: a language it maps a system language to, offers
    // in the settings or falls back to that has no loaded text.
    static std::vector<std::string> CheckConfiguredLanguages();
};

/*
 * Fills the built-in configuration text with values read from the settings, loading the settings
 * on demand.
 */
#include "game/core/ConfigFile.h"

#include <fmt/format.h>

#include "engine/core/Settings.h"
#include "game/core/Logs.h"

namespace {
// The settings are loaded here only when nothing has loaded them before. A load that throws is
// logged and an empty set is installed in its place, so building the configuration goes on.
std::string Setting(const char* key) {
    if (!eng::Settings::loaded()) {
        try {
            eng::Settings::Load();
        } catch (const eng::SettingsError& e) {
            Logs::Error("configuration without settings: ", e.what());
            eng::Settings::SetAll({});
        }
    }
    return eng::Settings::Get(key);
}
}  // namespace

std::string ConfigFile::gameConfig() {
    // The five {} are filled by position, so the Setting calls must keep the order of the lines
    // above them.
    return fmt::format(
        "\r\n"
        "Language = English:en;Chinese:cn;ChineseSimplified:cn;ChineseTraditional:cn;"
        "Spanish:es;French:fr;German:de;Portuguese:pt;Russian:ru;Japanese:ja;Korean:ko\r\n"
        "LanguageDefault = en\r\n"
        "LanguageSelects = English:en;中文:cn;Español:es;Français:fr;Deutsch:de;Português:pt;"
        "Русский:ru;日本語:ja;한국어:ko\r\n"
        "\r\n"
        "AdMediationAppKeyAndroid = {}\r\n"
        "AdMediationAppKeyOther = {}\r\n"
        "AdNetworkKey = {}\r\n"
        "AnalyticsAppId = {}\r\n"
        "\r\n"
        "AppId = 0\r\n"
        "StoreIdOther = {}\r\n"
        "//StoreIdMore = 0\r\n",
        Setting("ads.appKeyAndroid"), Setting("ads.appKeyOther"), Setting("ads.networkKey"),
        Setting("ads.analyticsAppId"), Setting("ads.storeIdOther"));
}

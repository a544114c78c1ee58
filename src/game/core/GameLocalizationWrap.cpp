/*
 * Keeps the raw text of each loaded language and parses one of them into the table that lookups
 * read. Texts and the configuration have to be loaded before a language is chosen, since the
 * choice accepts only codes that have a text. GetLanguage yields the saved or derived code, and
 * SelectLanguage turns a code into the active table, saves it and broadcasts the change. The two
 * checks at the end return their findings as lines of text and leave the active language alone.
 */
#include "game/core/GameLocalizationWrap.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

#include "engine/core/Context.h"
#include "engine/core/Trim.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PrefStore.h"
#include "game/core/GameConfigWrap.h"
#include "game/core/KeyValueText.h"
#include "game/core/Logs.h"
#include "game/core/SceneBroadcast.h"

namespace {
struct LocalizationState {
    // Kept unparsed; SelectLanguage and CheckLoadedLanguages parse them when needed.
    std::map<std::string, std::string> languages;  // code -> UTF-8 text
    std::string active;
    // The parsed text of `active`; empty until a selection, so until then Get hands back its keys.
    std::map<std::string, std::string> table;
    // Unset means that the locale environment decides.
    std::optional<std::string> systemLanguage;
};
LocalizationState& S() {
    return eng::Context::Current().Get<LocalizationState>();
}

// Empty pieces are kept: "a;" gives "a" and "", and an empty string gives one empty piece. For the
// last piece the length passed to substr is larger than what is left, and substr cuts it to the
// end.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// The "name:code" entries of a configuration value, in order; an entry without ":" is skipped.
std::vector<std::pair<std::string, std::string>> ConfiguredPairs(const char* key) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& entry : Split(GameConfigWrap::Get(key), ';')) {
        const size_t colon = entry.find(':');
        if (colon == std::string::npos) continue;
        pairs.emplace_back(eng::Trim(std::string_view(entry).substr(0, colon)),
                           eng::Trim(std::string_view(entry).substr(colon + 1)));
    }
    return pairs;
}

// The {0}, {1}, ... a text is filled with, and whether a brace stands outside of one.
struct Placeholders {
    std::set<std::string> names;
    bool stray = false;
};
// "{0} of {x}" gives the name "{0}" and sets stray, because no digit follows the second opening
// brace. Names form a set, so neither their order nor repeats matter when two texts are compared.
Placeholders PlaceholdersOf(const std::string& value) {
    Placeholders p;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '}') p.stray = true;
        if (value[i] != '{') continue;
        size_t end = i + 1;
        while (end < value.size() && std::isdigit(static_cast<unsigned char>(value[end]))) end++;
        // No digits, the end of the text, or something other than "}" after the digits. Only the
        // opening brace is passed over, so the characters behind it are still examined.
        if (end == i + 1 || end == value.size() || value[end] != '}') {
            p.stray = true;
            continue;
        }
        p.names.insert(value.substr(i, end - i + 1));
        // Lands on the closing brace, which the loop's own step then skips; otherwise it would
        // count as stray.
        i = end;
    }
    return p;
}

std::string Joined(const std::set<std::string>& names) {
    std::string all;
    for (const auto& n : names) all += n;
    return all;
}

// English names of the languages a locale may name, by ISO 639-1 code.
const std::map<std::string, std::string>& LanguageNames() {
    static const std::map<std::string, std::string> names = {
        {"af", "Afrikaans"},  {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
        {"ca", "Catalan"},    {"cs", "Czech"},      {"da", "Danish"},     {"de", "German"},
        {"el", "Greek"},      {"en", "English"},    {"es", "Spanish"},    {"et", "Estonian"},
        {"eu", "Basque"},     {"fa", "Persian"},    {"fi", "Finnish"},    {"fo", "Faroese"},
        {"fr", "French"},     {"he", "Hebrew"},     {"hi", "Hindi"},      {"hr", "Croatian"},
        {"hu", "Hungarian"},  {"id", "Indonesian"}, {"is", "Icelandic"},  {"it", "Italian"},
        {"ja", "Japanese"},   {"ko", "Korean"},     {"lt", "Lithuanian"}, {"lv", "Latvian"},
        {"ms", "Malay"},      {"nb", "Norwegian"},  {"nl", "Dutch"},      {"nn", "Norwegian"},
        {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},
        {"ru", "Russian"},    {"sk", "Slovak"},     {"sl", "Slovenian"},  {"sr", "SerboCroatian"},
        {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},
        {"vi", "Vietnamese"},
    };
    return names;
}
}  // namespace

void GameLocalizationWrap::LoadLanguage(const std::string& lang,
                                        const std::optional<std::string>& text) {
    // The active table is not rebuilt here: a new text for the active language shows only after
    // the next SelectLanguage.
    if (text) S().languages[lang] = *text;
}

bool GameLocalizationWrap::LoadLanguageResource(const std::string& lang) {
    auto text = eng::Resources::LoadText("lang/" + lang, {".txt"});
    if (!text) {
        Logs::Error("language text not found: lang/" + lang + ".txt");
        return false;
    }
    LoadLanguage(lang, text);
    return true;
}

void GameLocalizationWrap::SelectLanguage(const std::string& language) {
    auto& s = S();
    std::string code = language;
    if (!HasLanguage(code)) {
        const std::string fallback = GameConfigWrap::Get("LanguageDefault");
        Logs::Error("language '" + code + "' has no text; using '" + fallback + "'");
        code = fallback;
    }
    // The fallback may have no text either. The table is then empty and Get returns the keys,
    // while the fallback code is still made active and saved.
    auto it = s.languages.find(code);
    s.table = it != s.languages.end() ? KeyValueText::Parse(it->second, true)
                                      : std::map<std::string, std::string>{};
    s.active = code;
    eng::PrefStore::Current().SetString(UserLanguageSetKey, code);
    // Comes last, so that listeners which fetch their texts again already read the new table.
    SceneBroadcast::ToAll("OnLocalize");
}

bool GameLocalizationWrap::HasLanguage(const std::string& language) {
    return S().languages.count(language) > 0;
}

std::string GameLocalizationWrap::GetLanguage() {
    auto& store = eng::PrefStore::Current();
    std::string lang = store.GetString(UserLanguageSetKey, "");
    // An empty saved value counts as no choice. A saved code is returned without checking that its
    // text is loaded; SelectLanguage does that.
    if (lang.empty()) {
        lang = GetSystemDefaultLanguage();
        store.SetString(UserLanguageSetKey, lang);
    }
    return lang;
}

std::string GameLocalizationWrap::GetSystemDefaultLanguage() {
    const std::string system = SystemLanguage();
    // An entry whose text is not loaded is passed over, and a later one with the same name can
    // still match. Before the configuration is loaded there are no pairs, and the result is "".
    for (const auto& [name, code] : ConfiguredPairs("Language"))
        if (name == system && HasLanguage(code)) return code;
    return GameConfigWrap::Get("LanguageDefault");
}

std::string GameLocalizationWrap::Get(const std::string& key) {
    auto& table = S().table;
    auto it = table.find(key);
    if (it == table.end()) {
        Logs::Error("The Key Lost:" + key);
        return key;
    }
    if (it->second.empty()) {
        Logs::Error("The Key can't be null!");
        return key;
    }
    return it->second;
}

// Also true for a key with an empty value, for which Get returns the key itself.
bool GameLocalizationWrap::HasKey(const std::string& key) {
    return S().table.count(key) > 0;
}

std::string GameLocalizationWrap::CurrentLanguage() {
    return S().active;
}

void GameLocalizationWrap::SetSystemLanguage(const std::string& name) {
    S().systemLanguage = name;
}

std::string GameLocalizationWrap::SystemLanguage() {
    // A name that was set wins over the environment, even an empty one.
    if (auto& set = S().systemLanguage) return *set;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // A variable that is set but empty is passed over like a missing one, and the first with
        // content decides alone, even if its language turns out to be unknown.
        if (v && *v) return LanguageNameOfLocale(v);
    }
    return LanguageNameOfLocale("");
}

std::string GameLocalizationWrap::LanguageNameOfLocale(const std::string& locale) {
    // "zh_TW.UTF-8@euro" -> language "zh", region or script "tw"
    std::string base = locale.substr(0, locale.find_first_of(".@"));
    // The cast matters: tolower is undefined for negative char values.
    for (char& c : base) c = char(std::tolower(static_cast<unsigned char>(c)));
    const size_t sep = base.find_first_of("_-");
    const std::string lang = base.substr(0, sep);
    const std::string region = sep == std::string::npos ? "" : base.substr(sep + 1);
    // Chinese is split by region or script: "zh" alone gives "Chinese", "zh_HK" gives
    // "ChineseTraditional" and "zh_CN" gives "ChineseSimplified". These names are what the
    // configuration's "Language" entries are matched against.
    if (lang == "zh") {
        if (region.empty()) return "Chinese";
        if (region == "tw" || region == "hk" || region == "mo" || region == "hant")
            return "ChineseTraditional";
        return "ChineseSimplified";
    }
    auto& names = LanguageNames();
    auto it = names.find(lang);
    // The built-in "Language" map has no entry named "Unknown", so such a locale, for example "C",
    // ends at the default language.
    return it != names.end() ? it->second : "Unknown";
}

const std::vector<std::string>& GameLocalizationWrap::ShippedLanguages() {
    static const std::vector<std::string> codes = {SourceLanguage, "cn", "es", "fr", "de",
                                                   "pt",           "ru", "ja", "ko"};
    return codes;
}

std::vector<std::string> GameLocalizationWrap::CheckLoadedLanguages() {
    std::vector<std::string> problems;
    std::map<std::string, std::map<std::string, std::string>> tables;
    // Parsed afresh with the same call as in SelectLanguage, so the check sees what a player of
    // each language would get.
    for (auto& [code, text] : S().languages) tables[code] = KeyValueText::Parse(text, true);
    auto source = tables.find(SourceLanguage);
    // Without the source there is nothing to compare with, so this is the only problem reported.
    if (source == tables.end()) return {std::string(SourceLanguage) + ": not loaded"};
    for (auto& [code, table] : tables) {
        for (auto& [key, value] : table) {
            if (value.empty()) problems.push_back(code + ": empty value for key '" + key + "'");
            const Placeholders mine = PlaceholdersOf(value);
            if (mine.stray)
                problems.push_back(code + ": key '" + key + "' has a brace that is no placeholder");
            // The source passes through the empty value and brace checks too; only the comparison
            // with itself is skipped.
            if (&table == &source->second) continue;
            auto original = source->second.find(key);
            if (original == source->second.end()) {
                problems.push_back(code + ": key '" + key + "' is not in " + SourceLanguage);
                continue;
            }
            const Placeholders theirs = PlaceholdersOf(original->second);
            // "{1}: {0}" agrees with "{0} {1}", since word order differs between languages, but a
            // text that lacks "{1}" is reported.
            if (mine.names != theirs.names)
                problems.push_back(code + ": key '" + key + "' has placeholders '" +
                                   Joined(mine.names) + "' where " + SourceLanguage + " has '" +
                                   Joined(theirs.names) + "'");
        }
        // The loop above finds keys the source lacks; this one finds source keys the translation
        // lacks.
        for (auto& [key, value] : source->second)
            if (!table.count(key)) problems.push_back(code + ": missing key '" + key + "'");
    }
    return problems;
}

std::vector<std::string> GameLocalizationWrap::CheckConfiguredLanguages() {
    // Allows the check to run before start-up has loaded the configuration.
    if (!GameConfigWrap::LoadEnded()) GameConfigWrap::LoadConfig();
    std::vector<std::string> problems;
    auto need = [&](const std::string& code, const std::string& where) {
        if (!HasLanguage(code))
            problems.push_back("configuration " + where + ": language '" + code + "' has no text");
    };
    // The inner parentheses build a string first, as `key` is a plain char pointer; the place then
    // reads like "Language:German". Codes are checked per entry, so a missing text that several
    // names map to is reported for each of them.
    for (const char* key : {"Language", "LanguageSelects"})
        for (const auto& [name, code] : ConfiguredPairs(key)) need(code, key + (":" + name));
    // An empty or absent default is reported too, unless a text is loaded under the empty code.
    need(GameConfigWrap::Get("LanguageDefault"), "LanguageDefault");
    return problems;
}

/*
 * Covers the localization class from loading texts to looking up keys. Texts are registered per
 * language code, the language is taken from the saved choice or else from the system language, and
 * SelectLanguage makes it current, saves it and sends OnLocalize through the scene. Loaded texts,
 * configuration, saved choice and recent log lines are shared state, so the fixture starts from
 * its own context, and some tests open a fresh one inside it. The last tests compare translations
 * with the English source and check the configured language codes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"
#include "engine/storage/PrefStore.h"
#include "game/core/GameConfigWrap.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/core/KeyValueText.h"
#include "game/core/Logs.h"

namespace {
// One line for each case of the text format: a comment, a plain entry, an escaped line break, a
// value that contains an equals sign, a blank value and a line without any equals sign.
const char* kEn =
    "// English\n"
    "Hello = Hello\n"
    "TwoLines = first\\nsecond\n"
    "Equation = a = b\n"
    "Blank =   \n"
    "no equals here\n";
const char* kCn = "Hello = 你好\n";

// The context is declared before the engine, so it is created first and destroyed last. The
// configuration is loaded after the settings are emptied, and the log is cleared at the end so
// that LastLine sees only what the test itself caused.
struct Localization : ::testing::Test {
    eng::ScopedContext ctx;
    eng::Engine engine{nullptr, std::make_unique<eng::SimulatedWallClock>(1e9)};

    void SetUp() override {
        eng::Settings::SetAll({});
        GameConfigWrap::LoadConfig();
        eng::EngineLog::ClearRecent();
    }
    // The start-up steps: register the texts, then select the player's language.
    void Start(const std::string& systemLanguage, bool withCn = true) {
        // GetLanguage accepts only a language whose text is loaded, so the texts are registered
        // before it is asked. The system language also has to be set by then, because it decides
        // when no choice is saved.
        GameLocalizationWrap::LoadLanguage("en", std::string(kEn));
        if (withCn) GameLocalizationWrap::LoadLanguage("cn", std::string(kCn));
        GameLocalizationWrap::SetSystemLanguage(systemLanguage);
        GameLocalizationWrap::SelectLanguage(GameLocalizationWrap::GetLanguage());
    }
    std::string Saved() const {
        return eng::PrefStore::Current().GetString(GameLocalizationWrap::UserLanguageSetKey);
    }
    // Needs at least one logged line, since back() on an empty list is undefined.
    const std::string& LastLine() const { return eng::EngineLog::Recent().back(); }
};

// Counts the OnLocalize messages its object receives. The counter belongs to the test and must
// outlive the component. The message table is what lets the engine find the method by name.
struct LocalizeProbe : eng::Component {
    int* count;
    explicit LocalizeProbe(int* c) : count(c) {}
    void OnLocalize() { (*count)++; }
    eng::MessageTable Messages() const override {
        static const eng::MessageEntry t[] = {eng::Msg<&LocalizeProbe::OnLocalize>("OnLocalize")};
        return t;
    }
};
}  // namespace

TEST_F(Localization, FirstStartPicksTheSystemLanguageAndKeepsIt) {
    Start("ChineseTraditional");
    EXPECT_EQ(GameLocalizationWrap::CurrentLanguage(), "cn");
    EXPECT_EQ(Saved(), "cn");
    EXPECT_EQ(GameLocalizationWrap::Get("Hello"), "你好");
    // A later start on a device now set to English keeps the saved choice.
    GameLocalizationWrap::SetSystemLanguage("English");
    EXPECT_EQ(GameLocalizationWrap::GetLanguage(), "cn");
}

TEST_F(Localization, SystemLanguageMapping) {
    struct Case {
        const char* system;
        bool cnLoaded;
        const char* code;
    };
    const Case cases[] = {
        {"English", true, "en"},  {"Chinese", true, "cn"}, {"ChineseSimplified", true, "cn"},
        {"Dutch", true, "en"},     // unlisted
        {"Japanese", true, "en"},  // listed, but its text is not loaded
        {"Chinese", false, "en"},  // listed, but its text is not loaded
        {"", true, "en"},
    };
    for (const Case& c : cases) {
        // A fresh context for each case keeps a text loaded by an earlier case from counting as
        // loaded, which the cases without Chinese depend on.
        eng::ScopedContext fresh;
        eng::Settings::SetAll({});
        GameConfigWrap::LoadConfig();
        GameLocalizationWrap::LoadLanguage("en", std::string(kEn));
        if (c.cnLoaded) GameLocalizationWrap::LoadLanguage("cn", std::string(kCn));
        GameLocalizationWrap::SetSystemLanguage(c.system);
        EXPECT_EQ(GameLocalizationWrap::GetSystemDefaultLanguage(), c.code) << c.system;
    }
}

TEST_F(Localization, SkippedEntriesLetTheSearchGoOn) {
    // The first Chinese entry names jp, which has no text, and Broken has no code at all. Neither
    // may end the search, so the third entry gives cn.
    GameConfigWrap::SetResult("Language", "Chinese:jp;Broken;Chinese:cn");
    GameLocalizationWrap::LoadLanguage("cn", std::string(kCn));
    GameLocalizationWrap::LoadLanguage("jp", std::nullopt);  // no text: not stored
    EXPECT_FALSE(GameLocalizationWrap::HasLanguage("jp"));
    GameLocalizationWrap::SetSystemLanguage("Chinese");
    EXPECT_EQ(GameLocalizationWrap::GetSystemDefaultLanguage(), "cn");
    // Korean has no entry in this list, so the default applies. It is returned as configured,
    // although no text for xx is loaded.
    GameConfigWrap::SetResult("LanguageDefault", "xx");
    GameLocalizationWrap::SetSystemLanguage("Korean");
    EXPECT_EQ(GameLocalizationWrap::GetSystemDefaultLanguage(), "xx");
}

TEST_F(Localization, LookupFollowsTheTextFormat) {
    Start("English");
    EXPECT_EQ(GameLocalizationWrap::Get("TwoLines"), "first\nsecond");
    EXPECT_EQ(GameLocalizationWrap::Get("Equation"), "a = b");
    EXPECT_FALSE(GameLocalizationWrap::HasKey("// English"));
    EXPECT_FALSE(GameLocalizationWrap::HasKey("no equals here"));
    // Taken after the HasKey calls, so the difference at the end covers only the three failed
    // lookups below.
    const int errors = Logs::errorCount();
    // A failed lookup returns the key itself and logs an error. A blank value counts as failed,
    // with a message different from the one for a missing key.
    EXPECT_EQ(GameLocalizationWrap::Get("Blank"), "Blank");
    EXPECT_EQ(LastLine(), "~~## ERROR ##~~The Key can't be null!");
    EXPECT_EQ(GameLocalizationWrap::Get("Missing"), "Missing");
    EXPECT_EQ(LastLine(), "~~## ERROR ##~~The Key Lost:Missing");
    EXPECT_EQ(GameLocalizationWrap::Get(""), "");
    EXPECT_EQ(Logs::errorCount(), errors + 3);
}

TEST_F(Localization, ReloadingATextReplacesIt) {
    Start("English");
    GameLocalizationWrap::LoadLanguage("en", std::string("Hello = Hi there"));
    GameLocalizationWrap::SelectLanguage("en");
    EXPECT_EQ(GameLocalizationWrap::Get("Hello"), "Hi there");
    // The new text replaces the whole table and is not merged into it, so keys it lacks are gone.
    EXPECT_FALSE(GameLocalizationWrap::HasKey("TwoLines"));
}

TEST_F(Localization, SavedLanguageWithoutTextFallsBackToTheDefault) {
    // Stored before Start to imitate a choice saved earlier for a language that now has no text.
    // The fallback also overwrites the saved choice, so the next start doesn't meet jp again.
    eng::PrefStore::Current().SetString(GameLocalizationWrap::UserLanguageSetKey, "jp");
    Start("Japanese");
    EXPECT_EQ(GameLocalizationWrap::CurrentLanguage(), "en");
    EXPECT_EQ(Saved(), "en");
    EXPECT_EQ(GameLocalizationWrap::Get("Hello"), "Hello");
}

TEST_F(Localization, SelectingTellsEveryLabelInTheSceneInactiveOnesToo) {
    int underRoot = 0, elsewhere = 0;
    auto& scene = engine.scene();
    eng::GameObject* root = scene.CreateGameObject("UIRoot");
    eng::GameObject* window = scene.CreateGameObject("Window", &root->transform());
    eng::GameObject* label = scene.CreateGameObject("Label", &window->transform());
    // The label is switched off before any text is selected, so it counts only if the message
    // reaches inactive objects too.
    label->SetActive(false);
    label->AddComponent<LocalizeProbe>(&underRoot);
    window->AddComponent<LocalizeProbe>(&underRoot);
    scene.CreateGameObject("Battle")->AddComponent<LocalizeProbe>(&elsewhere);
    Start("English");
    // Two probes sit under the root, so 2 means that each was told exactly once by the single
    // SelectLanguage in Start.
    EXPECT_EQ(underRoot, 2);
    EXPECT_EQ(elsewhere, 1) << "world texts (the board's level labels) are told too";
}

TEST(LocaleNames, FromTheEnvironment) {
    struct Case {
        const char *locale, *name;
    };
    const Case cases[] = {
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_SG", "ChineseSimplified"},
        {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"zh", "Chinese"},
        {"en_US.UTF-8", "English"},
        {"en_GB.ISO-8859-1@euro", "English"},
        {"ja_JP.UTF-8", "Japanese"},
        {"de_DE", "German"},
        {"C", "Unknown"},
        {"", "Unknown"},
    };
    // The encoding and modifier after the language and region don't matter: en_GB.ISO-8859-1@euro
    // still gives English. For Chinese the region decides between simplified and traditional, and
    // a bare zh gives plain Chinese.
    for (const Case& c : cases)
        EXPECT_EQ(GameLocalizationWrap::LanguageNameOfLocale(c.locale), c.name) << c.locale;

    eng::ScopedContext ctx;
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // The environment belongs to the whole process, so the old values are kept and put back at the
    // end. had tells an unset variable from an empty one. The checks in between are EXPECTs, which
    // don't leave the function, so the restoring loop is reached even when one fails.
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(vars[i]);
        had[i] = v != nullptr;
        if (v) saved[i] = v;
    }
    // LC_ALL comes first in the order but is empty, so it is skipped and LC_MESSAGES wins over
    // LANG.
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "ko_KR.UTF-8", 1);
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(GameLocalizationWrap::SystemLanguage(), "Korean");    // first non-empty
    GameLocalizationWrap::SetSystemLanguage("ChineseTraditional");  // the command line wins
    EXPECT_EQ(GameLocalizationWrap::SystemLanguage(), "ChineseTraditional");
    for (int i = 0; i < 3; ++i) {
        if (had[i])
            setenv(vars[i], saved[i].c_str(), 1);
        else
            unsetenv(vars[i]);
    }
}

TEST_F(Localization, ShippedTextsHaveTheSameKeysAndNoGaps) {
    // All shipped texts are loaded before the checks run, because the checks only look at
    // languages that are loaded.
    for (const std::string& lang : GameLocalizationWrap::ShippedLanguages())
        ASSERT_TRUE(GameLocalizationWrap::LoadLanguageResource(lang)) << lang;
    EXPECT_FALSE(GameLocalizationWrap::LoadLanguageResource("xx"));
    // Each reported problem becomes a failure of its own, so one run lists all the gaps.
    for (const auto& p : GameLocalizationWrap::CheckLoadedLanguages()) ADD_FAILURE() << p;
    for (const auto& p : GameLocalizationWrap::CheckConfiguredLanguages()) ADD_FAILURE() << p;
    for (const std::string& lang : GameLocalizationWrap::ShippedLanguages()) {
        GameLocalizationWrap::SelectLanguage(lang);
        for (const char* key : {"GridNoEmpty", "NoCoin", "DefenderComposeMaxLevel",
                                "GameMainWindowTrashTip", "LockRank", "LocalNotificationMsg",
                                "NoAdsToShow", "Loot3Tip", "CoinAdTip", "ArchieveIntroduce"})
            EXPECT_TRUE(GameLocalizationWrap::HasKey(key)) << lang << " " << key;
    }
    GameLocalizationWrap::SelectLanguage("cn");
    EXPECT_EQ(GameLocalizationWrap::Get("NoCoin"), "金币不足！");
}

TEST_F(Localization, TheCheckFindsKeysAndPlaceholdersThatDifferFromTheSource) {
    // The bad entry here lacks its closing brace. It counts as having no placeholder, which is why
    // the other languages are also reported as differing from the source for that key.
    GameLocalizationWrap::LoadLanguage("en", std::string("Hello = Hello\n"
                                                         "Coins = Get {0} coins\n"
                                                         "Level = Level {0}-{1}\n"
                                                         "Bad = {0 coins\n"));
    // Level uses the same placeholders in another order, which is allowed because word order
    // differs between languages; no line is expected for it. Coins uses {1} instead of {0}, which
    // is an error.
    GameLocalizationWrap::LoadLanguage("fr", std::string("Hello = Bonjour\n"
                                                         "Coins = Gagne {1} pièces\n"
                                                         "Level = Niveau {1}-{0}\n"
                                                         "Bad = {0} pièces\n"
                                                         "Extra = En trop\n"));
    GameLocalizationWrap::LoadLanguage("de", std::string("Hello = \n"
                                                         "Coins = {0} Münzen holen\n"
                                                         "Level = Level {0}\n"
                                                         "Bad = {0} Münzen}\n"));
    // The whole list is compared, so the order matters as well: by language code, then by key,
    // with the brace problem before the placeholder problem of the same key.
    const std::vector<std::string> expected = {
        "de: key 'Bad' has a brace that is no placeholder",
        "de: key 'Bad' has placeholders '{0}' where en has ''",
        "de: empty value for key 'Hello'",  // blank: read as an empty value
        "de: key 'Level' has placeholders '{0}' where en has '{0}{1}'",
        "en: key 'Bad' has a brace that is no placeholder",
        "fr: key 'Bad' has placeholders '{0}' where en has ''",
        "fr: key 'Coins' has placeholders '{1}' where en has '{0}'",
        "fr: key 'Extra' is not in en",
    };
    EXPECT_EQ(GameLocalizationWrap::CheckLoadedLanguages(), expected);

    // A key missing in a translation; without the source nothing can be compared.
    GameLocalizationWrap::LoadLanguage("fr", std::string("Hello = Bonjour\n"));
    // Reloading replaced the French text, so Coins is now missing there. Only this line is looked
    // for, as the other problems are still in the list.
    const auto problems = GameLocalizationWrap::CheckLoadedLanguages();
    EXPECT_NE(std::find(problems.begin(), problems.end(), "fr: missing key 'Coins'"),
              problems.end());
    // The new context starts with no texts, so French is loaded without English and the missing
    // source is the only problem reported.
    eng::ScopedContext fresh;
    GameLocalizationWrap::LoadLanguage("fr", std::string("Hello = Bonjour\n"));
    EXPECT_EQ(GameLocalizationWrap::CheckLoadedLanguages(),
              std::vector<std::string>{"en: not loaded"});
}

TEST_F(Localization, TheConfigurationNamesOnlyLoadedLanguages) {
    for (const char* lang : {"en", "cn"})
        GameLocalizationWrap::LoadLanguage(lang, std::string("Hello = x\n"));
    // Only es and xx have no text here. The codes in LanguageSelects are both loaded, so that
    // setting adds no line.
    GameConfigWrap::SetResult("Language", "English:en;Spanish:es");
    GameConfigWrap::SetResult("LanguageSelects", "English:en;中文:cn");
    GameConfigWrap::SetResult("LanguageDefault", "xx");
    const std::vector<std::string> expected = {
        "configuration Language:Spanish: language 'es' has no text",
        "configuration LanguageDefault: language 'xx' has no text",
    };
    EXPECT_EQ(GameLocalizationWrap::CheckConfiguredLanguages(), expected);
}

/*
 * Checks how the game chooses, remembers and looks up its display texts. The fixture gives a test
 * its own context, an engine and a loaded configuration. Start then registers texts, sets the
 * system language and selects whatever GetLanguage answers, in that order, because the choice
 * depends on which texts are loaded. Tests read the outcome from the current language, the saved
 * preference, a lookup or the last log line. The rest cover locale names taken from the
 * environment and the shipped text resources.
 */
#include <gtest/gtest.h>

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
// One line for each rule of the text format: a comment, a plain pair, an escaped line break, a
// value that itself contains an equals sign, a value of spaces only, and a line without a pair.
// The doubled backslash leaves a backslash and an n in the text, so turning them into a line break
// is the parser's work.
const char* kEn =
    "// English\n"
    "Hello = Hello\n"
    "TwoLines = first\\nsecond\n"
    "Equation = a = b\n"
    "Blank =   \n"
    "no equals here\n";
// Shares the Hello key with the English text, so one lookup tells which language answered.
const char* kCn = "Hello = 你好\n";

// The context is declared before the engine, so it is built first and destroyed last.
struct Localization : ::testing::Test {
    eng::ScopedContext ctx;
    eng::Engine engine{nullptr, std::make_unique<eng::SimulatedWallClock>(1e9)};

    void SetUp() override {
        // Settings are replaced before LoadConfig because the configuration takes its service keys
        // from them.
        eng::Settings::SetAll({});
        GameConfigWrap::LoadConfig();
        eng::EngineLog::ClearRecent();
    }
    // The start-up steps: register the texts, then select the player's language.
    void Start(const std::string& systemLanguage, bool withCn = true) {
        GameLocalizationWrap::LoadLanguage("en", std::string(kEn));
        if (withCn) GameLocalizationWrap::LoadLanguage("cn", std::string(kCn));
        // A language set here wins over the environment, so the locale of the machine running the
        // tests has no influence.
        GameLocalizationWrap::SetSystemLanguage(systemLanguage);
        GameLocalizationWrap::SelectLanguage(GameLocalizationWrap::GetLanguage());
    }
    std::string Saved() const {
        return eng::PrefStore::Current().GetString(GameLocalizationWrap::UserLanguageSetKey);
    }
    // Needs at least one recent line: SetUp clears the list, and back() on an empty one is
    // undefined.
    const std::string& LastLine() const { return eng::EngineLog::Recent().back(); }
};

// Counts the OnLocalize messages it receives. The counter belongs to the test and must outlive the
// component.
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
        {"Japanese", true, "en"},  // unlisted
        {"Chinese", false, "en"},  // listed, but its text is not loaded
        {"", true, "en"},
    };
    for (const Case& c : cases) {
        // A fresh context keeps one case from feeding the next. With a shared one, the cn text
        // loaded for the second case would still be there for the fifth, which expects en because
        // cn is absent.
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
    // The first entry names a language without text and the second has no colon. Both are passed
    // over, and the third gives cn.
    GameConfigWrap::SetResult("Language", "Chinese:jp;Broken;Chinese:cn");
    GameLocalizationWrap::LoadLanguage("cn", std::string(kCn));
    GameLocalizationWrap::LoadLanguage("jp", std::nullopt);  // no text: not stored
    EXPECT_FALSE(GameLocalizationWrap::HasLanguage("jp"));
    GameLocalizationWrap::SetSystemLanguage("Chinese");
    EXPECT_EQ(GameLocalizationWrap::GetSystemDefaultLanguage(), "cn");
    // Korean is not listed, so the default applies. It is returned as configured, although no text
    // was loaded for xx.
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
    const int errors = Logs::errorCount();
    // A key whose value is blank is answered with the key itself, just like a missing key, but the
    // logged error differs.
    EXPECT_EQ(GameLocalizationWrap::Get("Blank"), "Blank");
    EXPECT_EQ(LastLine(), "~~## ERROR ##~~The Key can't be null!");
    EXPECT_EQ(GameLocalizationWrap::Get("Missing"), "Missing");
    EXPECT_EQ(LastLine(), "~~## ERROR ##~~The Key Lost:Missing");
    EXPECT_EQ(GameLocalizationWrap::Get(""), "");
    // Blank, Missing and the empty key added one error each.
    EXPECT_EQ(Logs::errorCount(), errors + 3);
}

TEST_F(Localization, ReloadingATextReplacesIt) {
    Start("English");
    GameLocalizationWrap::LoadLanguage("en", std::string("Hello = Hi there"));
    GameLocalizationWrap::SelectLanguage("en");
    EXPECT_EQ(GameLocalizationWrap::Get("Hello"), "Hi there");
    // The new text has no TwoLines, so finding it would mean the texts were merged instead of
    // replaced.
    EXPECT_FALSE(GameLocalizationWrap::HasKey("TwoLines"));
}

TEST_F(Localization, SavedLanguageWithoutTextFallsBackToTheDefault) {
    // Written before Start, as if an earlier run had saved it. No jp text is loaded and Japanese
    // is not listed, so the default en is selected and overwrites the saved jp.
    eng::PrefStore::Current().SetString(GameLocalizationWrap::UserLanguageSetKey, "jp");
    Start("Japanese");
    EXPECT_EQ(GameLocalizationWrap::CurrentLanguage(), "en");
    EXPECT_EQ(Saved(), "en");
    EXPECT_EQ(GameLocalizationWrap::Get("Hello"), "Hello");
}

TEST_F(Localization, SelectingTellsEveryLabelUnderTheInterfaceRoot) {
    int underRoot = 0, elsewhere = 0;
    auto& scene = engine.scene();
    eng::GameObject* root = scene.CreateGameObject("UIRoot");
    eng::GameObject* window = scene.CreateGameObject("Window", &root->transform());
    eng::GameObject* label = scene.CreateGameObject("Label", &window->transform());
    // An inactive label has to be told as well, or it would show the old language when it is next
    // opened.
    label->SetActive(false);
    label->AddComponent<LocalizeProbe>(&underRoot);
    window->AddComponent<LocalizeProbe>(&underRoot);
    scene.CreateGameObject("Battle")->AddComponent<LocalizeProbe>(&elsewhere);
    Start("English");
    // One selection reaches the label and the window once each: 1 + 1 = 2.
    EXPECT_EQ(underRoot, 2);
    EXPECT_EQ(elsewhere, 0);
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
    for (const Case& c : cases)
        EXPECT_EQ(GameLocalizationWrap::LanguageNameOfLocale(c.locale), c.name) << c.locale;

    eng::ScopedContext ctx;
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved[3];
    // Tells an unset variable from one set to empty, so the restore below can put back either
    // state.
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(vars[i]);
        had[i] = v != nullptr;
        if (v) saved[i] = v;
    }
    // An empty LC_ALL is skipped, which leaves LC_MESSAGES to win over LANG.
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "ko_KR.UTF-8", 1);
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(GameLocalizationWrap::SystemLanguage(), "Korean");    // first non-empty
    GameLocalizationWrap::SetSystemLanguage("ChineseTraditional");  // the command line wins
    EXPECT_EQ(GameLocalizationWrap::SystemLanguage(), "ChineseTraditional");
    // The environment belongs to the whole process, so later tests would otherwise see these
    // values.
    for (int i = 0; i < 3; ++i) {
        if (had[i])
            setenv(vars[i], saved[i].c_str(), 1);
        else
            unsetenv(vars[i]);
    }
}

TEST_F(Localization, ShippedTextsHaveTheSameKeysAndNoGaps) {
    // Both texts must be present before they can be compared, so a failed load ends the test here.
    ASSERT_TRUE(GameLocalizationWrap::LoadLanguageResource("en"));
    ASSERT_TRUE(GameLocalizationWrap::LoadLanguageResource("cn"));
    EXPECT_FALSE(GameLocalizationWrap::LoadLanguageResource("xx"));
    const auto problems = GameLocalizationWrap::CheckLoadedLanguages();
    for (const auto& p : problems) ADD_FAILURE() << p;
    for (const char* lang : {"en", "cn"}) {
        // HasKey looks in the selected language, so each one is selected before its keys are
        // checked.
        GameLocalizationWrap::SelectLanguage(lang);
        for (const char* key : {"GridNoEmpty", "NoCoin", "DefenderComposeMaxLevel",
                                "GameMainWindowTrashTip", "LockRank", "LocalNotificationMsg",
                                "NoAdsToShow", "Loot3Tip", "CoinAdTip", "ArchieveIntroduce"})
            EXPECT_TRUE(GameLocalizationWrap::HasKey(key)) << lang << " " << key;
    }
    // The loop ended with cn, so the answer is Chinese.
    EXPECT_EQ(GameLocalizationWrap::Get("NoCoin"), "金币不足！");
}

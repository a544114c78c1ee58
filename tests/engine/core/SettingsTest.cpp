// Deployment settings: the INI reader's errors, sections, and the environment override.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Context.h"
#include "engine/core/Settings.h"

namespace {

using eng::Settings;
using eng::SettingsError;

TEST(Settings, SectionsPrefixKeysAndCommentsAndBlanksAreSkipped) {
    // The passphrase line ends in "\r\n", so trimming must take the carriage return as well as the
    // spaces. The padded "[ ads ]" gives the bare prefix "ads", and a key with nothing after '='
    // is kept with an empty value.
    const auto v = Settings::Parse(
        "; top comment\n"
        "plain = 1\n"
        "\n"
        "[prefs]\n"
        "  passphrase =  a b = c  \r\n"
        "# another\n"
        "[ ads ]\n"
        "app-key.x_1 =\n",
        "t.ini");
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v.at("plain"), "1");
    EXPECT_EQ(v.at("prefs.passphrase"), "a b = c") << "split at the first '=' only, trimmed";
    EXPECT_EQ(v.at("ads.app-key.x_1"), "");
}

TEST(Settings, MalformedLinesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"[prefs\n", "t.ini:1: malformed section header"},
        {"[]\n", "t.ini:1: malformed section header"},
        {"ok = 1\nno equals here\n", "t.ini:2: expected 'key = value'"},
        {" = value\n", "t.ini:1: empty key"},
        {"bad key = 1\n", "t.ini:1: bad character in key"},
        {"[a]\nk = 1\n[a]\nk = 2\n", "t.ini:4: duplicate key 'a.k'"},
    };
    for (const Case& c : cases) {
        try {
            Settings::Parse(c.text, "t.ini");
            // This records a failure without throwing, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << e.what() << " for " << c.text;
        }
    }
}

TEST(Settings, TheEnvironmentOverridesAndAMissingKeyNamesItsVariable) {
    eng::ScopedContext context;
    EXPECT_EQ(Settings::EnvName("prefs.pass-phrase"), "RAMPARTS_PREFS_PASS_PHRASE");
    Settings::SetAll({{"tables.key", "fromfile"}});
    EXPECT_EQ(Settings::Require("tables.key"), "fromfile");
    ::setenv("RAMPARTS_TABLES_KEY", "fromenv1", 1);
    // The variable was set after SetAll and still wins, so the environment is consulted at lookup.
    // It belongs to the whole process, hence the unset that follows, which keeps it from later
    // tests.
    EXPECT_EQ(Settings::Require("tables.key"), "fromenv1");
    ::unsetenv("RAMPARTS_TABLES_KEY");
    EXPECT_EQ(Settings::Get("no.such", "fallback"), "fallback");
    try {
        Settings::Require("no.such");
        ADD_FAILURE() << "a missing key was found";
    } catch (const SettingsError& e) {
        EXPECT_NE(std::string(e.what()).find("RAMPARTS_NO_SUCH"), std::string::npos) << e.what();
    }
}

TEST(Settings, ReplacingTheValuesChangesTheGeneration) {
    eng::ScopedContext context;
    // A new context is expected to start unloaded, even after another test has called SetAll.
    EXPECT_FALSE(Settings::loaded());
    const unsigned before = Settings::generation();
    Settings::SetAll({{"a", "1"}});
    EXPECT_TRUE(Settings::loaded());
    // Only a difference matters here, not the size of the step.
    EXPECT_NE(Settings::generation(), before);
}

}  // namespace

// Preset text: every refusal names the file and the key.
#include <gtest/gtest.h>

#include <string>

#include "app/Preset.h"

namespace {

// Runs preset texts through the reader under a fixed file name, so that the tests can look for
// that name in the error. The parsed result is dropped, as only the refusal matters here.
void ReadPresetOrThrow(const std::string& text) {
    app::ReadPreset(text, "p.json");
}

TEST(Preset, EachBadValueIsRefusedNamingItsKey) {
    struct Case {
        const char* text;
        const char* key;
    };
    // Values sit just past a limit or have the wrong form. 4294967296 is 2^32, which would turn
    // into 0 if cut to 32 bits, so the range has to be checked before narrowing.
    const Case cases[] = {
        {R"({"grid": [1, 2]})", "grid"},
        {R"({"grid": [1,0,0,0,0,0,0,0,0,0,0,121]})", "grid"},
        {R"({"coins": "-5"})", "coins"},
        {R"({"coins": "12x"})", "coins"},
        {R"({"coins": 1.5})", "coins"},
        {R"({"gems": 4294967296})", "gems"},
        {R"({"gems": -1})", "gems"},
        {R"({"gems": "5"})", "gems"},
        {R"({"level": 0})", "level"},
        {R"({"level": 121})", "level"},
        {R"({"maxDefenderId": 0})", "maxDefenderId"},
        {R"({"maxDefenderId": 121})", "maxDefenderId"},
        {R"({"noviceGuideId": 9})", "noviceGuideId"},
        {R"({"buyDefenderNum": {"1": 2147483647}})", "buyDefenderNum"},
        {R"({"buyDefenderNum": {"1": -5}})", "buyDefenderNum"},
        {R"({"defenderNum": {"0": 1}})", "defenderNum"},
        {R"({"lootSeconds": -1})", "lootSeconds"},
        {R"({"colour": 1})", "colour"},
    };
    for (const Case& c : cases) {
        try {
            ReadPresetOrThrow(c.text);
            // Records the failure without leaving the loop, so one accepted text does not hide the
            // cases after it.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const app::PresetError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("p.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.key), std::string::npos) << what << " for " << c.text;
        }
    }
}

TEST(Preset, TextThatIsNoObjectIsRefused) {
    // The last text opens with a complete object, so the reader has to look past its closing brace
    // to refuse it.
    for (const char* text : {"", "[]", "{", "12", R"({"gems": 1} trailing)"})
        EXPECT_THROW(ReadPresetOrThrow(text), app::PresetError) << text;
}

}  // namespace

/*
 * Checks that save rows survive being written to text and parsed back, and that damaged or foreign
 * text is refused with a fitting reason. The fixture enciphers its rows with the pass phrase in
 * force when it is built. Write puts out a version line, a row count, the rows and a closing
 * checksum. Parse gives back the rows, or nothing plus a reason in the string passed to it, which
 * may be null.
 */
#include <gtest/gtest.h>

#include <random>

#include "game/state/EncryptCode.h"
#include "game/state/SaveArchive.h"
#include "support/StateFixture.h"

namespace {

struct SaveArchiveTest : testutil::StateFixture {
    // Rows as the store holds them: enciphered keys and values, and the one plain key.
    SaveArchive::Rows rows{
        {EncryptCode::encodeString("SAVEKEY_coin"), EncryptCode::encodeString("123456789012345")},
        {EncryptCode::encodeString("SAVEKEY_level"), EncryptCode::encodeString("7")},
        {"UserLanguageSet", "cn"},
        {EncryptCode::encodeString("empty"), ""}};
    std::string Reason(std::string_view text) {
        std::string why;
        EXPECT_FALSE(SaveArchive::Parse(text, &why)) << "accepted: " << text.substr(0, 80);
        return why;
    }
};

TEST_F(SaveArchiveTest, WritesATextFileThatReadsBackToTheSameRows) {
    const std::string text = SaveArchive::Write(rows);
    EXPECT_EQ(text.rfind("idle-ramparts-save 1\nrows 4\n", 0), 0u);
    std::string why;
    auto back = SaveArchive::Parse(text, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, rows);
    // A save without rows is still valid: the result holds an empty set, whereas a refusal holds
    // nothing.
    auto none = SaveArchive::Parse(SaveArchive::Write({}), &why);
    ASSERT_TRUE(none) << why;
    EXPECT_TRUE(none->empty());
}

TEST_F(SaveArchiveTest, EveryChangedOrMissingByteIsRefused) {
    const std::string text = SaveArchive::Write(rows);
    for (size_t i = 0; i < text.size(); ++i) {
        std::string changed = text;
        // Flipping the lowest bit gives a different byte whatever the old one was. The cuts below
        // run from the empty text to one byte short of the whole.
        changed[i] = char(changed[i] ^ 0x01);
        EXPECT_FALSE(SaveArchive::Parse(changed, nullptr)) << "byte " << i;
        EXPECT_FALSE(SaveArchive::Parse(text.substr(0, i), nullptr)) << "cut at " << i;
    }
}

TEST_F(SaveArchiveTest, RefusalsNameTheirReason) {
    const std::string good = SaveArchive::Write(rows);
    std::string newer = good;
    newer.replace(0, 20, "idle-ramparts-save 2");
    std::string extraRow = good;
    // The header still counts 4 rows while 5 are present, yet the expected reason is the checksum.
    extraRow.insert(extraRow.find("sha256"), "QQ== QQ==\n");
    std::mt19937 random(7);
    std::string noise(1 << 20, '\0');
    for (char& c : noise) c = char(random());
    // One byte over kMaxBytes must be reported as too large although a run of 'a' is no saved game
    // either, so the size is judged first.
    struct Case {
        std::string text, reason;
    } cases[] = {
        {"", "empty"},
        {good.substr(0, good.size() / 2), "truncated"},
        {good.substr(0, good.find("sha256")), "truncated"},
        {newer, "newer version"},
        {"{\"coins\": 5}\n", "not a saved game"},
        {noise, "not a saved game"},
        {std::string(SaveArchive::kMaxBytes + 1, 'a'), "too large"},
        {extraRow, "checksum"},
        {good + "more\n", "after the checksum"},
    };
    for (const auto& c : cases)
        EXPECT_NE(Reason(c.text).find(c.reason), std::string::npos) << Reason(c.text);
}

TEST_F(SaveArchiveTest, ASaveEncipheredWithAnotherPassPhraseIsRefused) {
    const std::string text = SaveArchive::Write(rows);
    // The list is built before SetAll runs, so Require still reads the current tables.key. The
    // file's bytes stay as they were and only the pass phrase in force differs.
    eng::Settings::SetAll({{"prefs.passphrase", "another-edition-passphrase-00032"},
                           {"tables.key", eng::Settings::Require("tables.key")}});
    EXPECT_NE(Reason(text).find("another edition"), std::string::npos);
}

}  // namespace

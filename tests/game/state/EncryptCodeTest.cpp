#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "game/state/EncryptCode.h"
#include "support/StateFixture.h"

namespace {

using EncryptCodeTest = testutil::StateFixture;

// Computed with the command line tools, pass phrase "idle-ramparts-test-passphrase-32":
//   KEY=$(printf %s "$P" | openssl dgst -md5 -binary | base64)
//   printf %s "$TEXT" | openssl enc -des-ede3-ecb -K $(printf %s "$KEY" | xxd -p) | base64
TEST_F(EncryptCodeTest, MatchesTheStandardToolsKnownAnswers) {
    EXPECT_EQ(EncryptCode::MakeMD5(testutil::kTestPassPhrase), "Z3z8lnb2+apn2brpxuTkeA==");
    EXPECT_EQ(EncryptCode::MakeMD5("").size(), 24u);
    const struct {
        const char* plain;
        const char* cipher;
    } answers[] = {
        {"SAVEKEY_coin", "DPsMqxuIjWEIMpDcH3kBew=="},
        {"2000", "6/uF5WqcfY0="},
        {"", "HbtAVqFYzTo="},
        {"exactly8", "pmjaeaFpMH0du0BWoVjNOg=="},  // a whole block gains a block of padding
        {"金币 ✓ Ünïcødé", "9EuoEHZK35FEjqsjHCkfSydatsKY0E6r"},
    };
    for (const auto& a : answers) {
        EXPECT_EQ(EncryptCode::encodeString(a.plain), a.cipher) << a.plain;
        EXPECT_EQ(EncryptCode::decodeString(a.cipher), a.plain) << a.cipher;
    }
}

TEST_F(EncryptCodeTest, RoundTripsTextsOfEveryLengthAndKey) {
    std::string text;
    for (int n = 0; n < 40; ++n) {
        EXPECT_EQ(EncryptCode::decodeString(EncryptCode::encodeString(text)), text);
        EXPECT_EQ(EncryptCode::Decrypt(EncryptCode::Encrypt(text, "other key"), "other key"), text);
        EXPECT_EQ(EncryptCode::Encrypt(text, "other key").size(), (text.size() / 8 + 1) * 8);
        text += n % 3 ? "é" : "字";
    }
    for (const char* s : {"Visitor_4821", "玩家名字", "emoji 🏰🛡️", "tab\tnew\nline"})
        EXPECT_EQ(EncryptCode::decodeString(EncryptCode::encodeString(s)), s);
    EXPECT_NE(EncryptCode::Encrypt("2000", "a"), EncryptCode::Encrypt("2000", "b"));
}

// Texts already enciphered and deciphered are kept: a new pass phrase must answer afresh.
TEST_F(EncryptCodeTest, ThePassPhraseIsTheSetting) {
    const std::string before = EncryptCode::encodeString("2000");
    ASSERT_EQ(EncryptCode::tryDecodeString(before), "2000");
    eng::Settings::SetAll({{"prefs.passphrase", "another-pass-phrase-0123456789ab"}});
    EXPECT_NE(EncryptCode::encodeString("2000"), before);
    EXPECT_NE(EncryptCode::tryDecodeString(before), "2000");
    EXPECT_EQ(EncryptCode::decodeString(EncryptCode::encodeString("2000")), "2000");
    eng::Settings::SetAll({});
    EXPECT_THROW(EncryptCode::encodeString("2000"), eng::SettingsError);
}

TEST_F(EncryptCodeTest, TheEnvironmentOverrideIsFollowedAndBuffersAreReused) {
    const std::string before = EncryptCode::encodeString("2000");
    ::setenv("RAMPARTS_PREFS_PASSPHRASE", "override-pass-phrase-0123456789", 1);
    const std::string overridden = EncryptCode::encodeString("2000");
    EXPECT_NE(EncryptCode::tryDecodeString(before), "2000");
    ::unsetenv("RAMPARTS_PREFS_PASSPHRASE");
    EXPECT_NE(overridden, before);
    EXPECT_EQ(EncryptCode::encodeString("2000"), before);
    EXPECT_NE(EncryptCode::tryDecodeString(overridden), "2000");
    // A kept buffer holding a longer text ends with exactly the new one.
    std::string out(200, 'x');
    EncryptCode::encodeInto("2000", out);
    EXPECT_EQ(out, before);
}

// More texts than are kept, as a long run makes: every answer stays the cipher's own.
TEST_F(EncryptCodeTest, ManyTextsKeepTheirKnownAnswers) {
    for (int i = 0; i < 10000; ++i) {
        const std::string text = std::to_string(i * 7919);
        ASSERT_EQ(EncryptCode::decodeString(EncryptCode::encodeString(text)), text);
    }
    EXPECT_EQ(EncryptCode::encodeString("SAVEKEY_coin"), "DPsMqxuIjWEIMpDcH3kBew==");
    EXPECT_EQ(EncryptCode::decodeString("6/uF5WqcfY0="), "2000");
    // A text that is not UTF-8 enciphers but never reads back, however often it was seen.
    const std::string notText = EncryptCode::encodeString("\xff\xfe");
    EXPECT_EQ(EncryptCode::encodeString("\xff\xfe"), notText);
    EXPECT_FALSE(EncryptCode::tryDecodeString(notText));
}

TEST_F(EncryptCodeTest, UndecipherableTextsSayWhy) {
    const std::string notUtf8 =
        EncryptCode::ToBase64(EncryptCode::Encrypt("\xff\xfe", testutil::kTestPassPhrase));
    const struct {
        std::string stored;
        const char* why;
    } cases[] = {
        {"6/uF5Wqc$Y0=", "not Base64"},
        {"6/uF5WqcfY0", "not Base64"},
        {"6/uF=WqcfY0=", "not Base64"},
        {" 6/uF5WqcfY0=", "not Base64"},
        {"", "wrong length"},
        {"6/uF5Q==", "wrong length"},
        {"7/uF5WqcfY0=", "bad padding"},  // one character of "2000" changed
        {"AAAAAAAAAAA=", "bad padding"},
        {notUtf8, "not UTF-8"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(EncryptCode::tryDecodeString(c.stored, &why)) << c.stored;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.stored << ": " << why;
        EXPECT_THROW(EncryptCode::decodeString(c.stored), std::invalid_argument) << c.stored;
    }
    EXPECT_THROW(EncryptCode::Decrypt("short", "k"), std::invalid_argument);
}

TEST_F(EncryptCodeTest, Base64IsStrictAndCountsPadding) {
    EXPECT_EQ(EncryptCode::ToBase64(""), "");
    EXPECT_EQ(EncryptCode::ToBase64("A"), "QQ==");
    EXPECT_EQ(EncryptCode::ToBase64("AB"), "QUI=");
    EXPECT_EQ(EncryptCode::FromBase64("QQ=="), "A");
    EXPECT_EQ(EncryptCode::FromBase64("QUI="), "AB");
    EXPECT_EQ(EncryptCode::FromBase64("QUJD"), "ABC");
    for (const char* bad : {"Q===", "QQ=A", "QQ", "QQ==\n", "QU-D"})
        EXPECT_FALSE(EncryptCode::FromBase64(bad)) << bad;
}

}  // namespace

/*
 * Checks the layer that enciphers both key and value before they reach the preference store, and
 * reads them back as typed values with a default for whatever is missing or unusable. Tests write
 * through CodePlayerPrefs and look at the store underneath, or put damaged text into the store and
 * read it through CodePlayerPrefs. A read never repairs the store, and a write is skipped when the
 * store already holds the same value. The last test covers DataCache, which keeps typed values in
 * the running context and not in the store.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/storage/MemoryPrefStore.h"
#include "engine/storage/PrefStore.h"
#include "game/state/CodePlayerPrefs.h"
#include "game/state/DataCache.h"
#include "game/state/EncryptCode.h"
#include "support/StateFixture.h"

namespace {

struct CodePlayerPrefsTest : testutil::StateFixture {
    // Bound when the fixture is built, so it does not follow a later SetCurrent; the test that
    // installs its own store keeps its own reference.
    eng::IPrefStore& store = eng::PrefStore::Current();
    // Puts a raw text under the enciphered key, as a hand edit of the save would.
    void StoreRaw(const std::string& key, const std::string& stored) {
        store.SetString(EncryptCode::encodeString(key), stored);
    }
};

TEST_F(CodePlayerPrefsTest, TheStoreHoldsNoReadableKeyOrValue) {
    CodePlayerPrefs::SetInt("SAVEKEY_coin", 2500);
    ASSERT_EQ(store.AllKeys(), std::vector<std::string>{"DPsMqxuIjWEIMpDcH3kBew=="});
    EXPECT_EQ(EncryptCode::decodeString(store.GetString("DPsMqxuIjWEIMpDcH3kBew==")), "2500");
    EXPECT_FALSE(store.HasKey("SAVEKEY_coin"));
    // Plain keys (the language, the rating prompt) and protected keys never meet.
    store.SetString("UserLanguageSet", "cn");
    // The lookup goes by the enciphered key, so the plain entry written above is not found and the
    // default comes back.
    EXPECT_EQ(CodePlayerPrefs::GetString("UserLanguageSet", "none"), "none");
    CodePlayerPrefs::SetString("GameRateShow", "1");
    EXPECT_FALSE(store.HasKey("GameRateShow"));
    EXPECT_EQ(CodePlayerPrefs::GetInt("SAVEKEY_coin"), 2500);
}

TEST_F(CodePlayerPrefsTest, TypedReadsAndTheirDefaults) {
    EXPECT_EQ(CodePlayerPrefs::GetString("never", "dflt"), "dflt");
    EXPECT_EQ(CodePlayerPrefs::GetString("never", ""), "");
    EXPECT_EQ(CodePlayerPrefs::GetInt("never", 7), 7);
    EXPECT_TRUE(CodePlayerPrefs::GetBool("never", true));

    // Whole texts within 32 bits parse, anything else gives the default. For GetBool a positive
    // number is true, 0 and the lowest integer are false, and -1 counts as no answer: it gives
    // whichever default the caller passed.
    const struct {
        const char* stored;
        int asInt;         // default 42
        bool asBoolTrue;   // GetBool with default true
        bool asBoolFalse;  // GetBool with default false
    } ints[] = {
        {"5", 5, true, true},
        {"0", 0, false, false},
        {"-1", -1, true, false},
        {"-2147483648", -2147483648, false, false},
        {"2147483647", 2147483647, true, true},
        {"2147483648", 42, true, false},  // out of range reads as the default
        {"abc", 42, true, false},
        {"12abc", 42, true, false},
        {"", 42, true, false},
        {"1.5", 42, true, false},
    };
    for (const auto& c : ints) {
        CodePlayerPrefs::SetString("k", c.stored);
        EXPECT_EQ(CodePlayerPrefs::GetInt("k", 42), c.asInt) << c.stored;
        EXPECT_EQ(CodePlayerPrefs::GetBool("k", true), c.asBoolTrue) << c.stored;
        EXPECT_EQ(CodePlayerPrefs::GetBool("k", false), c.asBoolFalse) << c.stored;
    }
    CodePlayerPrefs::SetBool("b", true);
    EXPECT_EQ(CodePlayerPrefs::GetInt("b"), 1);
    CodePlayerPrefs::SetBool("b", false);
    // The default of 9 tells a stored 0 from a missing entry.
    EXPECT_EQ(CodePlayerPrefs::GetInt("b", 9), 0);

    CodePlayerPrefs::SetString("f", "1.5");
    EXPECT_FLOAT_EQ(CodePlayerPrefs::GetFloat("f", 9), 1.5f);
    CodePlayerPrefs::SetString("f", "1700000000.25");
    // Needs the double: near 1.7e9 neighbouring floats are 128 apart, so a float would lose the
    // quarter.
    EXPECT_EQ(CodePlayerPrefs::GetDouble("f", 9), 1700000000.25);
    for (const char* bad : {"nan", "inf", "1,5", "x"}) {
        CodePlayerPrefs::SetString("f", bad);
        EXPECT_EQ(CodePlayerPrefs::GetFloat("f", 9), 9) << bad;
    }
}

TEST_F(CodePlayerPrefsTest, NotANumberLogsAWarning) {
    // This text deciphers well and fails only as a number, so the warning differs from the one for
    // damaged text.
    CodePlayerPrefs::SetString("SAVEKEY_userLevel", "abc");
    EXPECT_EQ(CodePlayerPrefs::GetInt("SAVEKEY_userLevel", 1), 1);
    EXPECT_TRUE(LogMentions("'SAVEKEY_userLevel' is not a 32-bit integer"));
}

TEST_F(CodePlayerPrefsTest, HandEditedTextsReadAsTheDefaultAndStayUntilRewritten) {
    // Nine characters fill two cipher blocks, 16 bytes or 24 Base64 characters. Cutting 4
    // characters leaves 15 bytes, no whole number of 8-byte blocks. Changing the first character
    // garbles the first block but not the padding in the second, which leaves the UTF-8 check to
    // refuse it.
    CodePlayerPrefs::SetString("SAVEKEY_coin", "123456789");
    const std::string good = store.GetString(EncryptCode::encodeString("SAVEKEY_coin"));
    std::string flipped = good;
    flipped[0] = flipped[0] == 'A' ? 'B' : 'A';
    for (const std::string& edited : {flipped, good.substr(0, good.size() - 4), std::string("$$$$"),
                                      std::string(""), std::string("plain 2000")}) {
        // Cleared on each pass, so the warning found below belongs to this text and not to the one
        // before.
        eng::EngineLog::ClearRecent();
        StoreRaw("SAVEKEY_coin", edited);
        EXPECT_EQ(CodePlayerPrefs::GetString("SAVEKEY_coin", "2000"), "2000") << edited;
        EXPECT_TRUE(LogMentions("'SAVEKEY_coin' cannot be deciphered")) << edited;
        EXPECT_EQ(store.GetString(EncryptCode::encodeString("SAVEKEY_coin")), edited);
    }
    CodePlayerPrefs::SetString("SAVEKEY_coin", "5");
    EXPECT_EQ(CodePlayerPrefs::GetString("SAVEKEY_coin", "2000"), "5");
}

// An unchanged value is not written again, but only when the store itself holds it.
TEST_F(CodePlayerPrefsTest, AnUnchangedValueIsSkippedOnlyWhenTheStoreHoldsIt) {
    struct CountingStore : eng::MemoryPrefStore {
        int sets = 0;
        bool Write(const std::string& key, const std::string& value) override {
            ++sets;
            return MemoryPrefStore::Write(key, value);
        }
    };
    auto owned = std::make_unique<CountingStore>();
    // The reference is taken before the move; the object stays where it is and PrefStore owns it
    // from then on.
    CountingStore& counted = *owned;
    eng::PrefStore::SetCurrent(std::move(owned));
    CodePlayerPrefs::SetInt("SAVEKEY_coin", 2500);
    CodePlayerPrefs::SetInt("SAVEKEY_coin", 2500);
    EXPECT_EQ(counted.sets, 1);
    // Written by another way (an import, a hand edit): the game's own value goes back.
    counted.SetString(EncryptCode::encodeString("SAVEKEY_coin"), EncryptCode::encodeString("7"));
    CodePlayerPrefs::SetInt("SAVEKEY_coin", 2500);
    // Three writes: the first SetInt, the outside one, and the SetInt that puts 2500 back.
    // Comparing with a remembered value instead of the store would have skipped the third.
    EXPECT_EQ(counted.sets, 3);
    EXPECT_EQ(CodePlayerPrefs::GetInt("SAVEKEY_coin"), 2500);
    counted.DeleteKey(EncryptCode::encodeString("SAVEKEY_coin"));
    // Same value as last time, but the entry is gone, so it must be written; a skipped write would
    // read as -1 below.
    CodePlayerPrefs::SetInt("SAVEKEY_coin", 2500);
    EXPECT_EQ(CodePlayerPrefs::GetInt("SAVEKEY_coin", -1), 2500);
}

TEST_F(CodePlayerPrefsTest, DataCacheKeepsValuesForThisRunOnly) {
    int target = 3;
    EXPECT_FALSE(DataCache::Has("k"));
    EXPECT_EQ(DataCache::Get<int>("k", -1), -1);
    DataCache::Set("k", 5);
    DataCache::Set("name", std::string("shop"));
    DataCache::Set("ptr", &target);
    DataCache::Set("null", std::any());
    EXPECT_TRUE(DataCache::Has("k"));
    EXPECT_EQ(DataCache::Get<int>("k", -1), 5);
    EXPECT_EQ(DataCache::Get<std::string>("name", ""), "shop");
    EXPECT_EQ(DataCache::Get<int*>("ptr", nullptr), &target);
    // An empty any reads as a null pointer for a pointer type, not as the default, while for int
    // it gives the default.
    EXPECT_EQ(DataCache::Get<int*>("null", &target), nullptr);
    EXPECT_EQ(DataCache::Get<int>("null", -1), -1);
    EXPECT_EQ(DataCache::Get<std::string>("k", "other"), "other");  // stored as an int
    DataCache::Set("k", 6);
    EXPECT_EQ(DataCache::Get<int>("k", -1), 6);
    // The cache belongs to the context, so a new context starts with an empty one, as a new run
    // does.
    eng::ScopedContext restart;
    EXPECT_FALSE(DataCache::Has("k"));
}

}  // namespace

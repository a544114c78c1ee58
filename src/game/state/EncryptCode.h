#pragma once
// The cipher of the protected preference store. A text is enciphered with Triple DES
// (three keys, ECB, PKCS #7 padding) under the key MakeMD5(pass phrase) and written as
// Base64, so that a stored value deciphers with the standard tools given that key. The
// transformation is deterministic, which is what lets an enciphered key be found again.
// The pass phrase `psw` is the deployment setting "prefs.passphrase" and must never change
// once a save exists. Cipher contexts are made once per key and reused for the run, and
// the texts enciphered and deciphered under the pass phrase are kept (a bounded number)
// until it changes.
// Bytes travel in std::string.
#include <optional>
#include <string>
#include <string_view>

#include "game/tables/TableScramble.h"

class EncryptCode {
  public:
    // The tables' scrambling lives with the table loader; these keep one name for it.
    static std::string simplecode(std::string_view original) {
        return TableScramble::simplecode(original);
    }
    static TableScramble::Key key() { return TableScramble::key(); }
    // The pass phrase of the store (setting "prefs.passphrase", loading the shipped settings
    // when the run has none yet); throws eng::SettingsError when it is missing.
    static std::string psw();

    // Base64 (standard alphabet, "=" padding) of the MD5 digest of `original`, as its 24
    // ASCII bytes: the Triple DES key derived from a pass phrase.
    static std::string MakeMD5(std::string_view original);
    static std::string Encrypt(std::string_view original, std::string_view key);
    // Throws std::invalid_argument saying why (length, padding) when `encrypted` is not a
    // cipher text of `key`.
    static std::string Decrypt(std::string_view encrypted, std::string_view key);
    // Base64 of Encrypt(original, psw).
    static std::string encodeString(std::string_view original);
    // encodeString into `out`, reusing its room: no allocation once `out` and the cipher's
    // own buffer have grown to the size.
    static void encodeInto(std::string_view original, std::string& out);
    // The text of Decrypt(Base64 decoded, psw); throws std::invalid_argument saying why
    // (not Base64, wrong length, bad padding, not UTF-8 text).
    static std::string decodeString(std::string_view encrypted);
    // decodeString without throwing: nullopt, and the reason in `why` when given.
    static std::optional<std::string> tryDecodeString(std::string_view encrypted,
                                                      std::string* why = nullptr);

    static std::string ToBase64(std::string_view bytes);
    // Strict: only the standard alphabet, length a multiple of 4, "=" only at the end.
    static std::optional<std::string> FromBase64(std::string_view text);
};

#include "game/state/EncryptCode.h"

#include <openssl/evp.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Settings.h"

namespace {

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct CipherFree {
    void operator()(EVP_CIPHER* c) const { EVP_CIPHER_free(c); }
};
struct MdFree {
    void operator()(EVP_MD* m) const { EVP_MD_free(m); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// Both directions for one key, each keyed once: re-initialising with null arguments keeps
// the key schedule and only resets the block state.
struct KeyedCipher {
    CipherCtx enc, dec;
};

// Texts already enciphered (plain -> stored) or deciphered (stored -> plain) under the
// store's pass phrase. The cipher is deterministic, so a kept answer is the answer: the game
// writes and reads the same few hundred keys and many repeated values all the time. A fixed
// table with a slot per hash: a newer text takes its slot over, and a warm save (a new coin
// amount at every kill) allocates nothing.
class Memo {
  public:
    // Longer texts (an exported save) are rare and are not kept.
    static constexpr size_t kLongest = 128;
    static constexpr size_t kSlots = 1024;

    std::optional<std::string_view> Find(std::string_view from) const {
        if (m_slots.empty() || from.size() > kLongest) return std::nullopt;
        const Slot& slot = m_slots[SlotOf(from)];
        if (!slot.used || std::string_view(slot.from, slot.fromSize) != from) return std::nullopt;
        return std::string_view(slot.to, slot.toSize);
    }
    void Keep(std::string_view from, std::string_view to) {
        if (from.size() > kLongest || to.size() > 2 * kLongest) return;
        if (m_slots.empty()) m_slots.resize(kSlots);
        Slot& slot = m_slots[SlotOf(from)];
        from.copy(slot.from, from.size());
        to.copy(slot.to, to.size());
        slot.fromSize = uint16_t(from.size());
        slot.toSize = uint16_t(to.size());
        slot.used = true;
    }
    void Clear() {
        for (Slot& slot : m_slots) slot.used = false;
    }

  private:
    struct Slot {
        char from[kLongest];
        char to[2 * kLongest];
        uint16_t fromSize = 0, toSize = 0;
        bool used = false;
    };
    static size_t SlotOf(std::string_view text) {
        return std::hash<std::string_view>{}(text) % kSlots;
    }
    std::vector<Slot> m_slots;  // made on first use, never grown
};

struct EncryptCodeState {
    std::unique_ptr<EVP_CIPHER, CipherFree> cipher;
    std::unique_ptr<EVP_MD, MdFree> md5;
    std::unordered_map<std::string, KeyedCipher> byKey;  // pass phrase -> contexts
    // The last pass phrase used and its contexts: the game asks for the same one every time.
    std::string lastPhrase;
    KeyedCipher* last = nullptr;
    // The store's pass phrase as last read, and what it was read from.
    std::string psw;
    bool pswRead = false;
    unsigned pswGeneration = 0;
    std::string envName;
    std::optional<std::string> envValue;
    Memo encoded, decoded;  // under `psw`
};

EncryptCodeState& S() {
    return eng::Context::Current().Get<EncryptCodeState>();
}

void Check(int ok, const char* what) {
    if (ok != 1) throw std::runtime_error(std::string("cipher library failed: ") + what);
}

const EVP_MD* Md5() {
    auto& s = S();
    if (!s.md5) {
        s.md5.reset(EVP_MD_fetch(nullptr, "MD5", nullptr));
        if (!s.md5) throw std::runtime_error("cipher library has no MD5");
    }
    return s.md5.get();
}

KeyedCipher& ContextsFor(std::string_view passPhrase) {
    auto& s = S();
    if (s.last && s.lastPhrase == passPhrase) return *s.last;
    auto it = s.byKey.find(std::string(passPhrase));
    if (it != s.byKey.end()) {
        s.lastPhrase = passPhrase;
        return *(s.last = &it->second);
    }
    if (!s.cipher) {
        s.cipher.reset(EVP_CIPHER_fetch(nullptr, "DES-EDE3-ECB", nullptr));
        if (!s.cipher) throw std::runtime_error("cipher library has no DES-EDE3-ECB");
    }
    // The game uses one pass phrase; anything else is a test or a tool.
    if (s.byKey.size() >= 8) {
        s.byKey.clear();
        s.last = nullptr;
    }
    const std::string key = EncryptCode::MakeMD5(passPhrase);
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    KeyedCipher kc{CipherCtx(EVP_CIPHER_CTX_new()), CipherCtx(EVP_CIPHER_CTX_new())};
    if (!kc.enc || !kc.dec) throw std::runtime_error("cipher library out of memory");
    Check(EVP_EncryptInit_ex2(kc.enc.get(), s.cipher.get(), k, nullptr, nullptr), "encrypt init");
    Check(EVP_DecryptInit_ex2(kc.dec.get(), s.cipher.get(), k, nullptr, nullptr), "decrypt init");
    s.last = &s.byKey.emplace(std::string(passPhrase), std::move(kc)).first->second;
    s.lastPhrase = passPhrase;
    return *s.last;
}

// The pass phrase of the store, read again only when the settings or its environment
// override change: a save writes on every change and must not build texts to find it.
const std::string& PassPhrase() {
    auto& s = S();
    if (s.envName.empty()) s.envName = eng::Settings::EnvName("prefs.passphrase");
    const char* env = std::getenv(s.envName.c_str());
    const bool envSame = env ? (s.envValue && *s.envValue == env) : !s.envValue;
    if (!s.pswRead || !envSame || s.pswGeneration != eng::Settings::generation()) {
        std::string phrase = EncryptCode::psw();
        if (!s.pswRead || phrase != s.psw) {
            s.encoded.Clear();
            s.decoded.Clear();
        }
        s.psw = std::move(phrase);
        s.pswGeneration = eng::Settings::generation();
        s.envValue = env ? std::optional<std::string>(env) : std::nullopt;
        s.pswRead = true;
    }
    return s.psw;
}

// Enciphers `original` under `passPhrase` into `out`, reusing its room.
void EncryptInto(std::string_view original, std::string_view passPhrase, std::string& out) {
    EVP_CIPHER_CTX* ctx = ContextsFor(passPhrase).enc.get();
    Check(EVP_EncryptInit_ex2(ctx, nullptr, nullptr, nullptr, nullptr), "encrypt reset");
    out.resize(original.size() + 8);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    int n = 0, tail = 0;
    Check(EVP_EncryptUpdate(ctx, o, &n, reinterpret_cast<const unsigned char*>(original.data()),
                            int(original.size())),
          "encrypt");
    Check(EVP_EncryptFinal_ex(ctx, o + n, &tail), "encrypt final");
    out.resize(size_t(n + tail));
}

void Base64Into(std::string_view bytes, std::string& out) {
    out.resize(4 * ((bytes.size() + 2) / 3) + 1);
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    out.resize(size_t(n));
}

std::optional<std::string> DecryptBytes(std::string_view encrypted, std::string_view key,
                                        std::string* why) {
    if (encrypted.empty() || encrypted.size() % 8 != 0) {
        if (why) *why = "wrong length " + std::to_string(encrypted.size());
        return std::nullopt;
    }
    EVP_CIPHER_CTX* ctx = ContextsFor(key).dec.get();
    Check(EVP_DecryptInit_ex2(ctx, nullptr, nullptr, nullptr, nullptr), "decrypt reset");
    std::string out(encrypted.size() + 8, '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    int n = 0, tail = 0;
    Check(EVP_DecryptUpdate(ctx, o, &n, reinterpret_cast<const unsigned char*>(encrypted.data()),
                            int(encrypted.size())),
          "decrypt");
    if (EVP_DecryptFinal_ex(ctx, o + n, &tail) != 1) {
        if (why) *why = "bad padding";
        return std::nullopt;
    }
    out.resize(size_t(n + tail));
    return out;
}

bool IsUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len;
        unsigned cp;
        if (c < 0x80) {
            i++;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            len = 2, cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            len = 3, cp = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            len = 4, cp = c & 0x07;
        } else {
            return false;
        }
        if (i + size_t(len) > s.size()) return false;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        static constexpr unsigned kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += size_t(len);
    }
    return true;
}

// A pair the cipher made, kept both ways; only a text that reads back as text is answered
// from the kept pairs when deciphering.
void Remember(EncryptCodeState& s, std::string_view plain, std::string_view stored) {
    s.encoded.Keep(plain, stored);
    if (IsUtf8(plain)) s.decoded.Keep(stored, plain);
}

}  // namespace

std::string EncryptCode::psw() {
    if (!eng::Settings::loaded()) eng::Settings::Load();
    return eng::Settings::Require("prefs.passphrase");
}

std::string EncryptCode::MakeMD5(std::string_view original) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    Check(EVP_Digest(original.data(), original.size(), digest, &len, Md5(), nullptr), "md5");
    return ToBase64(std::string_view(reinterpret_cast<const char*>(digest), len));
}

std::string EncryptCode::Encrypt(std::string_view original, std::string_view key) {
    std::string out;
    EncryptInto(original, key, out);
    return out;
}

std::string EncryptCode::Decrypt(std::string_view encrypted, std::string_view key) {
    std::string why;
    auto plain = DecryptBytes(encrypted, key, &why);
    if (!plain) throw std::invalid_argument("cannot decipher: " + why);
    return std::move(*plain);
}

std::string EncryptCode::encodeString(std::string_view original) {
    std::string out;
    encodeInto(original, out);
    return out;
}

void EncryptCode::encodeInto(std::string_view original, std::string& out) {
    const std::string& phrase = PassPhrase();
    auto& s = S();
    if (const auto kept = s.encoded.Find(original)) {
        out.assign(*kept);
        return;
    }
    // The cipher text is kept between calls so that a warm save allocates nothing.
    thread_local std::string bytes;
    EncryptInto(original, phrase, bytes);
    Base64Into(bytes, out);
    Remember(s, original, out);
}

std::optional<std::string> EncryptCode::tryDecodeString(std::string_view encrypted,
                                                        std::string* why) {
    const std::string& phrase = PassPhrase();
    auto& s = S();
    if (const auto kept = s.decoded.Find(encrypted)) return std::string(*kept);
    auto bytes = FromBase64(encrypted);
    if (!bytes) {
        if (why) *why = "not Base64";
        return std::nullopt;
    }
    auto plain = DecryptBytes(*bytes, phrase, why);
    if (plain && !IsUtf8(*plain)) {
        if (why) *why = "not UTF-8 text";
        return std::nullopt;
    }
    // Only this direction: Base64 has spellings that decode alike, and what is written stays
    // the cipher's own.
    if (plain) s.decoded.Keep(encrypted, *plain);
    return plain;
}

std::string EncryptCode::decodeString(std::string_view encrypted) {
    std::string why;
    auto text = tryDecodeString(encrypted, &why);
    if (!text) throw std::invalid_argument("cannot decipher: " + why);
    return std::move(*text);
}

std::string EncryptCode::ToBase64(std::string_view bytes) {
    std::string out;
    Base64Into(bytes, out);
    return out;
}

std::optional<std::string> EncryptCode::FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (c == '=') {
            if (i + 2 < text.size()) return std::nullopt;  // only in the last two places
            pad++;
        } else if (!alpha || pad > 0) {
            return std::nullopt;
        }
    }
    std::string out(text.size() / 4 * 3, '\0');
    const int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (n < 0) return std::nullopt;
    // The decoder counts the padding as zero bytes.
    out.resize(size_t(n) - pad);
    return out;
}

/*
 * Turns preference rows into a checksummed text file and back. Write builds the whole body first
 * and then hashes it. Parse consumes the same layout line by line through NextLine, and each
 * failed check leaves through Refuse. Rows are decoded before the checksum line is reached, so
 * they stay local until the checksum, the row count and the key test have all passed.
 */
#include "game/state/SaveArchive.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <charconv>

#include "game/state/EncryptCode.h"

namespace {

// Returns an empty result so that a check can store its reason and leave in one statement; `why`
// may be null.
std::optional<SaveArchive::Rows> Refuse(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return std::nullopt;
}

// Splits off the next line (without its '\n'); false when no complete line is left.
bool NextLine(std::string_view& rest, std::string_view& line) {
    // A last line without its '\n' counts as missing, which is how a file cut short inside its
    // checksum line is noticed. On false, both views are left as they were.
    const size_t nl = rest.find('\n');
    if (nl == std::string_view::npos) return false;
    line = rest.substr(0, nl);
    rest.remove_prefix(nl + 1);
    return true;
}

std::optional<long> Number(std::string_view text) {
    long n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be one number that is not negative: "", "12x" and "-1" all fail. So does
    // "1\r", so a file whose line ends were converted to CR LF is refused at its version line.
    if (ec != std::errc() || end != text.data() + text.size() || n < 0) return std::nullopt;
    return n;
}

}  // namespace

std::string SaveArchive::Sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    std::string hex;
    // Two digits per byte keep leading zeros: 10 becomes "0a", and 32 bytes give 64 digits.
    for (unsigned int i = 0; i < size; ++i) hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

std::string SaveArchive::Write(const Rows& rows) {
    std::string body = fmt::format("{} {}\nrows {}\n", kMagic, kVersion, rows.size());
    // The Base64 alphabet has neither space nor line feed, so these separators cannot occur inside
    // a key or value.
    for (const auto& [key, value] : rows)
        body += EncryptCode::ToBase64(key) + ' ' + EncryptCode::ToBase64(value) + '\n';
    return body + "sha256 " + Sha256Hex(body) + '\n';
}

std::optional<SaveArchive::Rows> SaveArchive::Parse(std::string_view text, std::string* why) {
    if (text.empty()) return Refuse(why, "the file is empty");
    if (text.size() > kMaxBytes)
        return Refuse(why,
                      fmt::format("the file is too large to be a save ({} bytes)", text.size()));
    std::string_view rest = text, line;
    const std::string magic = std::string(kMagic) + ' ';
    if (!NextLine(rest, line) || line.substr(0, magic.size()) != magic)
        return Refuse(why, "the file is not a saved game of Idle Ramparts");
    const auto version = Number(line.substr(magic.size()));
    if (!version) return Refuse(why, "the file is not a saved game of Idle Ramparts");
    if (*version > kVersion)
        return Refuse(
            why, fmt::format("the save was made by a newer version of the game (format {}, this "
                             "game reads up to {})",
                             *version, kVersion));
    if (*version < 1) return Refuse(why, "the file is not a saved game of Idle Ramparts");

    std::optional<long> count;
    if (NextLine(rest, line) && line.substr(0, 5) == "rows ") count = Number(line.substr(5));
    if (!count) return Refuse(why, "the file is damaged: the row count is missing");

    Rows rows;
    int lineNo = 2;
    bool deciphers = false;
    while (true) {
        // `rest` is a view into `text`, so this is the offset of the line about to be read. At the
        // checksum line it is the length of the hashed body: for a save of no rows, 21 bytes of
        // version line plus 7 of "rows 0", 28 in all.
        const size_t bodyEnd = size_t(rest.data() - text.data());
        if (!NextLine(rest, line))
            return Refuse(why, "the file is truncated: the checksum line is missing");
        ++lineNo;
        if (line.substr(0, 7) == "sha256 ") {
            if (!rest.empty()) return Refuse(why, "the file is damaged: text after the checksum");
            if (line.substr(7) != Sha256Hex(text.substr(0, bodyEnd)))
                return Refuse(why, "the file is damaged: the checksum does not match");
            break;
        }
        const size_t space = line.find(' ');
        std::optional<std::string> key, value;
        if (space != std::string_view::npos) {
            key = EncryptCode::FromBase64(line.substr(0, space));
            value = EncryptCode::FromBase64(line.substr(space + 1));
        }
        // Only the key must hold something; an empty value is a valid row.
        if (!key || !value || key->empty())
            return Refuse(why,
                          fmt::format("the file is damaged: line {} is not a saved row", lineNo));
        // One readable key is enough, so deciphering is no longer tried after the first success.
        if (!deciphers && EncryptCode::tryDecodeString(*key)) deciphers = true;
        rows.emplace_back(std::move(*key), std::move(*value));
    }
    // The checksum has matched by now, so this catches a header that disagrees with its own rows.
    if (long(rows.size()) != *count)
        return Refuse(why,
                      fmt::format("the file is truncated: {} of {} rows", rows.size(), *count));
    // The game's own keys are enciphered; a save with none that deciphers was made with
    // another pass phrase and would read as a fresh game here.
    if (!rows.empty() && !deciphers)
        return Refuse(
            why, "the save was made by another edition of the game (its rows cannot be read here)");
    return rows;
}

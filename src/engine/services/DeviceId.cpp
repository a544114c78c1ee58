/*
 * Reads a stored id, checks its shape, and otherwise generates a fresh one and tries to save it.
 * LoadOrCreate drives the rest: IsUuid decides whether the file's text is kept, NewUuid supplies a
 * replacement and WriteAtomically stores it. Nothing is cached, so each load goes back to the
 * file.
 */
#include "engine/services/DeviceId.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Trim.h"

namespace eng {
namespace {

// Writes through a temporary file and a rename, so a crash never leaves half an id behind.
bool WriteAtomically(const std::string& file, const std::string& text) {
    const std::string tmp = file + ".tmp";
    {
        // The inner scope closes the stream before the rename, since Windows can refuse to rename
        // an open file.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!(out && (out << text) && out.flush())) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) std::filesystem::remove(tmp, ec);
    return !ec;
}

}  // namespace

std::string DeviceId::NewUuid() {
    std::random_device source;
    std::array<uint8_t, 16> b{};
    for (size_t i = 0; i < b.size(); i += 4) {
        const uint32_t r = source();
        // Each draw fills four bytes, lowest first: 0x11223344 gives 44 33 22 11.
        for (size_t k = 0; k < 4; ++k) b[i + k] = uint8_t(r >> (8 * k));
    }
    b[6] = uint8_t((b[6] & 0x0f) | 0x40);  // version 4: random
    // Keeps the low six bits, so 0xff becomes 0xbf.
    b[8] = uint8_t((b[8] & 0x3f) | 0x80);  // the standard variant
    std::string out;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += fmt::format("{:02x}", b[i]);
    }
    return out;
}

bool DeviceId::IsUuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // Either letter case passes, and the version digit is not checked. The cast matters
        // because isxdigit is undefined for negative char values.
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

std::string DeviceId::LoadOrCreate(const std::string& file) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // The saved newline would make 37 characters and fail IsUuid.
        text = std::string(Trim(text));
        if (IsUuid(text)) return text;
        EngineLog::Warning("'" + file + "' holds no device id; a new one is made");
    }
    std::string id = NewUuid();
    if (!WriteAtomically(file, id + "\n"))
        EngineLog::Warning("cannot write the device id to '" + file +
                           "'; this run uses a new one that is not kept");
    return id;
}

}  // namespace eng

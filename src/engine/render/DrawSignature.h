#pragma once
// Builds the hash that tells whether something drawn looks as it did last frame (FNV-1a
// over the values fed in). Never 0, which means "unknown".
#include <cstdint>
#include <cstring>
#include <string_view>

namespace eng {

class DrawSignature {
  public:
    DrawSignature& Add(std::string_view s) {
        for (char c : s) Byte(uint8_t(c));
        Byte(0xff);
        return *this;
    }
    DrawSignature& Add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) Byte(uint8_t(bits >> (8 * i)));
        return *this;
    }
    DrawSignature& Add(uint64_t v) {
        for (int i = 0; i < 8; ++i) Byte(uint8_t(v >> (8 * i)));
        return *this;
    }
    uint64_t value() const { return m_h ? m_h : 1; }

  private:
    void Byte(uint8_t b) {
        m_h ^= b;
        m_h *= 1099511628211ull;
    }
    uint64_t m_h = 1469598103934665603ull;
};

}  // namespace eng

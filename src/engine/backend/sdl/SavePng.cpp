#include "engine/backend/sdl/SavePng.h"

#include <fmt/format.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace eng {
namespace {

void PutU32(std::vector<unsigned char>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((unsigned char)(v >> shift));
}

void PutChunk(std::vector<unsigned char>& out, const char type[4], const unsigned char* data,
              size_t size) {
    PutU32(out, uint32_t(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    PutU32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// One strip of the image data as raw deflate; all but the last end on a byte boundary (a sync
// flush), so the strips joined are one deflate stream.
struct Strip {
    const unsigned char* data = nullptr;
    size_t size = 0;
    bool last = false;
    std::vector<unsigned char> out;
    uLong adler = 1;
    bool ok = false;

    void Deflate() {
        adler = adler32(1L, data, uInt(size));
        z_stream z{};
        if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
        out.resize(deflateBound(&z, uLong(size)) + 16);
        z.next_in = const_cast<unsigned char*>(data);
        z.avail_in = uInt(size);
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        const int rc = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        ok = last ? rc == Z_STREAM_END : rc == Z_OK && z.avail_in == 0;
        out.resize(z.total_out);
        deflateEnd(&z);
    }
};

// A zlib stream of `raw`. A big image is deflated in a fixed number of strips at once (the
// screenshot is written while the run waits to end); the bytes are the same however many
// cores there are, and a strip whose thread cannot start is deflated here.
bool Deflate(const std::vector<unsigned char>& raw, std::vector<unsigned char>& out) {
    constexpr size_t kStrips = 4, kMinStrip = 64 * 1024;
    const size_t strips = raw.size() >= kStrips * kMinStrip ? kStrips : 1;
    std::vector<Strip> parts(strips);
    for (size_t i = 0, at = 0; i < strips; ++i) {
        const size_t size = i + 1 == strips ? raw.size() - at : raw.size() / strips;
        parts[i].data = raw.data() + at;
        parts[i].size = size;
        parts[i].last = i + 1 == strips;
        at += size;
    }
    std::vector<std::thread> threads;
    for (size_t i = 1; i < strips; ++i) {
        try {
            threads.emplace_back([&part = parts[i]] { part.Deflate(); });
        } catch (const std::system_error&) {
            parts[i].Deflate();
        }
    }
    parts[0].Deflate();
    for (auto& t : threads) t.join();
    out = {0x78, 0x01};  // deflate, 32 KiB window, fastest
    uLong adler = 1;
    for (const Strip& p : parts) {
        if (!p.ok) return false;
        out.insert(out.end(), p.out.begin(), p.out.end());
        adler = adler32_combine(adler, p.adler, z_off_t(p.size));
    }
    PutU32(out, uint32_t(adler));
    return true;
}

}  // namespace

bool SavePng(const ImageData& image, const std::string& path, std::string* error) {
    auto fail = [&](std::string msg) {
        if (error) *error = std::move(msg);
        return false;
    };
    if (image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4)
        return fail(fmt::format("cannot save {}: the image is empty", path));
    // Straight RGBA rows, each behind a "no filter" byte, deflated for speed rather than
    // size: a screenshot is written while the player (or a test) waits for the run to end.
    const size_t rowBytes = size_t(image.width) * 4;
    std::vector<unsigned char> raw;
    raw.reserve((rowBytes + 1) * size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        const unsigned char* row = image.rgba.data() + size_t(y) * rowBytes;
        raw.insert(raw.end(), row, row + rowBytes);
    }
    std::vector<unsigned char> packed;
    if (!Deflate(raw, packed)) return fail(fmt::format("cannot save {}: compression failed", path));

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    PutU32(header, uint32_t(image.width));
    PutU32(header, uint32_t(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    PutChunk(png, "IHDR", header.data(), header.size());
    PutChunk(png, "IDAT", packed.data(), packed.size());
    PutChunk(png, "IEND", nullptr, 0);

    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!f) return fail(fmt::format("cannot save {}: cannot open the file", path));
    if (std::fwrite(png.data(), 1, png.size(), f.get()) != png.size() || std::fflush(f.get()) != 0)
        return fail(fmt::format("cannot save {}: write failed", path));
    return true;
}

}  // namespace eng

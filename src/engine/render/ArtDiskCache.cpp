/*
 * Keeps rasterised pictures on disk as raw pixels, in files named after key, size and part, so a
 * later run can read them back. Load accepts an entry only if its framing, key, dimensions, source
 * hash, rasteriser version and pixel checksum agree; otherwise it returns nothing. Store writes an
 * entry through a temporary file, and the first successful store also trims a folder that is over
 * budget. A failed write turns storing off for that object, while loading goes on.
 */
#include "engine/render/ArtDiskCache.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/render/SvgRasterizer.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'I', 'R', 'A', 'R', 'T', 'P', 'X', '1'};

struct FolderState {
    std::string folder;
};

// The fixed part of an entry; the key's bytes and then the pixels follow it.
struct Header {
    // Written to disk as it lies in memory, 64 bytes with no padding between fields, so a change
    // of fields needs a new kMagic for old files to be refused.
    char magic[8];
    uint64_t contentHash, versionHash, pixelHash;
    int32_t width, height, px, py, pw, ph;
    uint32_t keyLength, reserved;
};

// The h argument lets a hash continue from an earlier result, as PixelHash does for its tail.
uint64_t Fnv1a(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// A quick checksum of the pixels, in four lanes of eight bytes: it only has to notice damage.
uint64_t PixelHash(const std::vector<uint8_t>& px) {
    uint64_t lane[4] = {0x9e3779b97f4a7c15ull ^ px.size(), 0xc2b2ae3d27d4eb4full,
                        0x165667b19e3779f9ull, 0x27d4eb2f165667c5ull};
    // Whole 32-byte blocks go through the lanes and the rest is hashed byte by byte: a 5 by 5
    // picture has 100 bytes, so 3 blocks and 4 bytes over.
    const size_t blocks = px.size() / 32;
    for (size_t i = 0; i < blocks; ++i)
        for (int k = 0; k < 4; ++k) {
            uint64_t w;
            std::memcpy(&w, px.data() + i * 32 + size_t(k) * 8, 8);
            lane[k] = (lane[k] ^ w) * 0xff51afd7ed558ccdull;
            // Multiplying carries changes only upwards, so the shift brings high bits back down.
            lane[k] ^= lane[k] >> 29;
        }
    uint64_t h = Fnv1a(lane, sizeof lane);
    return Fnv1a(px.data() + blocks * 32, px.size() - blocks * 32, h);
}

uint64_t VersionHash() {
    static const uint64_t h = [] {
        const std::string v = SvgRasterizer::Version();
        return Fnv1a(v.data(), v.size());
    }();
    return h;
}

bool ReadAll(int fd, void* out, size_t n) {
    auto* p = static_cast<char*>(out);
    while (n > 0) {
        // A read may return fewer bytes than asked, so the loop goes on; end of file before n
        // bytes counts as failure.
        const ssize_t got = ::read(fd, p, n);
        if (got <= 0) return false;
        p += got;
        n -= size_t(got);
    }
    return true;
}

bool WriteAll(int fd, const void* data, size_t n) {
    const auto* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t put = ::write(fd, p, n);
        if (put <= 0) return false;
        p += put;
        n -= size_t(put);
    }
    return true;
}

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

ArtDiskCache::ArtDiskCache(std::string folder) : m_folder(std::move(folder)) {}

void ArtDiskCache::UseFolder(const std::string& folder) {
    Context::Current().Get<FolderState>().folder = folder;
}

const std::string& ArtDiskCache::Folder() {
    return Context::Current().Get<FolderState>().folder;
}

std::string ArtDiskCache::EntryPath(const std::string& key, int width, int height,
                                    RectI part) const {
    std::string name;
    // Different keys can give one name: a/b and a.b both become a_b. The full key stored in the
    // entry tells them apart in Load.
    for (char c : key) name += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
    name += fmt::format("_{}x{}", width, height);
    if (part != RectI{0, 0, width, height})
        name += fmt::format("_{}_{}_{}x{}", part.x, part.y, part.w, part.h);
    return m_folder + "/" + name + ".px";
}

std::optional<uint64_t> ArtDiskCache::ContentHash(const std::string& file) {
    // Hashed once per file for the life of this object, so art edited meanwhile is not noticed;
    // failures are not remembered and are tried again.
    if (auto it = m_contentHashes.find(file); it != m_contentHashes.end()) return it->second;
    Fd f{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat st {};
    if (f.fd < 0 || ::fstat(f.fd, &st) != 0) return std::nullopt;
    std::vector<char> bytes(size_t(st.st_size));
    if (!ReadAll(f.fd, bytes.data(), bytes.size())) return std::nullopt;
    const uint64_t h = Fnv1a(bytes.data(), bytes.size());
    m_contentHashes.emplace(file, h);
    return h;
}

std::optional<ImageData> ArtDiskCache::Load(const std::string& key, const std::string& file,
                                            int width, int height, RectI part) {
    const std::string path = EntryPath(key, width, height, part);
    Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0) return std::nullopt;  // not made yet
    // Comes after the open, so a missing entry does not cost a read of the whole source file.
    const auto content = ContentHash(file);
    if (!content) return std::nullopt;
    struct stat st {};
    Header h{};
    const size_t pixels = size_t(part.w) * size_t(part.h) * 4;
    // The length must match exactly before the key is allocated: a 5-byte key and a 10 by 10 part
    // need 64 + 5 + 400 = 469 bytes. A truncated file or another format fails here.
    const bool framed =
        ::fstat(f.fd, &st) == 0 && ReadAll(f.fd, &h, sizeof h) &&
        std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 &&
        uint64_t(st.st_size) == sizeof h + h.keyLength + uint64_t(h.pw) * uint64_t(h.ph) * 4;
    std::string storedKey(framed ? h.keyLength : 0, '\0');
    if (!framed || !ReadAll(f.fd, storedKey.data(), storedKey.size())) {
        EngineLog::Warning(fmt::format("art cache: '{}' is damaged; drawing it again", path));
        return std::nullopt;
    }
    // Another picture whose name reads the same here, or made from other art or libraries.
    const bool same = storedKey == key && h.width == width && h.height == height &&
                      h.px == part.x && h.py == part.y && h.pw == part.w && h.ph == part.h;
    // Checked before the pixels are read, so an outdated entry costs only its header and key.
    if (!same || h.contentHash != *content || h.versionHash != VersionHash()) {
        EngineLog::Info(fmt::format("art cache: '{}' is out of date; drawing it again", path));
        return std::nullopt;
    }
    ImageData img;
    img.width = part.w;
    img.height = part.h;
    img.rgba.resize(pixels);
    if (!ReadAll(f.fd, img.rgba.data(), pixels) || PixelHash(img.rgba) != h.pixelHash) {
        EngineLog::Warning(fmt::format("art cache: '{}' is damaged; drawing it again", path));
        return std::nullopt;
    }
    return img;
}

void ArtDiskCache::Store(const std::string& key, const std::string& file, int width, int height,
                         RectI part, const ImageData& image) {
    if (!m_writable || image.width != part.w || image.height != part.h) return;
    const auto content = ContentHash(file);
    if (!content) return;
    std::error_code ec;
    fs::create_directories(m_folder, ec);
    const std::string path = EntryPath(key, width, height, part);
    // The process id keeps two processes from writing the same temporary file.
    const std::string temp = fmt::format("{}.{}.tmp", path, ::getpid());
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.contentHash = *content;
    h.versionHash = VersionHash();
    h.pixelHash = PixelHash(image.rgba);
    h.width = width;
    h.height = height;
    h.px = part.x;
    h.py = part.y;
    h.pw = part.w;
    h.ph = part.h;
    h.keyLength = uint32_t(key.size());
    bool ok;
    {
        Fd f{::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
        ok = f.fd >= 0 && WriteAll(f.fd, &h, sizeof h) && WriteAll(f.fd, key.data(), key.size()) &&
             WriteAll(f.fd, image.rgba.data(), image.rgba.size());
    }
    // The file is closed by now; rename swaps it in as one step, so a reader finds the old entry
    // or the complete new one.
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        // Saved first, since unlink may overwrite errno.
        const int err = errno;
        ::unlink(temp.c_str());
        m_writable = false;  // one line, then the run goes on without storing
        EngineLog::Warning(fmt::format("art cache: cannot write into '{}': {}; going on without it",
                                       m_folder, std::strerror(err)));
        return;
    }
    KeepWithinBudget();
}

void ArtDiskCache::KeepWithinBudget() {
    if (m_pruned) return;  // once a run is enough
    m_pruned = true;
    struct Item {
        fs::file_time_type time;
        uint64_t bytes;
        fs::path path;
    };
    std::vector<Item> items;
    uint64_t total = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(m_folder, ec)) {
        // Temporary files are left out of both the total and the removal.
        if (e.path().extension() != ".px") continue;
        std::error_code e1, e2;
        const uint64_t bytes = e.file_size(e1);
        const auto time = e.last_write_time(e2);
        if (e1 || e2) continue;
        total += bytes;
        items.push_back({time, bytes, e.path()});
    }
    if (total <= kBudgetBytes) return;
    std::sort(items.begin(), items.end(), [](auto& a, auto& b) { return a.time < b.time; });
    for (const Item& it : items) {
        // Goes down to half the budget, oldest first, which leaves room for later stores, as no
        // further trim follows from this object.
        if (total <= kBudgetBytes / 2) break;
        if (fs::remove(it.path, ec)) total -= it.bytes;
    }
}

}  // namespace eng

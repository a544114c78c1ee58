/*
 * Puts a layer between SQLite and an existing file layer and passes nearly every call through to
 * it. Register looks up that layer once and fills the tables SQLite calls; Open then places the
 * layer's file object behind a ShimFile. The main addition is in the log's write path: Write holds
 * a frame header in the ShimFile until its page arrives, and calls that depend on the file's bytes
 * or size release it first.
 */
#include "engine/storage/SqliteSaveVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace eng {
namespace {

constexpr const char* kName = "ramparts-save";

sqlite3_vfs* g_root = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;

// The log's layout: a header, then frames of a header and a page each.
constexpr int kLogHeader = 32;
constexpr int kFrameHeader = 24;
// Bounds the buffer Write puts on the stack; a larger page goes out after its header, in two
// writes.
constexpr int kLargestJoinedPage = 8192;

// Our file object with the underlying layer's file object right behind it. SQLite writes
// each frame of the log as its header and then its page; the header is held back and goes
// out with its page in one system call. A process that dies in between leaves the frame
// unwritten instead of half written: either way the log ends before it.
struct ShimFile {
    // Has to stay the first member: SQLite hands back a sqlite3_file pointer that Shim casts to
    // the whole object.
    sqlite3_file base;
    sqlite3_file* real;
    bool log;
    bool holding;
    sqlite3_int64 heldAt;
    unsigned char held[kFrameHeader];
};

ShimFile* Shim(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f);
}
sqlite3_file* Real(sqlite3_file* f) {
    return Shim(f)->real;
}
const sqlite3_io_methods& M(sqlite3_file* f) {
    return *Real(f)->pMethods;
}
// g_methods claims version 3 whatever lies below, so SQLite cannot see what the underlying layer
// lacks; shared memory needs version 2 there, Fetch version 3.
bool Has(sqlite3_file* f, int version) {
    return M(f).iVersion >= version;
}

// Writes a held frame header; every other use of the file comes after it.
int Release(sqlite3_file* f) {
    ShimFile* s = Shim(f);
    if (!s->holding) return SQLITE_OK;
    // Cleared before the write, so a failure is returned once, by whichever call came next, and
    // the header is not tried again later.
    s->holding = false;
    return M(f).xWrite(Real(f), s->held, kFrameHeader, s->heldAt);
}

int Close(sqlite3_file* f) {
    const int released = Release(f);
    const int rc = M(f).xClose(Real(f));
    return released != SQLITE_OK ? released : rc;
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    if (const int rc = Release(f)) return rc;
    return M(f).xRead(Real(f), p, n, off);
}
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    ShimFile* s = Shim(f);
    // With 1024-byte pages, a header for offset 32 is held; its page comes at 56, which is 32 +
    // 24, and both go out as 1048 bytes at 32. The next header then belongs at 1080.
    if (s->holding && off == s->heldAt + kFrameHeader && n <= kLargestJoinedPage) {
        unsigned char frame[kFrameHeader + kLargestJoinedPage];
        std::memcpy(frame, s->held, kFrameHeader);
        std::memcpy(frame + kFrameHeader, p, size_t(n));
        s->holding = false;
        return M(f).xWrite(Real(f), frame, kFrameHeader + n, s->heldAt);
    }
    if (const int rc = Release(f)) return rc;
    // The log's own header is written at offset 0 and goes straight through. For a held header OK
    // is returned before anything is written; a failure shows up at the later write.
    if (s->log && n == kFrameHeader && off >= kLogHeader) {
        std::memcpy(s->held, p, kFrameHeader);
        s->heldAt = off;
        s->holding = true;
        return SQLITE_OK;
    }
    return M(f).xWrite(Real(f), p, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    // A header written after the cut could make the file grow again.
    if (const int rc = Release(f)) return rc;
    return M(f).xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    if (const int rc = Release(f)) return rc;
    return M(f).xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    // Without this the size could leave out a header that SQLite believes written.
    if (const int rc = Release(f)) return rc;
    return M(f).xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return M(f).xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return M(f).xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return M(f).xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    if (const int rc = Release(f)) return rc;
    return M(f).xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return M(f).xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    // The one change: the log header is not synced on its own before the next frames.
    return M(f).xDeviceCharacteristics(Real(f)) | SQLITE_IOCAP_SEQUENTIAL;
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** p) {
    return Has(f, 2) ? M(f).xShmMap(Real(f), page, size, extend, p) : SQLITE_IOERR;
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Has(f, 2) ? M(f).xShmLock(Real(f), offset, n, flags) : SQLITE_IOERR;
}
void ShmBarrier(sqlite3_file* f) {
    if (Has(f, 2)) M(f).xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Has(f, 2) ? M(f).xShmUnmap(Real(f), deleteFlag) : SQLITE_OK;
}
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** p) {
    // A null page with SQLITE_OK tells SQLite to read through xRead instead.
    if (Has(f, 3)) return M(f).xFetch(Real(f), off, n, p);
    *p = nullptr;
    return SQLITE_OK;
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return Has(f, 3) ? M(f).xUnfetch(Real(f), off, p) : SQLITE_OK;
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = Shim(file);
    // SQLite allocates szOsFile bytes for a file object, which Register sizes for both parts.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->log = (flags & SQLITE_OPEN_WAL) != 0;
    shim->holding = false;
    // Cleared so that a layer that fails early leaves null here, not leftover memory, for the test
    // below.
    shim->real->pMethods = nullptr;
    const int rc = g_root->xOpen(g_root, name, shim->real, flags, outFlags);
    // SQLite closes a file whose methods are set, also after a failed open.
    file->pMethods = shim->real->pMethods ? &g_methods : nullptr;
    return rc;
}
// This and the calls below hand over g_root instead of the vfs they receive, because a layer may
// find its own data through that pointer.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return g_root->xDelete(g_root, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_root->xAccess(g_root, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return g_root->xFullPathname(g_root, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return g_root->xDlOpen(g_root, name);
}
void DlError(sqlite3_vfs*, int n, char* msg) {
    g_root->xDlError(g_root, n, msg);
}
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) {
    return g_root->xDlSym(g_root, h, sym);
}
void DlClose(sqlite3_vfs*, void* h) {
    g_root->xDlClose(g_root, h);
}
int Randomness(sqlite3_vfs*, int n, char* out) {
    return g_root->xRandomness(g_root, n, out);
}
int Sleep(sqlite3_vfs*, int us) {
    return g_root->xSleep(g_root, us);
}
int CurrentTime(sqlite3_vfs*, double* t) {
    return g_root->xCurrentTime(g_root, t);
}
int GetLastError(sqlite3_vfs*, int n, char* out) {
    return g_root->xGetLastError(g_root, n, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) {
    return g_root->xCurrentTimeInt64(g_root, t);
}

void Register() {
    g_root = sqlite3_vfs_find("unix-excl");
    if (!g_root) g_root = sqlite3_vfs_find(nullptr);
    g_methods = sqlite3_io_methods{3,
                                   Close,
                                   Read,
                                   Write,
                                   Truncate,
                                   Sync,
                                   FileSize,
                                   Lock,
                                   Unlock,
                                   CheckReservedLock,
                                   FileControl,
                                   SectorSize,
                                   DeviceCharacteristics,
                                   ShmMap,
                                   ShmLock,
                                   ShmBarrier,
                                   ShmUnmap,
                                   Fetch,
                                   Unfetch};
    g_vfs = sqlite3_vfs{};
    // Version 3 adds the system call hooks, which are not forwarded, so no more than 2 is claimed.
    g_vfs.iVersion = std::min(g_root->iVersion, 2);
    g_vfs.szOsFile = int(sizeof(ShimFile)) + g_root->szOsFile;
    g_vfs.mxPathname = g_root->mxPathname;
    g_vfs.zName = kName;
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    g_vfs.xAccess = Access;
    g_vfs.xFullPathname = FullPathname;
    g_vfs.xDlOpen = DlOpen;
    g_vfs.xDlError = DlError;
    g_vfs.xDlSym = DlSym;
    g_vfs.xDlClose = DlClose;
    g_vfs.xRandomness = Randomness;
    g_vfs.xSleep = Sleep;
    g_vfs.xCurrentTime = CurrentTime;
    g_vfs.xGetLastError = GetLastError;
    if (g_vfs.iVersion >= 2) g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // Zero leaves the default layer as it is: only connections that ask for kName come through
    // here.
    sqlite3_vfs_register(&g_vfs, 0);
}

}  // namespace

const char* SqliteSaveVfs::Name() {
    // The game and checkpoint threads may ask at the same time; call_once makes the later one wait
    // until the tables are filled.
    static std::once_flag once;
    std::call_once(once, Register);
    return kName;
}

}  // namespace eng

/*
 * Feeds SQLite's allocator hooks from free lists, one per size class, with malloc behind them. A
 * request is rounded up to its class and taken from that list, or else from malloc with its size
 * stored in a header in front. Freeing reads that header to find the list again, and gives the
 * block back to the system once the list is full. One mutex guards the lists for all threads.
 */
#include "engine/storage/SqliteMemory.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace eng {
namespace {

// Each block starts with its usable size; 16 bytes keep the system's alignment.
constexpr size_t kHeader = 16;
constexpr size_t kSmallest = 64;
constexpr int kClasses = 9;  // 64 bytes to 16 KiB
// Enough for a few statements in flight on each connection; bounds what is kept to
// about 2 MiB.
constexpr size_t kKeepPerClass = 64;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;
    FreeBlock* head[kClasses] = {};
    size_t count[kClasses] = {};
};

Pool& P() {
    static Pool pool;
    return pool;
}

// Doubles from 64 until n fits: 100 fails 64 and fits 128, so it is class 1. Above 16384 the
// result is -1, and such a block is never pooled.
int ClassOf(size_t n) {
    size_t size = kSmallest;
    for (int i = 0; i < kClasses; ++i, size <<= 1)
        if (n <= size) return i;
    return -1;
}

size_t ClassSize(int c) {
    return kSmallest << c;
}

size_t SizeOf(void* p) {
    size_t size;
    std::memcpy(&size, static_cast<char*>(p) - kHeader, sizeof size);
    return size;
}

void* Malloc(int n) {
    if (n <= 0) return nullptr;
    const int c = ClassOf(size_t(n));
    const size_t size = c >= 0 ? ClassSize(c) : size_t(n);
    if (c >= 0) {
        auto& pool = P();
        std::lock_guard lock(pool.mutex);
        if (FreeBlock* b = pool.head[c]) {
            pool.head[c] = b->next;
            pool.count[c]--;
            // The header in front was left untouched while the block was pooled, so its stored
            // size still holds.
            return b;
        }
    }
    auto* raw = static_cast<char*>(std::malloc(size + kHeader));
    if (!raw) return nullptr;
    std::memcpy(raw, &size, sizeof size);
    return raw + kHeader;
}

void Free(void* p) {
    if (!p) return;
    const size_t size = SizeOf(p);
    const int c = ClassOf(size);
    if (c >= 0 && ClassSize(c) == size) {
        auto& pool = P();
        std::lock_guard lock(pool.mutex);
        if (pool.count[c] < kKeepPerClass) {
            auto* b = static_cast<FreeBlock*>(p);
            b->next = pool.head[c];
            pool.head[c] = b;
            pool.count[c]++;
            return;
        }
    }
    std::free(static_cast<char*>(p) - kHeader);
}

void* Realloc(void* p, int n) {
    if (!p) return Malloc(n);
    const size_t old = SizeOf(p);
    // Shrinking keeps the block, and so does growing within its class: a 100-byte request owns 128
    // bytes.
    if (n > 0 && size_t(n) <= old) return p;
    void* q = Malloc(n);
    // On failure p stays valid and owned by the caller, as with realloc.
    if (!q) return nullptr;
    std::memcpy(q, p, old);
    Free(p);
    return q;
}

int Size(void* p) {
    return p ? int(SizeOf(p)) : 0;
}

int Roundup(int n) {
    const int c = ClassOf(size_t(n > 0 ? n : 1));
    return c >= 0 ? int(ClassSize(c)) : (n + 7) & ~7;
}

int Init(void*) {
    return SQLITE_OK;
}

void Shutdown(void*) {}

}  // namespace

bool SqliteMemory::Install() {
    static const bool installed = [] {
        static const sqlite3_mem_methods methods = {Malloc,  Free, Realloc,  Size,
                                                    Roundup, Init, Shutdown, nullptr};
        // Nothing reads SQLite's memory figures; keeping them takes a global lock on every
        // allocation.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
    }();
    return installed;
}

}  // namespace eng

#pragma once
// SQLite's heap for the whole process. The system's SQLite is built without per-connection
// lookaside, so every statement step would otherwise call malloc for its registers and
// pages. This keeps freed blocks of a few sizes for reuse: once a save has run a few
// times, each further one allocates nothing. Must be installed before SQLite's first use;
// installed later it changes nothing (SQLite keeps the heap it started with).
namespace eng {

class SqliteMemory {
  public:
    // Idempotent and safe to call from the first store's open; true when the kept heap
    // serves SQLite.
    static bool Install();
};

}  // namespace eng

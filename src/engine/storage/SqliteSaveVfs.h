#pragma once
// The file layer under the save file: SQLite's own unix layer in its exclusive variant, so
// locks and the log index stay inside this process (no lock system call on every commit,
// and a second copy of the game cannot open the same save while this one runs), reporting
// that the disk keeps writes in order, so that starting the write-ahead log afresh after a
// checkpoint does not wait for the disk in the middle of play, and writing each frame of
// the log with one system call instead of two. Durability stays that of
// synchronous=NORMAL: a crash of the game loses nothing committed; a power cut may lose the
// last commits but never damages the file. Registered once per process.
namespace eng {

class SqliteSaveVfs {
  public:
    // The name to open save files with; registers the layer on first use.
    static const char* Name();
};

}  // namespace eng

#pragma once
// Prefs: the persistent store of 32-bit integers by UTF-8 key. Values live in
// memory; Save() hands the changed keys to the store's writer, which commits them in one
// transaction. The file is one SQLite database (rollback journal, synchronous FULL: a
// committed value survives a crash or a power cut).
// - Writing happens on a thread of the store's own, so a save never holds up a frame on
//   the disk: Save() takes a copy of the changes and returns. Reads see the latest
//   writes at once (they come from memory). The writer commits the saves in the order
//   they were made, each whole; saves that queue up behind a slow commit go in one
//   transaction (the state as of the last of them). Flush() waits until everything saved
//   so far is on disk; Close() does too. Where there are no threads (the web build) every
//   save is written before Save() returns.
// - A damaged file (not a database, or failing its integrity check) is moved aside as
//   <file>.corrupt-<UTC timestamp> with one error line, and play starts from defaults;
//   a file that never held data is simply replaced.
// - A file that cannot be read for a passing reason (locked by another process, busy,
//   read-only with a journal to roll back, an I/O error, a full disk) is kept as it is:
//   one error line, play goes on from memory, and this run never writes over it; the
//   next start reads it again.
// - A failed write (or a file that could not be created) keeps the last good file, logs
//   one line, and every later Save retries until one succeeds; the changes stay queued.
//   The writer's log lines and Flushed are delivered on the calling thread at the next
//   Save, Flush or Close after the commit.
// - A stored value that is not a 32-bit integer is dropped with one line naming its key.
//   A prefs table the writes cannot use (a view, a key that is not unique) counts as a
//   damaged file.
// - One process at a time owns the file (an flock on <file>.lock, dropped when the
//   process ends, killed or not). A second run on the same file logs one line, plays from
//   the stored progress and saves nothing, so two runs never mix their values key by key.
//   The web build has one page per store and takes no lock.
// - A store path that is a symbolic link leading out of its directory (a dangling one
//   included) is not followed: one line, and play goes on from memory without saving.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

namespace eng {

class Prefs {
public:
    /// Opens (creating when absent) the store file; false when it cannot be both read and
    /// written now (see above): play goes on from memory.
    static bool Open(const std::string& path);
    /// An in-memory store (tests).
    static void OpenInMemory();
    /// Writes what is still unsaved and waits for the writer, then closes the file.
    static void Close();
    static bool IsOpen();
    static const std::string& Path();

    static int GetInt(std::string_view key, int fallback = 0);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Every stored key and its value, in key order (a record of the progress at a moment).
    static std::vector<std::pair<std::string, int>> All();
    /// Hands every change since the last save to the writer and returns without waiting
    /// for the disk. Whether it reached the file is Flush()'s answer.
    static void Save();
    /// Saves, then waits until the writer has committed everything saved so far: true
    /// when all of it is on disk (an in-memory store: always), false when the write failed
    /// (it stays queued and the next Save retries it) or the file may not be written.
    /// For the moments the program may end: going to the background, quitting.
    static bool Flush();
    /// Waits until the writer has ended every save made so far, saving nothing new (tests
    /// and tools that look at the file while the store is open).
    static void WaitForWriter();

    /// Whether saves are written by the store's own thread (the default where threads
    /// exist) or before Save returns (the web build's way). Takes effect at the next Open.
    static void UseWriterThread(bool on);
    static bool UsesWriterThread();

    /// Holds the saves made while it lives and hands them to the writer as one commit when
    /// the outermost one ends, so a change made of several values (a price and its prize)
    /// reaches the file whole or not at all. Nests; values read back at once as ever.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };
    /// Whether a Batch is open (its saves are held until it ends).
    static bool InBatch();
    /// The save trace, for tests of what a kill can leave: with HOPLANE_STORE_TRACE set to
    /// a file when the store opens, every Save that hands changes on appends one line
    /// "save" then a tab and "key=value" for every stored key (tab-separated, in key order;
    /// a backslash, tab, "=" or control byte in a key as \xHH). Each commit writes the
    /// state of one such line; an "open" line of the same form gives the state as read.
    /// Trace adds a line of the caller's (ignored when off).
    static void Trace(std::string_view line);
    static bool Tracing();

    /// Raised after a commit has written changes to the file (the web build copies the
    /// file to the browser's storage then); always on the thread that saves.
    static inline Event<> Flushed;
};

}  // namespace eng

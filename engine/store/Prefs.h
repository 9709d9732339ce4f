#pragma once
// Prefs: the persistent store of 32-bit integers by UTF-8 key. Values live in
// memory; Save() writes the changed keys in one transaction. The file is one SQLite
// database (rollback journal, synchronous FULL: a saved value survives a crash or a
// power cut).
// - A damaged file (not a database, or failing its integrity check) is moved aside as
//   <file>.corrupt-<UTC timestamp> with one error line, and play starts from defaults;
//   a file that never held data is simply replaced.
// - A file that cannot be read for a passing reason (locked by another process, busy,
//   read-only with a journal to roll back, an I/O error, a full disk) is kept as it is:
//   one error line, play goes on from memory, and this run never writes over it; the
//   next start reads it again.
// - A failed write (or a file that could not be created) keeps the last good file, logs
//   one line, and every later Save retries until one succeeds.
// - A stored value that is not a 32-bit integer is dropped with one line naming its key.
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
    /// Writes every change since the last save; false when the write failed.
    static bool Save();

    /// Raised after a save has written changes to the file (the web build copies the
    /// file to the browser's storage then).
    static inline Event<> Flushed;
};

}  // namespace eng

#pragma once
// Prefs: the persistent store of 32-bit integers by UTF-8 key. Values live in
// memory; Save() writes the changed keys in one transaction. The file is one SQLite
// database (rollback journal, synchronous FULL: a saved value survives a crash or a
// power cut). A corrupt or unreadable file is moved aside as
// <file>.corrupt-<UTC timestamp> with one error line, and play starts from defaults.
// A failed write keeps the last good file, logs one line, and the next Save retries.
#include <string>
#include <string_view>

namespace eng {

class Prefs {
public:
    /// Opens (creating when absent) the store file; false means defaults in memory.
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
    /// Writes every change since the last save; false when the write failed.
    static bool Save();
};

}  // namespace eng

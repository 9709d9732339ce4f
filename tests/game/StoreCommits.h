#pragma once
// The states a store file passes through, one per commit: what a kill at any moment of
// a run would leave behind. The store runs on a file with the inline writer (each save
// is on disk before Save returns), and after every commit that wrote something the file
// is read straight from disk by a connection of its own.
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "engine/store/Prefs.h"

namespace gametest {

using StoreState = std::map<std::string, int>;

/// Every key and value of the store file at path, read from the disk.
inline StoreState ReadStoreFile(const std::string& path) {
    StoreState out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                    sqlite3_column_int(st, 1);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

/// Opens the store on path with the inline writer and records the file after each commit.
class StoreCommits {
public:
    explicit StoreCommits(std::string path) : _path(std::move(path)) {
        eng::Prefs::UseWriterThread(false);
        eng::Prefs::Open(_path);
        _flushed = eng::Prefs::Flushed.Listen([this] { States.push_back(ReadStoreFile(_path)); });
    }
    ~StoreCommits() { eng::Prefs::UseWriterThread(true); }
    StoreCommits(const StoreCommits&) = delete;
    StoreCommits& operator=(const StoreCommits&) = delete;

    /// The file as it stands now.
    StoreState Now() const { return ReadStoreFile(_path); }
    /// Forgets the states recorded so far (the set-up's).
    void Clear() { States.clear(); }

    std::vector<StoreState> States;

private:
    std::string _path;
    eng::Subscription _flushed;
};

/// A value of a state, or fallback when the key is absent.
inline int ValueOf(const StoreState& s, const std::string& key, int fallback = 0) {
    auto it = s.find(key);
    return it == s.end() ? fallback : it->second;
}

}  // namespace gametest

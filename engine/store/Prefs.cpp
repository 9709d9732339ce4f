#include "engine/store/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr int kBusyMs = 2000;  // how long a statement waits for another process's lock

struct Store {
    std::map<std::string, int, std::less<>> values;
    std::set<std::string, std::less<>> dirty;  // keys changed since the last save
    // Nodes of saved dirty keys, kept with their strings' room: marking a key again after
    // a save (a death, a pickup) allocates nothing.
    std::vector<std::set<std::string, std::less<>>::node_type> spareDirty;
    std::set<std::string, std::less<>> deleted;  // keys removed since the last save
    bool deleteAll = false;
    sqlite3* db = nullptr;
    std::string path;
    bool open = false;
    // The file's values are in memory (read, or it held none), so writing it loses
    // nothing. A file that held data we could not read is never written by this run.
    bool writable = false;
    bool failing = false;  // a failure line was written; quiet until a save succeeds
};

Store& S() {
    static Store s;
    return s;
}

void MarkDirty(Store& s, std::string_view key) {
    if (s.dirty.find(key) != s.dirty.end()) return;
    if (s.spareDirty.empty()) {
        s.dirty.emplace(key);
        return;
    }
    auto node = std::move(s.spareDirty.back());
    s.spareDirty.pop_back();
    node.value().assign(key.data(), key.size());
    s.dirty.insert(std::move(node));
}

void ClearDirty(Store& s) {
    if (s.spareDirty.capacity() < s.spareDirty.size() + s.dirty.size())
        s.spareDirty.reserve(std::max<std::size_t>(64, 2 * (s.spareDirty.size() + s.dirty.size())));
    while (!s.dirty.empty()) s.spareDirty.push_back(s.dirty.extract(s.dirty.begin()));
}

std::string UtcStamp() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// A key as read from the file, made safe for one log line.
std::string Printable(std::string_view key) {
    std::string out;
    for (char c : key.substr(0, 80)) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    return key.size() > 80 ? out + "..." : out;
}

void CloseDb() {
    Store& s = S();
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
}

// Whether the file ever held data: it exists and has a byte other than zero.
bool HoldsData(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) == 0)
        return false;
    std::ifstream in(path, std::ios::binary);
    char buf[4096];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i)
            if (buf[i] != 0) return true;
    }
    return !in.eof();  // a read error: assume it holds something
}

enum class Outcome {
    Ok,           // read; db is open for writing
    ReadOnly,     // read, but the file cannot be written now
    Corrupt,      // not a sound store: damaged, not a database, or a table of the wrong shape
    Unavailable,  // cannot be read now (locked, busy, read-only with a journal, I/O, full disk)
};

// Corrupt only for damage; every other failure is taken as passing and keeps the file.
Outcome Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Outcome::Corrupt;
        default:
            return Outcome::Unavailable;
    }
}

struct Statement {
    sqlite3_stmt* st = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(st); }
};

// Opens the file and reads every value into values. On Ok the connection is left in *out.
Outcome Connect(const std::string& path, int busyMs,
                std::map<std::string, int, std::less<>>& values, sqlite3** out, std::string& why) {
    *out = nullptr;
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](Outcome o) {
        if (why.empty()) why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return o;
    };
    if (rc != SQLITE_OK) return fail(Classify(rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyMs);
    // Rollback journal + FULL sync: a committed transaction survives a crash or power cut,
    // and the store stays a single file between saves.
    for (const char* sql : {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL"}) {
        rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(Classify(rc));
    }
    {
        Statement check;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check.st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(check.st);
        if (rc != SQLITE_ROW) return fail(Classify(rc));
        const unsigned char* verdict = sqlite3_column_text(check.st, 0);
        std::string text = verdict ? reinterpret_cast<const char*>(verdict) : "";
        if (text != "ok") {
            why = "integrity check failed: " + text;
            return fail(Outcome::Corrupt);
        }
    }
    rc = sqlite3_exec(db,
                      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value "
                      "INTEGER NOT NULL)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(Classify(rc));
    Statement read;
    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &read.st, nullptr);
    if ((rc & 0xff) == SQLITE_ERROR) {
        why =
            std::string("its prefs table is not a store of integers (") + sqlite3_errmsg(db) + ")";
        return fail(Outcome::Corrupt);
    }
    if (rc != SQLITE_OK) return fail(Classify(rc));
    std::map<std::string, int, std::less<>> loaded;
    while ((rc = sqlite3_step(read.st)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(read.st, 0);
        if (!k) continue;  // NOT NULL: unreachable but for a hand-edited file
        const std::string key(reinterpret_cast<const char*>(k),
                              static_cast<std::size_t>(sqlite3_column_bytes(read.st, 0)));
        const int type = sqlite3_column_type(read.st, 1);
        const sqlite3_int64 v = sqlite3_column_int64(read.st, 1);
        const char* bad = type == SQLITE_TEXT              ? "a text value"
                          : type == SQLITE_FLOAT           ? "a real number"
                          : type == SQLITE_BLOB            ? "a blob"
                          : type == SQLITE_NULL            ? "no value"
                          : v < INT32_MIN || v > INT32_MAX ? "a number out of 32-bit range"
                                                           : nullptr;
        if (bad) {
            Log::Error("The save file " + path + " holds " + bad + " under the key \"" +
                       Printable(key) + "\"; the value is dropped and the default used");
            continue;
        }
        loaded[key] = static_cast<int>(v);
    }
    if (rc != SQLITE_DONE) return fail(Classify(rc));
    sqlite3_finalize(read.st);
    read.st = nullptr;
    values = std::move(loaded);
    if (sqlite3_db_readonly(db, "main") == 1) {
        why = "the file is read-only";
        return fail(Outcome::ReadOnly);
    }
    *out = db;
    return Outcome::Ok;
}

// Moves a damaged store and its side files aside; false (ec set) when it could not.
bool MoveAside(const std::string& path, std::string& aside, std::error_code& ec) {
    aside = path + ".corrupt-" + UtcStamp();
    for (int n = 1; std::filesystem::exists(aside, ec); ++n)  // two in one second
        aside = path + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
    std::filesystem::rename(path, aside, ec);
    if (ec) return false;
    for (const char* side : {"-journal", "-wal", "-shm"}) {
        std::error_code ignore;
        if (std::filesystem::exists(path + side, ignore))
            std::filesystem::rename(path + side, aside + side, ignore);
    }
    return true;
}

// A file that never held data is only in the way: it goes, with its side files.
void RemoveEmpty(const std::string& path) {
    std::error_code ignore;
    std::filesystem::remove(path, ignore);
    for (const char* side : {"-journal", "-wal", "-shm"})
        std::filesystem::remove(path + side, ignore);
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SaveNow(bool wait);

}  // namespace

bool Prefs::Open(const std::string& path) {
    Close();
    Store& s = S();
    s.path = path;
    s.open = true;
    std::error_code ec;
    if (auto dir = std::filesystem::path(path).parent_path(); !dir.empty())
        std::filesystem::create_directories(dir, ec);
    bool held = HoldsData(path);
    std::string why;
    Outcome o = Connect(path, kBusyMs, s.values, &s.db, why);
    if (o == Outcome::Corrupt && !held) {
        Log::Info("The save file " + path + " held no data (" + why + "); starting a new one");
        RemoveEmpty(path);
        why.clear();
        o = Connect(path, kBusyMs, s.values, &s.db, why);
    } else if (o == Outcome::Corrupt) {
        // Keep the bad copy for inspection; never overwrite the only copy.
        std::string aside;
        if (!MoveAside(path, aside, ec)) {
            Log::Error("The save file " + path + " is unreadable (" + why +
                       ") and could not be moved aside: " + ec.message() +
                       "; playing from defaults without saving");
            s.values.clear();
            s.failing = true;
            return false;
        }
        Log::Error("The save file " + path + " is unreadable (" + why + "); moved aside as " +
                   aside + ", playing from defaults");
        held = false;
        why.clear();
        o = Connect(path, kBusyMs, s.values, &s.db, why);
    }
    switch (o) {
        case Outcome::Ok:
            s.writable = true;
            return true;
        case Outcome::ReadOnly:
            // Read, but not writable now: play on, and every save tries again.
            s.writable = true;
            s.failing = true;
            Log::Error("The save file " + path + " cannot be written (" + why +
                       "); progress is kept in memory and saved once the file can be written");
            return false;
        case Outcome::Corrupt:
        case Outcome::Unavailable:
            break;
    }
    s.values.clear();
    s.failing = true;
    if (held) {
        // Its data is the player's progress: never moved, never overwritten by this run.
        s.writable = false;
        Log::Error("The save file " + path + " cannot be read now (" + why +
                   "); it is kept as it is and read again at the next start, and this run's "
                   "progress is kept in memory only");
    } else {
        s.writable = true;
        Log::Error("Cannot open the save file " + path + " (" + why +
                   "); progress is kept in memory and saved once the file can be written");
    }
    return false;
}

void Prefs::OpenInMemory() {
    Close();
    S().open = true;
    S().path.clear();
}

void Prefs::Close() {
    Store& s = S();
    if (!s.path.empty()) SaveNow(true);
    CloseDb();
    s.values.clear();
    s.dirty.clear();
    s.deleted.clear();
    s.deleteAll = false;
    s.open = false;
    s.writable = false;
    s.failing = false;
    s.path.clear();
}

bool Prefs::IsOpen() {
    return S().open;
}
const std::string& Prefs::Path() {
    return S().path;
}

int Prefs::GetInt(std::string_view key, int fallback) {
    auto& v = S().values;
    auto it = v.find(key);
    return it == v.end() ? fallback : it->second;
}

void Prefs::SetInt(std::string_view key, int value) {
    Store& s = S();
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        if (it->second == value) return;
        it->second = value;
    } else {
        s.values.emplace(std::string(key), value);
    }
    MarkDirty(s, key);
    if (auto d = s.deleted.find(key); d != s.deleted.end()) s.deleted.erase(d);
}

bool Prefs::HasKey(std::string_view key) {
    return S().values.count(key) > 0;
}

void Prefs::DeleteKey(std::string_view key) {
    Store& s = S();
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    if (auto d = s.dirty.find(key); d != s.dirty.end()) s.dirty.erase(d);
    s.deleted.insert(std::string(key));
}

void Prefs::DeleteAll() {
    Store& s = S();
    s.values.clear();
    s.dirty.clear();
    s.deleted.clear();
    s.deleteAll = true;
}

std::vector<std::pair<std::string, int>> Prefs::All() {
    return {S().values.begin(), S().values.end()};
}

bool Prefs::Save() {
    return SaveNow(false);
}

namespace {

bool SaveNow(bool wait) {
    Store& s = S();
    const bool pending = !s.dirty.empty() || !s.deleted.empty() || s.deleteAll;
    if (s.path.empty()) {  // memory stores always succeed
        ClearDirty(s);
        s.deleted.clear();
        s.deleteAll = false;
        return true;
    }
    if (!s.writable) return false;  // the file's data was never read: leave it alone
    if (!pending && s.db) return true;
    // After a failure, tries do not wait on another process's lock (no stall per save),
    // but the last save before closing does.
    const int busyMs = wait || !s.failing ? kBusyMs : 0;
    std::string why;
    if (!s.db) {
        // The file could not be opened or written before: open it again, then write
        // everything this run holds.
        std::map<std::string, int, std::less<>> stored;
        const Outcome o = Connect(s.path, busyMs, stored, &s.db, why);
        if (o != Outcome::Ok) {
            if (!s.failing)
                Log::Error("Saving progress to " + s.path + " failed (" + why +
                           "); will retry on the next save");
            s.failing = true;
            return false;
        }
        for (const auto& [key, value] : s.values) s.dirty.insert(key);
    }
    sqlite3* db = s.db;
    sqlite3_busy_timeout(db, busyMs);
    bool ok = Exec(db, "BEGIN IMMEDIATE");
    if (ok && s.deleteAll) ok = Exec(db, "DELETE FROM prefs");
    Statement del;
    if (ok && !s.deleted.empty()) {
        ok = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &del.st, nullptr) ==
             SQLITE_OK;
        for (auto it = s.deleted.begin(); ok && it != s.deleted.end(); ++it) {
            sqlite3_bind_text(del.st, 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
            ok = sqlite3_step(del.st) == SQLITE_DONE;
            sqlite3_reset(del.st);
        }
    }
    Statement put;
    if (ok && !s.dirty.empty()) {
        ok = sqlite3_prepare_v2(db,
                                "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                -1, &put.st, nullptr) == SQLITE_OK;
        for (auto it = s.dirty.begin(); ok && it != s.dirty.end(); ++it) {
            sqlite3_bind_text(put.st, 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
            sqlite3_bind_int(put.st, 2, s.values[*it]);
            ok = sqlite3_step(put.st) == SQLITE_DONE;
            sqlite3_reset(put.st);
        }
    }
    if (ok) ok = Exec(db, "COMMIT");
    if (!ok) {
        why = sqlite3_errmsg(db);
        const int rc = sqlite3_extended_errcode(db);
        Exec(db, "ROLLBACK");
        // The changes stay pending: the next save tries again, on a fresh connection when
        // this one can no longer write.
        if ((rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_CANTOPEN) CloseDb();
        if (!s.failing)
            Log::Error("Saving progress to " + s.path + " failed (" + why +
                       "); will retry on the next save");
        s.failing = true;
        return false;
    }
    if (s.failing) Log::Info("Progress saved to " + s.path + " again");
    s.failing = false;
    ClearDirty(s);
    s.deleted.clear();
    s.deleteAll = false;
    if (pending) Prefs::Flushed.Raise();
    return true;
}

}  // namespace

}  // namespace eng

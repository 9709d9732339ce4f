#include "engine/store/Prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/Log.h"

namespace eng {
namespace {

struct Store {
    std::map<std::string, int, std::less<>> values;
    std::set<std::string, std::less<>> dirty;    // keys changed since the last save
    std::set<std::string, std::less<>> deleted;  // keys removed since the last save
    bool deleteAll = false;
    sqlite3* db = nullptr;
    std::string path;
    bool open = false;
};

Store& S() {
    static Store s;
    return s;
}

std::string UtcStamp() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void CloseDb() {
    Store& s = S();
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
}

// Opens the file and reads every value; false when the file is not a sound store.
bool OpenAndLoad(const std::string& path, std::string& why) {
    Store& s = S();
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : "cannot open";
        if (db) sqlite3_close_v2(db);
        return false;
    }
    s.db = db;
    sqlite3_busy_timeout(db, 2000);
    // Rollback journal + FULL sync: a committed transaction survives a crash or power cut,
    // and the store stays a single file between saves.
    bool ok = Exec(db, "PRAGMA journal_mode=DELETE") && Exec(db, "PRAGMA synchronous=FULL");
    sqlite3_stmt* check = nullptr;
    if (ok && sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK) {
        if (sqlite3_step(check) != SQLITE_ROW ||
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) != "ok")
            ok = false;
    } else {
        ok = false;
    }
    sqlite3_finalize(check);
    ok = ok && Exec(db,
                    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value "
                    "INTEGER NOT NULL)");
    sqlite3_stmt* read = nullptr;
    if (ok &&
        sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &read, nullptr) == SQLITE_OK) {
        int step;
        while ((step = sqlite3_step(read)) == SQLITE_ROW) {
            const unsigned char* k = sqlite3_column_text(read, 0);
            if (!k || sqlite3_column_type(read, 1) != SQLITE_INTEGER) continue;
            sqlite3_int64 v = sqlite3_column_int64(read, 1);
            if (v < INT32_MIN || v > INT32_MAX) continue;
            s.values[reinterpret_cast<const char*>(k)] = static_cast<int>(v);
        }
        if (step != SQLITE_DONE) ok = false;
    } else {
        ok = false;
    }
    sqlite3_finalize(read);
    if (!ok) {
        why = sqlite3_errmsg(db);
        CloseDb();
        s.values.clear();
    }
    return ok;
}

}  // namespace

bool Prefs::Open(const std::string& path) {
    Close();
    Store& s = S();
    s.path = path;
    s.open = true;
    std::error_code ec;
    if (auto dir = std::filesystem::path(path).parent_path(); !dir.empty())
        std::filesystem::create_directories(dir, ec);
    std::string why;
    if (OpenAndLoad(path, why)) return true;
    if (std::filesystem::exists(path, ec)) {
        // Keep the bad copy for inspection; never overwrite the only copy.
        std::string aside = path + ".corrupt-" + UtcStamp();
        for (int n = 1; std::filesystem::exists(aside, ec); ++n)  // two in one second
            aside = path + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
        std::filesystem::rename(path, aside, ec);
        for (const char* side : {"-journal", "-wal", "-shm"}) {
            std::error_code ignore;
            if (std::filesystem::exists(path + side, ignore))
                std::filesystem::rename(path + side, aside + side, ignore);
        }
        if (ec) {
            Log::Error("The save file " + path + " is unreadable (" + why +
                       ") and could not be moved aside: " + ec.message() +
                       "; playing from defaults without saving");
            s.values.clear();
            return false;
        }
        Log::Error("The save file " + path + " is unreadable (" + why + "); moved aside as " +
                   aside + ", playing from defaults");
        if (OpenAndLoad(path, why)) return true;
    }
    Log::Error("Cannot open the save file " + path + " (" + why +
               "); progress is kept in memory only");
    return false;
}

void Prefs::OpenInMemory() {
    Close();
    S().open = true;
    S().path.clear();
}

void Prefs::Close() {
    Store& s = S();
    if (s.db) Save();
    CloseDb();
    s.values.clear();
    s.dirty.clear();
    s.deleted.clear();
    s.deleteAll = false;
    s.open = false;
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
    if (it != s.values.end() && it->second == value) return;
    s.values[std::string(key)] = value;
    s.dirty.insert(std::string(key));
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

bool Prefs::Save() {
    Store& s = S();
    if (!s.db) {
        s.dirty.clear();
        s.deleted.clear();
        s.deleteAll = false;
        return s.path.empty();  // memory stores always succeed
    }
    if (s.dirty.empty() && s.deleted.empty() && !s.deleteAll) return true;
    sqlite3* db = s.db;
    bool ok = Exec(db, "BEGIN IMMEDIATE");
    if (ok && s.deleteAll) ok = Exec(db, "DELETE FROM prefs");
    sqlite3_stmt* del = nullptr;
    if (ok && !s.deleted.empty()) {
        ok = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr) ==
             SQLITE_OK;
        for (auto it = s.deleted.begin(); ok && it != s.deleted.end(); ++it) {
            sqlite3_bind_text(del, 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
            ok = sqlite3_step(del) == SQLITE_DONE;
            sqlite3_reset(del);
        }
    }
    sqlite3_finalize(del);
    sqlite3_stmt* put = nullptr;
    if (ok && !s.dirty.empty()) {
        ok = sqlite3_prepare_v2(db,
                                "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                -1, &put, nullptr) == SQLITE_OK;
        for (auto it = s.dirty.begin(); ok && it != s.dirty.end(); ++it) {
            sqlite3_bind_text(put, 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
            sqlite3_bind_int(put, 2, s.values[*it]);
            ok = sqlite3_step(put) == SQLITE_DONE;
            sqlite3_reset(put);
        }
    }
    sqlite3_finalize(put);
    if (ok) ok = Exec(db, "COMMIT");
    if (!ok) {
        std::string why = sqlite3_errmsg(db);
        Exec(db, "ROLLBACK");
        // The changes stay pending: the next save tries again.
        Log::Error("Saving progress to " + s.path + " failed (" + why +
                   "); will retry on the next save");
        return false;
    }
    s.dirty.clear();
    s.deleted.clear();
    s.deleteAll = false;
    return true;
}

}  // namespace eng

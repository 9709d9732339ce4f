#include "engine/store/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace eng {
namespace {

constexpr int kBusyMs = 2000;  // how long a statement waits for another process's lock

constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteKey = "DELETE FROM prefs WHERE key = ?1";

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHasThreads = false;
#else
constexpr bool kHasThreads = true;
#endif

using Values = std::map<std::string, int, std::less<>>;
using Keys = std::set<std::string, std::less<>>;

// The changes of one or more saves, as one transaction writes them: every key first if
// deleteAll, then the deleted keys, then the written ones (never a key in both).
struct Changes {
    Values puts;
    Keys deletes;
    bool deleteAll = false;

    bool Empty() const { return puts.empty() && deletes.empty() && !deleteAll; }
    // Adds the changes of a later save on top of these.
    void Merge(Changes&& later) {
        if (later.deleteAll) {
            *this = std::move(later);
            return;
        }
        for (auto& key : later.deletes) {
            if (auto p = puts.find(key); p != puts.end()) puts.erase(p);
            deletes.insert(key);
        }
        for (auto& [key, value] : later.puts) {
            if (auto d = deletes.find(key); d != deletes.end()) deletes.erase(d);
            puts.insert_or_assign(key, value);
        }
    }
    void ApplyTo(Values& values) const {
        if (deleteAll) values.clear();
        for (const auto& key : deletes)
            if (auto it = values.find(key); it != values.end()) values.erase(it);
        for (const auto& [key, value] : puts) values.insert_or_assign(key, value);
    }
};

// A log line of the writer's, written out by the thread that saves.
struct Note {
    LogLevel level;
    std::string text;
};

// What only the writer touches while its thread runs (the saving thread before it starts
// and after it ends).
struct Writer {
    sqlite3* db = nullptr;
    std::string path;
    Values all;            // every value as of the last save taken: written whole on a reconnect
    Changes pending;       // taken but not committed yet (a failed commit keeps them here)
    bool failing = false;  // a failure line was written; quiet until a save succeeds
};

// Between the saving thread and the writer; guarded by mutex.
struct Queue {
    std::mutex mutex;
    std::condition_variable work;  // a save was queued, or stop
    std::condition_variable done;  // a commit ended
    Changes queued;                // saved, not taken by the writer yet
    std::uint64_t saved = 0;       // saves queued so far
    std::uint64_t written = 0;     // saves the writer has ended (committed or failed)
    bool lastOk = true;            // how the last commit ended
    bool waitLocks = false;        // the next commit waits out another process's lock
    bool stop = false;
    int flushes = 0;  // commits that wrote, not yet raised as Flushed
    std::vector<Note> notes;
};

struct Store {
    Values values;
    Keys dirty;  // keys changed since the last save
    // Nodes of saved dirty keys, kept with their strings' room: marking a key again after
    // a save (a death, a pickup) allocates nothing.
    std::vector<Keys::node_type> spareDirty;
    Keys deleted;  // keys removed since the last save
    bool deleteAll = false;
    std::string path;
    bool open = false;
    // The file's values are in memory (read, or it held none), so writing it loses
    // nothing. A file that held data we could not read is never written by this run.
    bool writable = false;
    bool useThread = kHasThreads;
    int lockFd = -1;             // <file>.lock, held with flock while this run owns the file
    std::FILE* trace = nullptr;  // the save trace (HOPLANE_STORE_TRACE), if asked for
    Writer writer;
    Queue queue;
    std::thread thread;

    ~Store() {
        // The program ends without closing the store: what is queued still goes to disk.
        if (thread.joinable()) {
            {
                std::lock_guard<std::mutex> lock(queue.mutex);
                queue.stop = true;
            }
            queue.work.notify_one();
            thread.join();
        }
        if (writer.db) sqlite3_close_v2(writer.db);
    }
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

// A key as read from the file, made safe for one log line.
std::string Printable(std::string_view key) {
    std::string out;
    for (char c : key.substr(0, 80)) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    return key.size() > 80 ? out + "..." : out;
}

void CloseDb(Writer& w) {
    if (w.db) sqlite3_close_v2(w.db);
    w.db = nullptr;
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
// Lines about dropped values go to notes (the writer may be the one connecting).
Outcome Connect(const std::string& path, int busyMs, Values& values, sqlite3** out,
                std::string& why, std::vector<Note>& notes) {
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
    // A table of the wrong shape for the writes (a view, a key that is not unique) would
    // fail every save for good: it is no store of ours.
    for (const char* sql : {kUpsert, kDeleteKey}) {
        Statement probe;
        rc = sqlite3_prepare_v2(db, sql, -1, &probe.st, nullptr);
        if ((rc & 0xff) == SQLITE_ERROR) {
            why = std::string("its prefs table is not a store of integers by key (") +
                  sqlite3_errmsg(db) + ")";
            return fail(Outcome::Corrupt);
        }
        if (rc != SQLITE_OK) return fail(Classify(rc));
    }
    Values loaded;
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
            notes.push_back({LogLevel::Error, "The save file " + path + " holds " + bad +
                                                  " under the key \"" + Printable(key) +
                                                  "\"; the value is dropped and the default used"});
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

void Emit(std::vector<Note>& notes) {
    for (const Note& n : notes) Log::Write(n.level, n.text);
    notes.clear();
}

// Writes w.pending in one transaction: on the writer's thread, or the saving one where
// there is none. wrote: the file took changes.
bool Commit(Writer& w, bool waitLocks, std::vector<Note>& notes, bool& wrote) {
    wrote = false;
    if (w.pending.Empty() && w.db) return true;
    // After a failure, tries do not wait on another process's lock (no stall per save),
    // but the last save before closing does.
    const int busyMs = waitLocks || !w.failing ? kBusyMs : 0;
    std::string why;
    auto failed = [&] {
        if (!w.failing)
            notes.push_back({LogLevel::Error, "Saving progress to " + w.path + " failed (" + why +
                                                  "); will retry on the next save"});
        w.failing = true;
        return false;
    };
    if (!w.db) {
        // The file could not be opened or written before: open it again, then write
        // everything this run holds.
        Values stored;
        if (Connect(w.path, busyMs, stored, &w.db, why, notes) != Outcome::Ok) return failed();
        for (const auto& [key, value] : w.all) w.pending.puts.insert_or_assign(key, value);
    }
    sqlite3* db = w.db;
    const Changes& c = w.pending;
    sqlite3_busy_timeout(db, busyMs);
    bool ok = Exec(db, "BEGIN IMMEDIATE");
    if (ok && c.deleteAll) ok = Exec(db, "DELETE FROM prefs");
    Statement del;
    if (ok && !c.deletes.empty()) {
        ok = sqlite3_prepare_v2(db, kDeleteKey, -1, &del.st, nullptr) == SQLITE_OK;
        for (auto it = c.deletes.begin(); ok && it != c.deletes.end(); ++it) {
            sqlite3_bind_text(del.st, 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
            ok = sqlite3_step(del.st) == SQLITE_DONE;
            sqlite3_reset(del.st);
        }
    }
    Statement put;
    if (ok && !c.puts.empty()) {
        ok = sqlite3_prepare_v2(db, kUpsert, -1, &put.st, nullptr) == SQLITE_OK;
        for (auto it = c.puts.begin(); ok && it != c.puts.end(); ++it) {
            const std::string& key = it->first;
            sqlite3_bind_text(put.st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(put.st, 2, it->second);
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
        if ((rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_CANTOPEN) CloseDb(w);
        return failed();
    }
    if (w.failing) notes.push_back({LogLevel::Info, "Progress saved to " + w.path + " again"});
    w.failing = false;
    wrote = !c.Empty();
    w.pending = Changes{};
    return true;
}

// Takes saved changes into the writer's own state.
void Take(Writer& w, Changes&& batch) {
    batch.ApplyTo(w.all);
    w.pending.Merge(std::move(batch));
}

// Commits what each save queued, in order, until told to stop with nothing left.
void WriterLoop(Store& s) {
    Queue& q = s.queue;
    std::unique_lock<std::mutex> lock(q.mutex);
    for (;;) {
        q.work.wait(lock, [&q] { return q.stop || q.written != q.saved; });
        if (q.written == q.saved) return;
        const std::uint64_t upTo = q.saved;
        const bool waitLocks = q.waitLocks;
        q.waitLocks = false;
        Changes batch = std::move(q.queued);
        q.queued = Changes{};
        lock.unlock();
        Take(s.writer, std::move(batch));
        std::vector<Note> notes;
        bool wrote = false;
        const bool ok = Commit(s.writer, waitLocks, notes, wrote);
        lock.lock();
        q.written = upTo;
        q.lastOk = ok;
        if (wrote) ++q.flushes;
        for (Note& n : notes) q.notes.push_back(std::move(n));
        q.done.notify_all();
    }
}

// The writer's log lines and Flushed for its commits, on the saving thread.
void Deliver(Store& s) {
    std::vector<Note> notes;
    int flushes = 0;
    {
        std::lock_guard<std::mutex> lock(s.queue.mutex);
        notes.swap(s.queue.notes);
        std::swap(flushes, s.queue.flushes);
    }
    Emit(notes);
    for (int i = 0; i < flushes; ++i) Prefs::Flushed.Raise();
}

// The changes since the last save, taken out of the store's bookkeeping.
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

// A memory store's save: the changes are dropped, their room kept.
void ForgetChanges(Store& s) {
    ClearDirty(s);
    s.deleted.clear();
    s.deleteAll = false;
}

Changes TakeChanges(Store& s) {
    Changes c;
    for (const std::string& key : s.dirty)
        if (auto it = s.values.find(key); it != s.values.end()) c.puts.emplace(key, it->second);
    c.deletes = std::move(s.deleted);
    c.deleteAll = s.deleteAll;
    ClearDirty(s);
    s.deleted.clear();
    s.deleteAll = false;
    return c;
}

void TraceLine(Store& s, std::string_view line) {
    if (!s.trace) return;
    std::fwrite(line.data(), 1, line.size(), s.trace);
    std::fputc('\n', s.trace);
    std::fflush(s.trace);  // in the kernel before the commit can start: a kill keeps it
}

// The whole state as a trace line: "save" (or what), then key=value pairs.
void TraceSave(Store& s, const char* what = "save") {
    if (!s.trace) return;
    std::string line = what;
    char hex[8];
    for (const auto& [key, value] : s.values) {
        line += '\t';
        for (unsigned char c : key) {
            if (c < 0x20 || c == '\\' || c == '=' || c == 0x7f) {
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                line += hex;
            } else {
                line += static_cast<char>(c);
            }
        }
        line += '=';
        line += std::to_string(value);
    }
    TraceLine(s, line);
}

// Hands the changes to the writer (or writes them now, without one); returns the number
// of the save to wait for.
std::uint64_t QueueSave(Store& s, bool waitLocks) {
    Changes c = TakeChanges(s);
    if (!c.Empty()) TraceSave(s);
    Queue& q = s.queue;
    if (!s.thread.joinable()) {
        Take(s.writer, std::move(c));
        std::vector<Note> notes;
        bool wrote = false;
        const bool ok = Commit(s.writer, waitLocks, notes, wrote);
        std::lock_guard<std::mutex> lock(q.mutex);
        q.written = ++q.saved;
        q.lastOk = ok;
        if (wrote) ++q.flushes;
        for (Note& n : notes) q.notes.push_back(std::move(n));
        return q.saved;
    }
    std::uint64_t save = 0;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        // Nothing new and nothing to retry: the writer need not wake.
        if (c.Empty() && q.written == q.saved && q.lastOk) return q.saved;
        q.queued.Merge(std::move(c));
        q.waitLocks = q.waitLocks || waitLocks;
        save = ++q.saved;
    }
    q.work.notify_one();
    return save;
}

// Ends the writer once it has committed everything queued.
void StopWriter(Store& s) {
    if (!s.thread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(s.queue.mutex);
        s.queue.stop = true;
    }
    s.queue.work.notify_one();
    s.thread.join();
}

// Where a store path that is a symbolic link leads when it leads out of the store's
// directory (or nowhere that can be told: a loop); empty when it is no link or stays in.
std::string LinkOutOfDir(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p = path;
    if (!fs::is_symlink(p, ec)) return {};
    const fs::path dir = fs::weakly_canonical(fs::absolute(p, ec).parent_path(), ec);
    // Follow the chain by hand: a dangling link is where the file would be created.
    for (int hops = 0; fs::is_symlink(p, ec); ++hops) {
        if (hops == 40) return path + " (a loop of links)";
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) return path + " (unreadable link)";
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    const fs::path target = fs::weakly_canonical(fs::absolute(p, ec), ec);
    if (ec) return p.string();
    const fs::path rel = target.lexically_relative(dir);
    if (rel.empty() || *rel.begin() == "..") return target.string();
    return {};
}

// Takes <file>.lock for this run: false when another process holds it. Where the lock
// file cannot be made (a read-only directory), the store's own open reports the problem.
bool TakeLock(Store& s, const std::string& path) {
#if defined(__EMSCRIPTEN__)
    (void)s;
    (void)path;
    return true;  // one page, one game: nothing else opens its store
#else
    const std::string lock = path + ".lock";
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    s.lockFd = fd;
    return true;
#endif
}

void ReleaseLock(Store& s) {
#if !defined(__EMSCRIPTEN__)
    if (s.lockFd >= 0) ::close(s.lockFd);  // closing drops the flock
#endif
    s.lockFd = -1;
}

bool OpenFile(Store& s, const std::string& path) {
    s.path = path;
    s.open = true;
    std::error_code ec;
    if (auto dir = std::filesystem::path(path).parent_path(); !dir.empty())
        std::filesystem::create_directories(dir, ec);
    if (const std::string out = LinkOutOfDir(path); !out.empty()) {
        // Neither read nor written: the link is left as it is for the player to mend.
        s.writable = false;
        s.writer.failing = true;
        Log::Error("The save file " + path + " is a link to " + out +
                   ", outside its directory; it is not followed, and this run's progress is "
                   "kept in memory only");
        return false;
    }
    if (!TakeLock(s, path)) {
        // Another run of the game owns the file: play from what it has saved, write nothing,
        // so the two never mix their progress key by key.
        std::string why;
        std::vector<Note> notes;
        sqlite3* db = nullptr;
        const Outcome o = Connect(path, kBusyMs, s.values, &db, why, notes);
        if (o != Outcome::Ok && o != Outcome::ReadOnly) s.values.clear();
        sqlite3_close_v2(db);
        Emit(notes);
        s.writable = false;
        s.writer.failing = true;
        Log::Error("Another Hoplane is using the save file " + path +
                   "; this run plays from its stored progress and saves nothing");
        return false;
    }
    bool held = HoldsData(path);
    std::string why;
    std::vector<Note> notes;
    sqlite3** db = &s.writer.db;
    Outcome o = Connect(path, kBusyMs, s.values, db, why, notes);
    Emit(notes);
    if (o == Outcome::Corrupt && !held) {
        Log::Info("The save file " + path + " held no data (" + why + "); starting a new one");
        RemoveEmpty(path);
        why.clear();
        o = Connect(path, kBusyMs, s.values, db, why, notes);
        Emit(notes);
    } else if (o == Outcome::Corrupt) {
        // Keep the bad copy for inspection; never overwrite the only copy.
        std::string aside;
        if (!MoveAside(path, aside, ec)) {
            Log::Error("The save file " + path + " is unreadable (" + why +
                       ") and could not be moved aside: " + ec.message() +
                       "; playing from defaults without saving");
            s.values.clear();
            s.writer.failing = true;
            return false;
        }
        Log::Error("The save file " + path + " is unreadable (" + why + "); moved aside as " +
                   aside + ", playing from defaults");
        held = false;
        why.clear();
        o = Connect(path, kBusyMs, s.values, db, why, notes);
        Emit(notes);
    }
    switch (o) {
        case Outcome::Ok:
            s.writable = true;
            return true;
        case Outcome::ReadOnly:
            // Read, but not writable now: play on, and every save tries again.
            s.writable = true;
            s.writer.failing = true;
            Log::Error("The save file " + path + " cannot be written (" + why +
                       "); progress is kept in memory and saved once the file can be written");
            return false;
        case Outcome::Corrupt:
        case Outcome::Unavailable:
            break;
    }
    s.values.clear();
    s.writer.failing = true;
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

}  // namespace

bool Prefs::Open(const std::string& path) {
    Close();
    Store& s = S();
    if (const char* trace = std::getenv("HOPLANE_STORE_TRACE"); trace && *trace)
        s.trace = std::fopen(trace, "a");
    const bool ok = OpenFile(s, path);
    TraceSave(s, "open");
    s.writer.path = path;
    s.writer.all = s.values;
    s.queue.lastOk = s.writer.db != nullptr;
    // A connection may move to another thread only with a thread-safe SQLite.
    if (s.writable && s.useThread && sqlite3_threadsafe() != 0) {
        try {
            s.thread = std::thread([&s] { WriterLoop(s); });
        } catch (const std::system_error& e) {
            Log::Warning(std::string("The save writer could not be started (") + e.what() +
                         "); saves are written as they are made");
        }
    }
    return ok;
}

void Prefs::OpenInMemory() {
    Close();
    S().open = true;
    S().path.clear();
}

void Prefs::Close() {
    Store& s = S();
    if (!s.path.empty() && s.writable) QueueSave(s, true);
    StopWriter(s);
    Deliver(s);
    CloseDb(s.writer);
    ReleaseLock(s);
    if (s.trace) std::fclose(s.trace);
    s.trace = nullptr;
    s.writer = Writer{};
    {
        std::lock_guard<std::mutex> lock(s.queue.mutex);
        s.queue.queued = Changes{};
        s.queue.saved = s.queue.written = 0;
        s.queue.lastOk = true;
        s.queue.waitLocks = s.queue.stop = false;
        s.queue.flushes = 0;
        s.queue.notes.clear();
    }
    s.values.clear();
    s.dirty.clear();
    s.deleted.clear();
    s.deleteAll = false;
    s.open = false;
    s.writable = false;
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

namespace {
int g_batchDepth = 0;  // open Batch scopes; their saves wait for the outermost to end
}  // namespace

Prefs::Batch::Batch() {
    ++g_batchDepth;
}

Prefs::Batch::~Batch() {
    if (--g_batchDepth == 0) Save();
}

bool Prefs::InBatch() {
    return g_batchDepth > 0;
}

void Prefs::Save() {
    if (g_batchDepth > 0) return;  // the batch's end saves everything together
    Store& s = S();
    Deliver(s);
    if (s.path.empty()) {  // a memory store keeps no record of changes
        ForgetChanges(s);
        return;
    }
    if (!s.writable) return;  // the file's data was never read: leave it alone
    QueueSave(s, false);
    Deliver(s);
}

bool Prefs::Flush() {
    // Inside a batch, what was saved before it is waited for; the batch stays whole.
    if (g_batchDepth > 0) {
        WaitForWriter();
        std::lock_guard<std::mutex> lock(S().queue.mutex);
        return S().queue.lastOk;
    }
    Store& s = S();
    if (s.path.empty()) {
        ForgetChanges(s);
        return true;
    }
    Deliver(s);
    if (!s.writable) return false;
    const std::uint64_t save = QueueSave(s, false);
    bool ok = false;
    {
        std::unique_lock<std::mutex> lock(s.queue.mutex);
        s.queue.done.wait(lock, [&s, save] { return s.queue.written >= save; });
        // A later commit holds every earlier change, so the last one answers for all.
        ok = s.queue.lastOk;
    }
    Deliver(s);
    return ok;
}

void Prefs::WaitForWriter() {
    Store& s = S();
    {
        std::unique_lock<std::mutex> lock(s.queue.mutex);
        s.queue.done.wait(lock, [&s] { return s.queue.written >= s.queue.saved; });
    }
    Deliver(s);
}

void Prefs::Trace(std::string_view line) {
    TraceLine(S(), line);
}

bool Prefs::Tracing() {
    return S().trace != nullptr;
}

void Prefs::UseWriterThread(bool on) {
    S().useThread = on && kHasThreads;
}

bool Prefs::UsesWriterThread() {
    return S().useThread;
}

}  // namespace eng

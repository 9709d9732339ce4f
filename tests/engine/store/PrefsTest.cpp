#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "tests/engine/store/StoreDirTest.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Every case runs with the store's writer thread and without it (the web build's way).
class PrefsTest : public storetest::StoreDirTest {
protected:
    PrefsTest() : StoreDirTest("hoplane-prefs") {}
    int CorruptCopies() {
        int n = 0;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("progress.db.corrupt-", 0) == 0 &&
                e.path().string().find("-journal") == std::string::npos)
                ++n;
        return n;
    }
};

}  // namespace

TEST_P(PrefsTest, SavedValuesSurviveAReopenUnsavedOnesDoNot) {
    ASSERT_TRUE(Prefs::Open(path));
    Prefs::SetInt("levelIndex", 12);
    Prefs::SetInt("\xD0\xA1rystal", -7);  // UTF-8 keys
    Prefs::SetInt(" BonusLevelIndexGenerated", 2147483647);
    ASSERT_TRUE(Prefs::Flush());
    Prefs::SetInt("levelIndex", 13);
    Prefs::DeleteKey(" BonusLevelIndexGenerated");
    ASSERT_TRUE(Prefs::Flush());
    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::GetInt("levelIndex"), 13);
    EXPECT_EQ(Prefs::GetInt("\xD0\xA1rystal"), -7);
    EXPECT_FALSE(Prefs::HasKey(" BonusLevelIndexGenerated"));
    EXPECT_EQ(Prefs::GetInt("missing", 5), 5);
    EXPECT_FALSE(fs::exists(path + "-journal"));  // one file at rest
}

// A store of many keys whose index page (page 3) has a header no reader accepts: the file
// opens, and only the integrity check finds the damage.
std::string DamagedPageStore(const std::string& path) {
    Prefs::Open(path);
    for (int i = 0; i < 300; ++i) Prefs::SetInt("key" + std::to_string(i), i);
    Prefs::Save();
    Prefs::Close();
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t page3 = 2 * 4096;
    if (bytes.size() > page3 + 4) {
        bytes[page3] = 0x0d;  // a leaf page claiming 65535 cells
        bytes[page3 + 3] = '\xff';
        bytes[page3 + 4] = '\xff';
    }
    return bytes;
}

TEST_P(PrefsTest, CorruptFilesAreMovedAsideAndPlayGoesOnFromDefaults) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* why;  // in the error line; null: no error, no copy kept
    };
    const Case cases[] = {
        {"text", "this is not a database at all, just text", "not a database"},
        {"bad header", std::string("SQLite format 3\0", 16) + std::string(100, '\x7f'),
         "not a database"},
        {"damaged page", DamagedPageStore(path), "integrity check failed: "},
        {"empty file", "", nullptr},
        {"zeros only", std::string(8192, '\0'), nullptr},  // never held data
    };
    int expectedCopies = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        LogCapture cap;
        Prefs::Open(path);
        EXPECT_EQ(Prefs::GetInt("key7", 0), 0);
        Prefs::SetInt("levelIndex", 3);
        EXPECT_TRUE(Prefs::Flush());
        Prefs::Close();
        if (c.why) ++expectedCopies;
        EXPECT_EQ(CorruptCopies(), expectedCopies);
        if (!c.why) {
            EXPECT_EQ(cap.Count(LogLevel::Error), 0);  // a new store, nothing kept aside
        } else {
            EXPECT_EQ(cap.Count(LogLevel::Error), 1);
            EXPECT_EQ(cap.Count(LogLevel::Error, ".corrupt-"), 1);
            EXPECT_EQ(cap.Count(LogLevel::Error, c.why), 1)
                << ::testing::PrintToString(cap.Errors());
            EXPECT_EQ(cap.Count(LogLevel::Error, "not an error"), 0);
        }
        ASSERT_TRUE(Prefs::Open(path));
        EXPECT_EQ(Prefs::GetInt("levelIndex"), 3);  // the new store took the save
        Prefs::Close();
        fs::remove(path);
    }
}

TEST_P(PrefsTest, ValuesThatAreNotIntegersAreDroppedWithALineNamingTheKey) {
    ASSERT_TRUE(Prefs::Open(path));
    Prefs::SetInt("good", 4);
    Prefs::Save();
    Prefs::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES ('indexGenerator', 'seven'), "
                           "('levelIndex', 2.5), ('SkinSelected', x'0102'), "
                           "('AnalyticsLevelIndex', 4294967296), ('low', -2147483649), "
                           "('edge', -2147483648)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    LogCapture cap;
    Prefs::Open(path);
    EXPECT_EQ(Prefs::GetInt("good"), 4);
    EXPECT_EQ(Prefs::GetInt("edge"), INT32_MIN);
    for (const char* key :
         {"indexGenerator", "levelIndex", "SkinSelected", "AnalyticsLevelIndex", "low"}) {
        EXPECT_FALSE(Prefs::HasKey(key)) << key;
        EXPECT_EQ(cap.Count(LogLevel::Error, "\"" + std::string(key) + "\""), 1) << key;
    }
    EXPECT_EQ(cap.Count(LogLevel::Error), 5);
    EXPECT_EQ(CorruptCopies(), 0);
}

TEST_P(PrefsTest, AFailedWriteKeepsTheLastGoodStoreAndRetries) {
    ASSERT_TRUE(Prefs::Open(path));
    Prefs::SetInt("a", 1);
    ASSERT_TRUE(Prefs::Flush());
    // Another connection holds the write lock: our save cannot commit.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Prefs::SetInt("a", 2);
    {
        LogCapture cap;
        EXPECT_FALSE(Prefs::Flush());
        EXPECT_EQ(cap.Count(LogLevel::Error, "will retry"), 1);
    }
    EXPECT_EQ(Prefs::GetInt("a"), 2);  // the game goes on with the new value
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(Prefs::Flush());
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::GetInt("a"), 2);
}

namespace {

// The player's progress, saved: what every "kept" case must still find afterwards.
void SaveProgress(const std::string& path, int level) {
    ASSERT_TRUE(Prefs::Open(path));
    Prefs::SetInt("levelIndex", level);
    Prefs::SetInt("\xD0\xA1rystal", 90);
    ASSERT_TRUE(Prefs::Flush());
    Prefs::Close();
}

// Opens the file afresh and reads one key; checks the file passes an integrity check.
int StoredLevel(const std::string& path) {
    sqlite3* db = nullptr;
    int level = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
        const bool sound =
            sqlite3_step(st) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'levelIndex'", -1, &st,
                           nullptr);
        if (sound && sqlite3_step(st) == SQLITE_ROW) level = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return level;
}

}  // namespace

// Another process holds the lock for longer than the store waits (2 s).
TEST_P(PrefsTest, ALockedStoreIsKeptAndNeverOverwrittenWithDefaults) {
    struct Case {
        const char* lock;
        bool readable;  // a write lock lets the store be read; an exclusive one does not
    } cases[] = {{"BEGIN IMMEDIATE", true}, {"BEGIN EXCLUSIVE", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock);
        SaveProgress(path, 41);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, c.lock, nullptr, nullptr, nullptr), SQLITE_OK);
        {
            LogCapture cap;
            EXPECT_EQ(Prefs::Open(path), c.readable);
            EXPECT_EQ(Prefs::GetInt("levelIndex", 1), c.readable ? 41 : 1);
            Prefs::SetInt("levelIndex", c.readable ? 42 : 2);
            EXPECT_FALSE(Prefs::Flush());
            Prefs::SetInt("levelIndex", c.readable ? 43 : 3);
            EXPECT_FALSE(Prefs::Flush());  // no second line, no second 2 s wait
            EXPECT_EQ(cap.Count(LogLevel::Error), 1) << ::testing::PrintToString(cap.Errors());
            EXPECT_EQ(cap.Count(LogLevel::Error, "moved aside"), 0);
            EXPECT_EQ(CorruptCopies(), 0);
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other);
            // The lock has passed: a read store writes this run's progress; an unread one
            // is left for the next start.
            EXPECT_EQ(Prefs::Flush(), c.readable);
            EXPECT_EQ(StoredLevel(path), c.readable ? 43 : 41);
            if (c.readable) {
                EXPECT_EQ(cap.Count(LogLevel::Info, "saved to"), 1);
            }
        }
        Prefs::Close();
        EXPECT_EQ(StoredLevel(path), c.readable ? 43 : 41);
        LogCapture next;
        ASSERT_TRUE(Prefs::Open(path));  // the next start reads it
        EXPECT_EQ(Prefs::GetInt("\xD0\xA1rystal"), 90);
        EXPECT_EQ(next.Count(LogLevel::Error), 0);
        Prefs::Close();
        fs::remove(path);
    }
}

// The web build copies the file to the browser's storage when Flushed is raised: it
// must hear every save that wrote, and no save that wrote nothing.
TEST_P(PrefsTest, FlushedIsRaisedOnceForEachSaveThatWroteChanges) {
    int flushes = 0;
    const auto saver = std::this_thread::get_id();
    Subscription sub = Prefs::Flushed.Listen([&flushes, saver] {
        EXPECT_EQ(std::this_thread::get_id(), saver);  // listeners need no locks
        ++flushes;
    });
    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_TRUE(Prefs::Flush());  // nothing changed
    EXPECT_EQ(flushes, 0);
    Prefs::SetInt("levelIndex", 3);
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(flushes, 1);
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(flushes, 1);
    Prefs::DeleteKey("levelIndex");
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(flushes, 2);
    Prefs::SetInt("levelIndex", 4);
    Prefs::Close();  // the last save on closing is a flush too
    EXPECT_EQ(flushes, 3);
}

namespace {

// Every row of the file, read on a connection of its own.
std::vector<std::pair<std::string, int>> FileRows(const std::string& path) {
    std::vector<std::pair<std::string, int>> rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT key, value FROM prefs ORDER BY key", -1, &st, nullptr) ==
            SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                              sqlite3_column_int(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

}  // namespace

// Another process holds the write lock: the writer waits on it, the game does not.
TEST_P(PrefsTest, ASaveNeverWaitsForTheDiskAndLandsOnceTheLockPasses) {
    if (!GetParam()) GTEST_SKIP() << "without a writer thread every save waits for the disk";
    ASSERT_TRUE(Prefs::Open(path));
    Prefs::SetInt("levelIndex", 1);
    ASSERT_TRUE(Prefs::Flush());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture cap;
    Prefs::SetInt("levelIndex", 2);
    const auto t0 = std::chrono::steady_clock::now();
    Prefs::Save();
    Prefs::SetInt("\xD0\xA1rystal", 5);
    Prefs::Save();  // queued behind the first
    const auto took = std::chrono::steady_clock::now() - t0;
    const auto saved = Prefs::All();
    EXPECT_LT(took, std::chrono::milliseconds(200));  // the lock is waited for up to 2 s
    EXPECT_EQ(Prefs::GetInt("levelIndex"), 2);        // reads see the save at once
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(StoredLevel(path), 1);  // still waiting on the lock
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    Prefs::SetInt("unsaved", 1);
    Prefs::WaitForWriter();
    EXPECT_EQ(FileRows(path), saved);
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(FileRows(path), Prefs::All());
    EXPECT_EQ(cap.Count(LogLevel::Error), 0);
}

// Saves that fail and queue up behind one another reach the file whole: the last state of
// every key, deleted keys gone, nothing older coming back.
TEST_P(PrefsTest, SavesQueuedBehindAFailureLandAsTheLatestStateOfEveryKey) {
    ASSERT_TRUE(Prefs::Open(path));
    for (const char* key : {"a", "b", "c", "d"}) Prefs::SetInt(key, 1);
    ASSERT_TRUE(Prefs::Flush());
    // Each round runs its steps while another process holds the lock, then lets it go.
    using Step = void (*)();
    const std::vector<std::vector<Step>> rounds = {
        {[] { Prefs::SetInt("a", 2); }, [] { Prefs::DeleteKey("b"); },
         [] { Prefs::SetInt("e", 5); },  // new, then deleted before any commit
         [] { Prefs::DeleteKey("e"); }, [] { Prefs::SetInt("b", 3); },  // back after a delete
         [] { Prefs::DeleteKey("c"); }, [] { Prefs::SetInt("a", 4); }},
        {[] { Prefs::SetInt("f", 6); }, [] { Prefs::DeleteAll(); }, [] { Prefs::SetInt("g", 7); },
         [] { Prefs::SetInt("a", 8); }},
    };
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        SCOPED_TRACE(r);
        const auto before = FileRows(path);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        {
            LogCapture cap;
            rounds[r].front()();
            EXPECT_FALSE(Prefs::Flush());
            for (std::size_t i = 1; i < rounds[r].size(); ++i) {
                rounds[r][i]();
                Prefs::Save();
            }
            EXPECT_FALSE(Prefs::Flush());
            EXPECT_EQ(cap.Count(LogLevel::Error), 1);
        }
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        EXPECT_EQ(FileRows(path), before);  // a failed save left the last good file
        EXPECT_TRUE(Prefs::Flush());
        EXPECT_EQ(FileRows(path), Prefs::All());
    }
    EXPECT_EQ(Prefs::All(), (std::vector<std::pair<std::string, int>>{{"a", 8}, {"g", 7}}));
}

// Saves made faster than the disk takes them; closing writes what is still queued.
TEST_P(PrefsTest, ClosingWritesEverySaveMadeBeforeIt) {
    int flushes = 0;
    Subscription sub = Prefs::Flushed.Listen([&flushes] { ++flushes; });
    ASSERT_TRUE(Prefs::Open(path));
    constexpr int kSaves = 300;
    for (int i = 0; i < kSaves; ++i) {
        Prefs::SetInt("levelIndex", i);
        Prefs::SetInt("key" + std::to_string(i % 13), i);
        if (i % 7 == 0) Prefs::DeleteKey("key" + std::to_string((i + 5) % 13));
        Prefs::Save();
    }
    const auto last = Prefs::All();
    Prefs::Close();
    EXPECT_EQ(FileRows(path), last);
    EXPECT_GE(flushes, 1);
    EXPECT_LE(flushes, kSaves);
    if (!GetParam()) {
        EXPECT_EQ(flushes, kSaves);  // without a writer each save is its own commit
    }
}

// kill -9 at any moment: every save Flush reported on disk is there, whole (two keys written
// by each save always agree), and the file opens as it is.
TEST_P(PrefsTest, ASaveReportedOnDiskSurvivesAKill) {
    for (const int reports : {1, 6, 25}) {
        SCOPED_TRACE(reports);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {  // the game: saves as fast as it can, and tells each flush
            ::close(fds[0]);
            Prefs::Open(path);
            for (int i = 1; i < 1000000; ++i) {
                Prefs::SetInt("levelIndex", i);
                Prefs::SetInt("check", -i);
                Prefs::Save();
                if (i % 5 == 0 && Prefs::Flush() && ::write(fds[1], &i, sizeof i) != sizeof i)
                    break;
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        int last = 0, got = 0, n = 0;
        while (got < reports && ::read(fds[0], &n, sizeof n) == sizeof n) {
            last = n;
            ++got;
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        while (::read(fds[0], &n, sizeof n) == sizeof n) last = n;  // told before the kill
        ::close(fds[0]);
        ASSERT_EQ(got, reports);
        LogCapture cap;
        ASSERT_TRUE(Prefs::Open(path));  // rolls back a commit the kill cut short
        const int level = Prefs::GetInt("levelIndex");
        EXPECT_GE(level, last);
        EXPECT_EQ(Prefs::GetInt("check"), -level);
        Prefs::Close();
        EXPECT_EQ(cap.Count(LogLevel::Error), 0);
        EXPECT_EQ(CorruptCopies(), 0);
        EXPECT_EQ(StoredLevel(path), level);  // and it passes an integrity check
    }
}

// Tables a hand or another tool left that the writes cannot use: every save would fail for
// good. They take the damaged file's way: kept aside, play from defaults, saves land.
TEST_P(PrefsTest, APrefsTableTheWritesCannotUseIsTakenAsDamaged) {
    struct Case {
        const char* what;
        const char* sql;
    };
    const Case cases[] = {
        {"a view",
         "CREATE TABLE real (key TEXT PRIMARY KEY, value INTEGER);"
         "INSERT INTO real VALUES ('levelIndex', 7);"
         "CREATE VIEW prefs AS SELECT key, value FROM real"},
        {"a view with triggers",
         "CREATE TABLE real (key TEXT PRIMARY KEY, value INTEGER);"
         "INSERT INTO real VALUES ('levelIndex', 7);"
         "CREATE VIEW prefs AS SELECT key, value FROM real;"
         "CREATE TRIGGER ins INSTEAD OF INSERT ON prefs BEGIN "
         "INSERT OR REPLACE INTO real VALUES (new.key, new.value); END;"
         "CREATE TRIGGER del INSTEAD OF DELETE ON prefs BEGIN "
         "DELETE FROM real WHERE key = old.key; END"},
        {"no primary key",
         "CREATE TABLE prefs (key TEXT NOT NULL, value INTEGER NOT NULL);"
         "INSERT INTO prefs VALUES ('levelIndex', 7)"},
        {"a key of two columns",
         "CREATE TABLE prefs (key TEXT, value INTEGER, PRIMARY KEY (key, value));"
         "INSERT INTO prefs VALUES ('levelIndex', 7)"},
    };
    int copies = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        LogCapture cap;
        Prefs::Open(path);
        EXPECT_EQ(Prefs::GetInt("levelIndex", 1), 1);
        Prefs::SetInt("levelIndex", 3);
        EXPECT_TRUE(Prefs::Flush());
        EXPECT_EQ(cap.Count(LogLevel::Error, "will retry"), 0);
        EXPECT_EQ(cap.Count(LogLevel::Error), 1) << ::testing::PrintToString(cap.Errors());
        EXPECT_EQ(cap.Count(LogLevel::Error, "not a store of integers"), 1);
        Prefs::Close();
        EXPECT_EQ(CorruptCopies(), ++copies);  // the odd file is kept for a look
        EXPECT_EQ(StoredLevel(path), 3);
        fs::remove(path);
    }
}

namespace {

// Takes the store's run lock as another process would; -1 when it is held elsewhere.
int TakeRunLock(const std::string& path) {
    const int fd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

TEST_P(PrefsTest, ASecondRunOnOneStorePlaysFromItAndWritesNothing) {
    SaveProgress(path, 41);
    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_EQ(TakeRunLock(path), -1);  // an open store owns the file
    Prefs::Close();
    const int other = TakeRunLock(path);  // closed, it lets go
    ASSERT_GE(other, 0);
    {
        LogCapture cap;
        EXPECT_FALSE(Prefs::Open(path));
        EXPECT_EQ(Prefs::GetInt("levelIndex"), 41);  // the stored progress, to play from
        EXPECT_EQ(Prefs::GetInt("\xD0\xA1rystal"), 90);
        Prefs::SetInt("levelIndex", 42);
        Prefs::Save();
        EXPECT_FALSE(Prefs::Flush());
        Prefs::SetInt("\xD0\xA1rystal", 5);
        EXPECT_FALSE(Prefs::Flush());
        Prefs::Close();
        EXPECT_EQ(cap.Count(LogLevel::Error), 1) << ::testing::PrintToString(cap.Errors());
        EXPECT_EQ(cap.Count(LogLevel::Error, "Another Hoplane"), 1);
    }
    EXPECT_EQ(StoredLevel(path), 41);
    ::close(other);
    // The first run gone, the next start owns the file again.
    LogCapture next;
    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::GetInt("\xD0\xA1rystal"), 90);
    Prefs::SetInt("levelIndex", 44);
    EXPECT_TRUE(Prefs::Flush());
    Prefs::Close();
    EXPECT_EQ(StoredLevel(path), 44);
    EXPECT_EQ(next.Count(LogLevel::Error), 0);
}

// A real second process: the one that opened first keeps writing, the other never does.
TEST_P(PrefsTest, TwoProcessesOnOneStoreNeverMixTheirValues) {
    SaveProgress(path, 10);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The first run: opens, says so, then plays on for a while.
        ::close(ready[0]);
        Prefs::Open(path);
        Prefs::SetInt("levelIndex", 20);
        const bool ok = Prefs::Flush();
        char c = ok ? 'y' : 'n';
        if (::write(ready[1], &c, 1) != 1) ::_exit(3);
        ::usleep(300 * 1000);
        Prefs::SetInt("\xD0\xA1rystal", 4705);
        ::_exit(Prefs::Flush() ? 0 : 4);
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(c, 'y');
    LogCapture cap;
    EXPECT_FALSE(Prefs::Open(path));
    EXPECT_EQ(Prefs::GetInt("levelIndex"), 20);
    Prefs::SetInt("\xD0\xA1rystal", 3096);
    Prefs::SetInt("levelIndex", 21);
    EXPECT_FALSE(Prefs::Flush());
    Prefs::Close();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(cap.Count(LogLevel::Error, "Another Hoplane"), 1);
    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::GetInt("levelIndex"), 20);
    EXPECT_EQ(Prefs::GetInt("\xD0\xA1rystal"), 4705);
}

TEST_P(PrefsTest, AStoreLinkIsNotFollowedOutOfItsDirectory) {
    const fs::path outside = dir.string() + "-outside";
    fs::remove_all(outside);
    fs::create_directories(outside / "sub");
    SaveProgress((outside / "held.db").string(), 30);
    SaveProgress((dir / "inner.db").string(), 50);
    struct Case {
        const char* what;
        fs::path target;
        int level;  // read through the link; 0: not followed
    };
    const Case cases[] = {
        {"dangling, out", outside / "progress.db", 0},
        {"dangling, out by ..", fs::path("..") / outside.filename() / "progress.db", 0},
        {"to a store out", outside / "held.db", 0},
        {"to a link out", outside / "sub" / "link.db", 0},
        {"to a store in", "inner.db", 50},
        {"dangling, in", dir / "new.db", 1},
    };
    fs::create_symlink(outside / "held.db", outside / "sub" / "link.db");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_symlink(c.target, path);
        LogCapture cap;
        const bool follows = c.level != 0;
        EXPECT_EQ(Prefs::Open(path), follows);
        EXPECT_EQ(Prefs::GetInt("levelIndex", 1), follows ? c.level : 1);
        Prefs::SetInt("levelIndex", 60);
        EXPECT_EQ(Prefs::Flush(), follows);
        Prefs::Close();
        EXPECT_EQ(cap.Count(LogLevel::Error), follows ? 0 : 1)
            << ::testing::PrintToString(cap.Errors());
        EXPECT_EQ(cap.Count(LogLevel::Error, "not followed"), follows ? 0 : 1);
        EXPECT_TRUE(fs::is_symlink(path));  // left for the player to mend
        EXPECT_FALSE(fs::exists(outside / "progress.db"));
        EXPECT_EQ(StoredLevel((outside / "held.db").string()), 30);
        if (follows) {
            EXPECT_EQ(StoredLevel(path), 60);
        }
        fs::remove(path);
    }
    fs::remove_all(outside);
}

// The kill tests read every state the store was handed from this trace.
TEST_P(PrefsTest, TheSaveTraceHoldsEveryStateHandedToTheStore) {
    const std::string trace = (dir / "trace").string();
    ::setenv("HOPLANE_STORE_TRACE", trace.c_str(), 1);
    ASSERT_TRUE(Prefs::Open(path));
    ::unsetenv("HOPLANE_STORE_TRACE");
    EXPECT_TRUE(Prefs::Tracing());
    Prefs::SetInt("\xD0\xA1rystal", 5);
    Prefs::SetInt("a=b\tc\\", -2);
    Prefs::Save();
    Prefs::Save();  // nothing new: no line
    Prefs::Trace("after 1 decide");
    Prefs::DeleteKey("a=b\tc\\");
    EXPECT_TRUE(Prefs::Flush());
    Prefs::Close();
    EXPECT_FALSE(Prefs::Tracing());
    std::ifstream in(trace);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::vector<std::string> expected = {
        "open",
        "save\ta\\x3Db\\x09c\\x5C=-2\t\xD0\xA1rystal=5",
        "after 1 decide",
        "save\t\xD0\xA1rystal=5",
    };
    EXPECT_EQ(lines, expected);
}

INSTANTIATE_TEST_SUITE_P(Writer, PrefsTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "Thread" : "Inline";
                         });

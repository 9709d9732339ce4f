// The store on a small tmpfs of its own: a full disk and a read-only file system.
// Mounting needs the right to mount (root, or CAP_SYS_ADMIN); without it the tests skip.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Every case runs with the store's writer thread and without it (the web build's way).
class PrefsDiskTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        Prefs::UseWriterThread(GetParam());
        mnt = fs::temp_directory_path() / ("hoplane-disk-" + std::to_string(::getpid()));
        fs::create_directories(mnt);
        if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0) {
            const int e = errno;
            fs::remove(mnt);
            GTEST_SKIP() << "cannot mount a tmpfs at " << mnt << " (" << std::strerror(e)
                         << "); the full-disk and read-only store cases are skipped";
        }
        mounted = true;
        path = (mnt / "progress.db").string();
        Log::SetConsole(false);
    }
    void TearDown() override {
        Prefs::OpenInMemory();
        Prefs::UseWriterThread(true);
        Log::SetConsole(true);
        if (mounted) ::umount2(mnt.c_str(), MNT_DETACH);
        std::error_code ec;
        fs::remove(mnt, ec);
    }
    // Fills the file system to the last byte.
    void Fill() {
        std::ofstream f(mnt / "filler", std::ios::binary);
        const std::string block(1024, 'x');
        for (int i = 0; i < 1024 && f.write(block.data(), block.size()); ++i) f.flush();
        f.close();
        std::ofstream tail(mnt / "filler-tail", std::ios::binary);  // the last partial block
        for (int i = 0; i < 1024 && tail.put('x'); ++i) tail.flush();
    }
    void Free() {
        fs::remove(mnt / "filler");
        fs::remove(mnt / "filler-tail");
    }
    bool Remount(unsigned long flags) {
        return ::mount("tmpfs", mnt.c_str(), "tmpfs", MS_REMOUNT | flags, "size=64k") == 0;
    }
    int Copies() {
        int n = 0;
        for (auto& e : fs::directory_iterator(mnt))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) ++n;
        return n;
    }
    fs::path mnt;
    std::string path;
    bool mounted = false;
};

int ReadLevel(const std::string& path) {
    Prefs::Open(path);
    const int level = Prefs::GetInt("levelIndex", -1);
    Prefs::Close();
    return level;
}

}  // namespace

TEST_P(PrefsDiskTest, AFullDiskWithNoSaveYetKeepsNothingAsideAndSavesOnceThereIsRoom) {
    Fill();
    for (int start = 0; start < 3; ++start) {
        LogCapture cap;
        EXPECT_FALSE(Prefs::Open(path));
        EXPECT_EQ(cap.Count(LogLevel::Error), 1);
        EXPECT_EQ(cap.Count(LogLevel::Error, "moved aside"), 0);
        Prefs::SetInt("levelIndex", 5 + start);
        EXPECT_FALSE(Prefs::Flush());
        EXPECT_EQ(Prefs::GetInt("levelIndex"), 5 + start);  // play goes on from memory
        EXPECT_FALSE(Prefs::Flush());
        EXPECT_EQ(cap.Count(LogLevel::Error), 1);  // one line while the disk stays full
        if (start < 2) Prefs::Close();
    }
    EXPECT_EQ(Copies(), 0);
    Free();
    EXPECT_TRUE(Prefs::Flush());  // the same run: the save goes through once there is room
    Prefs::Close();
    EXPECT_EQ(ReadLevel(path), 7);
    EXPECT_EQ(Copies(), 0);
}

TEST_P(PrefsDiskTest, ASaveOnAFullDiskKeepsTheLastGoodStoreAndRetries) {
    ASSERT_TRUE(Prefs::Open(path));
    Prefs::SetInt("levelIndex", 9);
    ASSERT_TRUE(Prefs::Flush());
    Prefs::Close();
    Fill();
    {
        LogCapture cap;
        ASSERT_TRUE(Prefs::Open(path));  // a full disk still lets the store be read
        EXPECT_EQ(Prefs::GetInt("levelIndex"), 9);
        for (int level = 10; level < 14; ++level) {
            Prefs::SetInt("levelIndex", level);
            EXPECT_FALSE(Prefs::Flush());
        }
        EXPECT_EQ(cap.Count(LogLevel::Error), 1);
        EXPECT_EQ(cap.Count(LogLevel::Error, "will retry"), 1);
        Free();
        Prefs::SetInt("other", 1);
        EXPECT_TRUE(Prefs::Flush());
        EXPECT_EQ(cap.Count(LogLevel::Info, "saved to"), 1);
    }
    Prefs::Close();
    EXPECT_EQ(ReadLevel(path), 13);
    EXPECT_EQ(Copies(), 0);
}

TEST_P(PrefsDiskTest, AReadOnlyStoreWithAJournalToRollBackIsKept) {
    ASSERT_TRUE(Prefs::Open(path));
    Prefs::SetInt("levelIndex", 21);
    ASSERT_TRUE(Prefs::Flush());
    Prefs::Close();
    // A hot journal: the one of a transaction whose process died before its commit.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN; UPDATE prefs SET value = 99",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        fs::copy_file(path + "-journal", mnt / "journal");
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        fs::rename(mnt / "journal", path + "-journal");
    }
    ASSERT_TRUE(Remount(MS_RDONLY));
    {
        LogCapture cap;
        EXPECT_FALSE(Prefs::Open(path));
        EXPECT_EQ(cap.Count(LogLevel::Error), 1);
        EXPECT_EQ(cap.Count(LogLevel::Error, "kept as it is"), 1)
            << ::testing::PrintToString(cap.Errors());
        Prefs::SetInt("levelIndex", 1);
        EXPECT_FALSE(Prefs::Flush());
        Prefs::Close();
    }
    EXPECT_EQ(Copies(), 0);
    ASSERT_TRUE(Remount(0));
    EXPECT_EQ(ReadLevel(path), 21);  // the journal rolled back, the progress is there
    EXPECT_EQ(Copies(), 0);
}

TEST_P(PrefsDiskTest, AReadOnlyStoreIsReadAndSavedOnceItCanBeWritten) {
    ASSERT_TRUE(Prefs::Open(path));
    Prefs::SetInt("levelIndex", 30);
    ASSERT_TRUE(Prefs::Flush());
    Prefs::Close();
    ASSERT_TRUE(Remount(MS_RDONLY));
    LogCapture cap;
    EXPECT_FALSE(Prefs::Open(path));
    EXPECT_EQ(Prefs::GetInt("levelIndex"), 30);
    Prefs::SetInt("levelIndex", 31);
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_EQ(cap.Count(LogLevel::Error), 1);
    ASSERT_TRUE(Remount(0));
    EXPECT_TRUE(Prefs::Flush());
    Prefs::Close();
    EXPECT_EQ(ReadLevel(path), 31);
}

// A save that fails writes nothing: nothing is copied on; the retry that succeeds is.
TEST_P(PrefsDiskTest, FlushedIsNotRaisedForAFailedSaveButIsForItsRetry) {
    int flushes = 0;
    Subscription sub = Prefs::Flushed.Listen([&flushes] { ++flushes; });
    ASSERT_TRUE(Prefs::Open(path));
    Prefs::SetInt("levelIndex", 1);
    ASSERT_TRUE(Prefs::Flush());
    ASSERT_EQ(flushes, 1);
    Fill();
    Prefs::SetInt("levelIndex", 2);
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_EQ(flushes, 1);
    Free();
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(flushes, 2);
    Prefs::Close();
    EXPECT_EQ(ReadLevel(path), 2);
}

INSTANTIATE_TEST_SUITE_P(Writer, PrefsDiskTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "Thread" : "Inline";
                         });

#pragma once
// A store test's own folder and file, with the store's writer thread on or off (the
// test's parameter: the desktop's way and the web build's). The store is back in memory,
// the writer thread on and the console on after each case.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"

namespace storetest {

class StoreDirTest : public ::testing::TestWithParam<bool> {
protected:
    explicit StoreDirTest(const char* folder) : _folder(folder) {}
    void SetUp() override {
        eng::Prefs::UseWriterThread(GetParam());
        dir = std::filesystem::temp_directory_path() /
              (std::string(_folder) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = (dir / "progress.db").string();
        eng::Log::SetConsole(false);
    }
    void TearDown() override {
        eng::Prefs::OpenInMemory();
        eng::Prefs::UseWriterThread(true);
        eng::Log::SetConsole(true);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::string path;

private:
    const char* _folder;
};

}  // namespace storetest

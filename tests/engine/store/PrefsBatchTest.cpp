// A batch of saves reaches the file as one commit: a copy of the file taken inside it
// holds none of its changes, one taken after it holds all of them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "tests/engine/store/StoreDirTest.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class PrefsBatchTest : public storetest::StoreDirTest {
protected:
    PrefsBatchTest() : StoreDirTest("hoplane-batch") {}
    // What a kill now would leave: a copy of the file as the writer has it, read later.
    void OnDisk() {
        Prefs::WaitForWriter();
        const std::string copy = (dir / ("copy" + std::to_string(copies.size()) + ".db")).string();
        fs::copy_file(path, copy);
        copies.push_back(copy);
    }
    std::vector<std::string> copies;
};

TEST_P(PrefsBatchTest, SavesInsideABatchLandTogetherWhenTheOutermostEnds) {
    ASSERT_TRUE(Prefs::Open(path));
    Prefs::SetInt("price", 1);
    Prefs::SetInt("prize", 0);
    Prefs::Save();
    {
        Prefs::Batch outer;
        Prefs::SetInt("price", 2);
        Prefs::Save();  // held: the prize is not written yet
        {
            Prefs::Batch inner;
            Prefs::SetInt("prize", 1);
            Prefs::Save();
        }  // still held: the outer batch is open
        EXPECT_TRUE(Prefs::InBatch());
        EXPECT_EQ(Prefs::GetInt("price"), 2);  // reads see the change at once
        OnDisk();
    }
    EXPECT_FALSE(Prefs::InBatch());
    OnDisk();
    Prefs::Close();

    ASSERT_TRUE(Prefs::Open(copies[0]));
    EXPECT_EQ(Prefs::GetInt("price"), 1) << "a change of the batch reached the file early";
    EXPECT_EQ(Prefs::GetInt("prize"), 0);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(copies[1]));
    EXPECT_EQ(Prefs::GetInt("price"), 2);
    EXPECT_EQ(Prefs::GetInt("prize"), 1);
    Prefs::Close();
}

TEST_P(PrefsBatchTest, AFlushInsideABatchWaitsForEarlierSavesAndKeepsTheBatchWhole) {
    ASSERT_TRUE(Prefs::Open(path));
    Prefs::SetInt("a", 1);
    Prefs::Save();
    {
        Prefs::Batch batch;
        Prefs::SetInt("a", 2);
        EXPECT_TRUE(Prefs::Flush());
        OnDisk();
    }
    OnDisk();
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(copies[0]));
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(copies[1]));
    EXPECT_EQ(Prefs::GetInt("a"), 2);
    Prefs::Close();
}

INSTANTIATE_TEST_SUITE_P(Writer, PrefsBatchTest, ::testing::Values(true, false),
                         [](const auto& test) { return test.param ? "Thread" : "Inline"; });

}  // namespace

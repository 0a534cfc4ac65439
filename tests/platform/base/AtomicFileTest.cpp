/*
 * Checks that AtomicFile puts a file in place as a whole and leaves no side file behind, whether
 * the write succeeds or fails. Each test works in a temporary folder of its own and lists the
 * folder afterwards, which catches leftovers under whatever name. The last test sets two writer
 * threads against a reader on one path.
 */
#include "platform/base/AtomicFile.h"
#include "tests/support/AppFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

using base::AtomicFile;

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string. In the thread test that has the wrong
// length, so a moment without the file would count as a partial read.
std::string contentsOf(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Every name in the folder, hidden ones included.
std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class AtomicFileTest : public ::testing::Test {
protected:
    std::string pathOf(const std::string& name) const { return folder_.path() + "/" + name; }
    const std::string& folder() const { return folder_.path(); }

private:
    testsupport::TemporaryFolder folder_;
};

TEST_F(AtomicFileTest, UnflushedWritesReplaceTheFileAndLeaveNoSideFile)
{
    const std::string path = pathOf("thumb.jpg");
    ASSERT_TRUE(AtomicFile::writeUnflushed(path, "first contents"));
    ASSERT_TRUE(AtomicFile::writeUnflushed(path, "second"));
    // Empty contents are a valid write and must leave a file of zero bytes.
    ASSERT_TRUE(AtomicFile::writeUnflushed(pathOf("empty.jpg"), ""));
    EXPECT_EQ(contentsOf(path), "second");
    EXPECT_EQ(fs::file_size(pathOf("empty.jpg")), 0u);

    // A write that fails once its side file is made (a folder is in the way) takes the side file away.
    fs::create_directory(pathOf("taken"));
    std::string error;
    EXPECT_FALSE(AtomicFile::writeUnflushed(pathOf("taken"), "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(namesIn(folder()), (std::set<std::string>{"thumb.jpg", "empty.jpg", "taken"}));
    EXPECT_TRUE(fs::is_empty(pathOf("taken")));
}

TEST_F(AtomicFileTest, TargetInAMissingFolderFailsWithAReasonAndLeavesNothing)
{
    // Both writers go through one table, so they are held to the same behaviour. Default arguments
    // do not apply through a function pointer, which is why the null error pointer is passed
    // explicitly below.
    const struct {
        const char* what;
        bool (*write)(const std::string&, const std::string&, std::string*);
    } writers[] = {{"flushed", &AtomicFile::write}, {"unflushed", &AtomicFile::writeUnflushed}};
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.what);
        std::string error;
        EXPECT_FALSE(writer.write(pathOf("missing/file.jpg"), "x", &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(writer.write(pathOf("missing/file.jpg"), "x", nullptr));
        EXPECT_TRUE(fs::is_empty(folder()));
    }
}

// Readers meanwhile see one writer's whole contents or the other's, never a mixture or a part.
TEST_F(AtomicFileTest, TwoThreadsWritingOnePathEndWithOneWholeContent)
{
    const std::string path = pathOf("shared.jpg");
    const std::size_t length = 256 * 1024;
    // The file exists before the threads start, so the reader has no excuse for finding it
    // missing.
    ASSERT_TRUE(AtomicFile::writeUnflushed(path, std::string(length, 'a')));

    // The writer threads change these two counters, hence the atomics; partialReads is touched by
    // this thread alone. Failures are counted and not asserted, because leaving the test before
    // the joins would destroy running threads and end the process.
    std::atomic<int> failures {0};
    std::atomic<int> writersDone {0};
    auto writeRepeatedly = [&](char fill) {
        const std::string contents(length, fill);
        for (int round = 0; round < 100; ++round) {
            if (!AtomicFile::writeUnflushed(path, contents))
                ++failures;
        }
        ++writersDone;
    };
    int partialReads = 0;
    std::thread first(writeRepeatedly, 'a');
    std::thread second(writeRepeatedly, 'b');
    while (writersDone < 2) {
        const std::string seen = contentsOf(path);
        // The length is tested first: all_of is true for an empty string, which would otherwise
        // pass as uniform.
        const bool whole = seen.size() == length && (seen[0] == 'a' || seen[0] == 'b')
            && std::all_of(seen.begin(), seen.end(), [&seen](char c) { return c == seen[0]; });
        if (!whole)
            ++partialReads;
    }
    first.join();
    second.join();

    EXPECT_EQ(failures, 0);
    EXPECT_EQ(partialReads, 0);
    const std::string last = contentsOf(path);
    ASSERT_EQ(last.size(), length);
    // Either writer may come last, so both contents are accepted.
    EXPECT_TRUE(last == std::string(length, 'a') || last == std::string(length, 'b'));
    EXPECT_EQ(namesIn(folder()), std::set<std::string>{"shared.jpg"});
}

} // namespace

/*
 * Checks the file operations of FileManager on real files: queries, folders, copy, move, replace,
 * removal and listing. Each test builds its tree with write() in a temporary folder of its own,
 * runs one operation and reads the result back. Most of the checks concern refusals, where a
 * failed call must leave what was there untouched.
 */
#include "platform/base/FileManager.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"

#include <filesystem>

using base::FileManager;
using testsupport::TemporaryFolder;

class FileManagerTest : public ::testing::Test {
protected:
    std::string at(const std::string& name) const { return folder.path() + "/" + name; }
    // Makes the parent folders as well, so a name such as "tree/inner/deep.txt" needs no
    // preparation.
    void write(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(at(name)).parent_path());
        testsupport::writeFile(at(name), bytes);
    }
    // No value means that the file could not be read, while an empty file gives "", so a test can
    // tell the two apart.
    std::optional<std::string> read(const std::string& name) const { return FileManager::contentsAtPath(at(name)); }

    TemporaryFolder folder;
};

TEST_F(FileManagerTest, ExistsTellsFilesFromFolders)
{
    write("file", "x");
    // Starts as the opposite of the expected answer, which proves that the call sets it. For the
    // missing path it goes from true back to false.
    bool isDirectory = true;
    EXPECT_TRUE(FileManager::fileExists(at("file"), &isDirectory));
    EXPECT_FALSE(isDirectory);
    EXPECT_TRUE(FileManager::fileExists(folder.path(), &isDirectory));
    EXPECT_TRUE(isDirectory);
    EXPECT_FALSE(FileManager::fileExists(at("missing"), &isDirectory));
    EXPECT_FALSE(isDirectory);
}

TEST_F(FileManagerTest, CreateDirectoryWithAndWithoutIntermediates)
{
    std::string error;
    EXPECT_FALSE(FileManager::createDirectory(at("a/b/c"), false, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(FileManager::createDirectory(at("a/b/c"), true));
    EXPECT_TRUE(FileManager::createDirectory(at("a/b/c"), true)); // already there is fine
    // Without intermediates an existing folder is a failure; with them it counts as success,
    // unless a plain file has the name.
    EXPECT_FALSE(FileManager::createDirectory(at("a/b/c"), false));
    write("plain", "x");
    EXPECT_FALSE(FileManager::createDirectory(at("plain"), true));
}

TEST_F(FileManagerTest, CopyIsRecursiveAndNeverOverwrites)
{
    write("tree/top.txt", "top");
    // A folder with nothing in it shows that the copy goes by folders too, not only by the files
    // found.
    FileManager::createDirectory(at("tree/inner/empty"), true);
    write("tree/inner/deep.txt", "deep");
    ASSERT_TRUE(FileManager::copyItem(at("tree"), at("copy")));
    EXPECT_EQ(read("copy/top.txt"), "top");
    EXPECT_EQ(read("copy/inner/deep.txt"), "deep");
    EXPECT_TRUE(FileManager::fileExists(at("copy/inner/empty")));
    EXPECT_EQ(read("tree/top.txt"), "top");

    write("other.txt", "other");
    EXPECT_FALSE(FileManager::copyItem(at("other.txt"), at("copy/top.txt")));
    EXPECT_EQ(read("copy/top.txt"), "top");
    EXPECT_FALSE(FileManager::copyItem(at("missing"), at("copy2")));
    EXPECT_FALSE(FileManager::fileExists(at("copy2")));
}

TEST_F(FileManagerTest, MoveNeverReplacesFilesOrFolders)
{
    struct Case {
        const char* what;
        bool sourceIsFolder, destinationIsFolder;
    };
    // On POSIX a plain rename would replace the file, and the empty folder too, so these cases
    // need a refusal of their own.
    for (Case c : {Case{"file over file", false, false}, Case{"folder over empty folder", true, true},
                   Case{"file over folder", false, true}, Case{"folder over file", true, false}}) {
        // Clears what the last round left; a path that is not there is no error to remove_all.
        std::filesystem::remove_all(at("src"));
        std::filesystem::remove_all(at("dst"));
        c.sourceIsFolder ? write("src/inside", "new") : write("src", "new");
        // The cast to void gives both branches the same type, as write() returns nothing.
        c.destinationIsFolder ? (void)FileManager::createDirectory(at("dst"), true) : write("dst", "old");
        EXPECT_FALSE(FileManager::moveItem(at("src"), at("dst"))) << c.what;
        EXPECT_TRUE(FileManager::fileExists(at("src"))) << c.what;
        if (!c.destinationIsFolder) {
            EXPECT_EQ(read("dst"), "old") << c.what;
        }
    }
    // Relies on the last case above, which leaves src as a folder with "inside" in it. If the
    // cases are reordered, this part needs a source of its own.
    std::filesystem::remove_all(at("dst"));
    ASSERT_TRUE(FileManager::moveItem(at("src"), at("dst")));
    EXPECT_EQ(read("dst/inside"), "new");
    EXPECT_FALSE(FileManager::fileExists(at("src")));
}

TEST_F(FileManagerTest, ReplaceSwapsTheFileInOneStep)
{
    write("old", "old");
    write("new", "new");
    // The new file comes first and the one it replaces second. When the source is missing, the
    // target keeps its contents.
    ASSERT_TRUE(FileManager::replaceItem(at("new"), at("old")));
    EXPECT_EQ(read("old"), "new");
    EXPECT_FALSE(FileManager::fileExists(at("new")));
    EXPECT_FALSE(FileManager::replaceItem(at("missing"), at("old")));
    EXPECT_EQ(read("old"), "new");
}

TEST_F(FileManagerTest, RemoveIsRecursiveAndDoesNotFollowLinks)
{
    write("keep/precious.txt", "precious");
    write("doomed/a/b.txt", "b");
    // The link points outside the doomed folder. A removal that followed it would delete
    // precious.txt.
    std::filesystem::create_directory_symlink(at("keep"), at("doomed/link"));
    ASSERT_TRUE(FileManager::removeItem(at("doomed")));
    EXPECT_FALSE(FileManager::fileExists(at("doomed")));
    EXPECT_EQ(read("keep/precious.txt"), "precious");
    EXPECT_FALSE(FileManager::removeItem(at("doomed")));
}

TEST_F(FileManagerTest, ListingIsSortedByBytesWithHiddenNames)
{
    for (const char* name : {"b.png", "B.png", "a.png", ".hidden", "\xC3\xA9t\xC3\xA9.png", "10.png", "9.png"})
        write(name, "x");
    FileManager::createDirectory(at("folder"), false);
    // Order goes by byte value, not by number or language: "10.png" precedes "9.png" because 1
    // sorts before 9, and capitals precede small letters. The accented name starts with byte C3
    // and comes last, which needs bytes compared as unsigned. Folders stand among the files.
    EXPECT_EQ(FileManager::contentsOfDirectory(folder.path()),
              (std::vector<std::string>{".hidden", "10.png", "9.png", "B.png", "a.png", "b.png", "folder",
                                        "\xC3\xA9t\xC3\xA9.png"}));
    std::string error;
    // The result is empty just as for an empty folder; only the error text tells them apart.
    EXPECT_TRUE(FileManager::contentsOfDirectory(at("missing"), &error).empty());
    EXPECT_FALSE(error.empty());
}

TEST_F(FileManagerTest, SizeAndContents)
{
    write("five", "12345");
    write("empty", "");
    EXPECT_EQ(FileManager::fileSize(at("five")), 5u);
    EXPECT_EQ(FileManager::fileSize(at("empty")), 0u);
    EXPECT_EQ(FileManager::fileSize(at("missing")), std::nullopt);
    EXPECT_EQ(read("empty"), "");
    EXPECT_EQ(read("missing"), std::nullopt);
    // A folder exists but has no contents to read, so it gives no value instead of an empty text.
    EXPECT_EQ(FileManager::contentsAtPath(folder.path()), std::nullopt);
}

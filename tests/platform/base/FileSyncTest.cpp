#include "platform/base/FileSync.h"
#include "platform/base/FileManager.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"

using base::FileSync;

// Whether the bytes reach the platters cannot be seen from here; what can is that a whole batch
// goes through and that a place that cannot be synced is reported by name.
TEST(FileSync, SyncsABatchAndNamesWhatCannotBeSynced)
{
    testsupport::TemporaryFolder folder;
    const std::string thumbnails = folder.path() + "/thumbnails";
    base::FileManager::createDirectory(thumbnails, true);
    std::vector<std::string> files = {folder.path() + "/a.jpg", folder.path() + "/b.jpg", thumbnails + "/a.jpg"};
    for (const auto& file : files)
        testsupport::writeFile(file, "picture");

    std::string error;
    EXPECT_TRUE(FileSync::syncFilesInFolders(files, {folder.path(), thumbnails}, &error)) << error;
    EXPECT_EQ(error, "");

    const std::string gone = folder.path() + "/gone";
    EXPECT_FALSE(FileSync::syncFilesInFolders(files, {folder.path(), gone}, &error));
    EXPECT_EQ(error.rfind(gone + ": ", 0), 0u) << error;
}

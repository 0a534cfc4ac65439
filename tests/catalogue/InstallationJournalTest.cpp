#include "catalogue/BackgroundsService.h"
#include "catalogue/InstallationJournal.h"
#include "common/CommonUtils.h"
#include "core/DBManager.h"
#include "platform/base/FileManager.h"
#include "platform/base/Path.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using base::FileManager;
using base::Path;

namespace {

std::string journalPath()
{
    return Path::join(CommonUtils::getDBFolderPath(), "backgrounds.installing");
}

} // namespace

class InstallationJournalTest : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        useDevice(testsupport::TestDevice::DoubleDensityPhone);
        DBManager::getInstance().closeDB();
        FileManager::removeItem(docPath());
        FileManager::createDirectory(CommonUtils::backgroundResPath() + "/thumbnails", true);
        ASSERT_TRUE(DBManager::getInstance().openDB());
    }

    // A picture moved in by a batch that was cut short before its row was committed.
    static void leaveCutShortBatch(const std::string& name)
    {
        const std::string folder = CommonUtils::backgroundResPath();
        ASSERT_TRUE(InstallationJournal("backgrounds").begin(folder, {name}));
        testsupport::writeFile(Path::join(folder, name), testsupport::jpegBytes(64, 96));
    }
};

// A batch run while the database is closed cannot undo the earlier one; it must not take its
// journal with it either.
TEST_F(InstallationJournalTest, AnEarlierBatchStillToBeUndoneOutlivesABatchRunWithoutTheDatabase)
{
    leaveCutShortBatch("left.jpg");
    DBManager::getInstance().closeDB();
    const std::string package = CommonUtils::getTmpPath() + "/package";
    FileManager::createDirectory(package, true);
    testsupport::writeFile(package + "/new.jpg", testsupport::jpegBytes(64, 96));
    BackgroundsService::sharedBackgroundsService().saveBackgroundFiles({package + "/new.jpg"});
    EXPECT_TRUE(FileManager::fileExists(package + "/new.jpg")) << "its row could not be written";

    ASSERT_TRUE(DBManager::getInstance().openDB());
    EXPECT_TRUE(BackgroundsService::sharedBackgroundsService().allBackgrounds().empty());
    EXPECT_FALSE(FileManager::fileExists(CommonUtils::backgroundResPath() + "/left.jpg"));
    EXPECT_FALSE(FileManager::fileExists(journalPath()));
}

TEST_F(InstallationJournalTest, AJournalNamingNoFolderIsRemovedAtTheNextRead)
{
    for (const char* text : {"", "\n", "\nleft.jpg\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        testsupport::writeFile(journalPath(), text);
        BackgroundsService::sharedBackgroundsService().allBackgrounds();
        EXPECT_FALSE(FileManager::fileExists(journalPath()));
    }
}

// A damaged journal never reaches out of the catalogue's folder.
TEST_F(InstallationJournalTest, OnlyPlainNamesOfTheFolderAreRemoved)
{
    const std::string folder = CommonUtils::backgroundResPath();
    const std::string outside = Path::join(Path::deletingLastComponent(folder), "outside.jpg");
    testsupport::writeFile(outside, "kept");
    testsupport::writeFile(journalPath(), folder + "\n../outside.jpg\n" + outside + "\n..\n");
    BackgroundsService::sharedBackgroundsService().allBackgrounds();
    EXPECT_TRUE(FileManager::fileExists(outside));
    EXPECT_TRUE(FileManager::fileExists(folder));
    EXPECT_FALSE(FileManager::fileExists(journalPath()));
}

// Another process using the same catalogue, mid-batch: its pictures are moved in and their rows
// not yet committed. Once it has gone without ending the batch, they are leftovers.
TEST_F(InstallationJournalTest, ABatchUnderWayInALiveProcessIsLeftAlone)
{
    const std::string folder = CommonUtils::backgroundResPath();
    {
        InstallationJournal otherProcess("backgrounds");
        ASSERT_TRUE(otherProcess.begin(folder, {"busy.jpg"}));
        testsupport::writeFile(folder + "/busy.jpg", testsupport::jpegBytes(64, 96));
        BackgroundsService::sharedBackgroundsService().allBackgrounds();
        EXPECT_TRUE(FileManager::fileExists(folder + "/busy.jpg"));
        EXPECT_TRUE(FileManager::fileExists(journalPath()));
    }
    BackgroundsService::sharedBackgroundsService().allBackgrounds();
    EXPECT_FALSE(FileManager::fileExists(folder + "/busy.jpg"));
    EXPECT_FALSE(FileManager::fileExists(journalPath()));
}

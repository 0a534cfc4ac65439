/*
 * Checks that the first launch fills the resource folder and the catalogue tables from the
 * device's seed folder completely or not at all. The fixture writes one seed folder per device
 * class and opens the database; a test then disturbs something, runs an InitializeOperation
 * through a queue and compares the three catalogue services with the expected names. The operation
 * reports its steps to a callback, which the later tests use to close the database or end the
 * process at a chosen step. The database has to be open before seeding and before the names are
 * read back.
 */
#include "catalogue/BackgroundsService.h"
#include "catalogue/DecorationService.h"
#include "catalogue/ScreenFrameService.h"
#include "common/CommonUtils.h"
#include "core/DBManager.h"
#include "core/InitializeOperation.h"
#include "platform/base/FileManager.h"
#include "platform/base/OperationQueue.h"
#include "tests/support/AppFixture.h"
#include "tests/support/RecordNames.h"

#include <unistd.h>

using base::FileManager;
using testsupport::AppFixture;
using testsupport::namesOf;
using testsupport::SeedContent;
using testsupport::TestDevice;

namespace {

std::vector<std::string> backgroundNames()
{
    return namesOf(BackgroundsService::sharedBackgroundsService().allBackgrounds());
}
std::vector<std::string> frameNames()
{
    return namesOf(ScreenFrameService::sharedFramesService().allFrames());
}
std::vector<std::string> decorationNames()
{
    return namesOf(DecorationService::sharedDecorationService().allDecorations());
}

void runSeeding(std::shared_ptr<InitializeOperation> operation = std::make_shared<InitializeOperation>())
{
    // The queue lives for one run and is waited for, so the caller sees the finished result
    // although the operation runs through a queue, as it would in the application.
    base::OperationQueue queue;
    queue.setMaxConcurrentOperationCount(1);
    queue.addOperation(operation);
    queue.waitUntilAllOperationsAreFinished();
}

const std::vector<std::string> kBackgrounds{"b1.jpg", "b2.jpg"};
const std::vector<std::string> kFrames{"f1.png"};
const std::vector<std::string> kDecorations{"bubble.png", "note.png", "star.png"};

} // namespace

class Seeding : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Each device class gets a seed folder of its own, told apart by their first background.
        writeSeedFolder("iphone", {{"phone.jpg"}, kFrames, kDecorations, {}});
        writeSeedFolder("iphone_retina", {{"retina.jpg"}, kFrames, kDecorations, {}});
        writeSeedFolder("ipad", {{"tablet.jpg"}, kFrames, kDecorations, {}});
        // Seeding against a closed database does nothing, so it is opened here for the tests that
        // do not close it themselves.
        ASSERT_TRUE(DBManager::getInstance().openDB());
    }

    void expectCompleteSeeding(const std::string& background) const
    {
        EXPECT_TRUE(InitializeOperation::isInitialized());
        EXPECT_FALSE(FileManager::fileExists(InitializeOperation::stagingPath()));
        // An exact match: a row left from an earlier run, or a background seeded twice, fails here
        // as surely as a missing one.
        EXPECT_EQ(backgroundNames(), std::vector<std::string>{background});
        EXPECT_EQ(frameNames(), kFrames);
        EXPECT_EQ(decorationNames(), kDecorations);
        EXPECT_TRUE(FileManager::fileExists(CommonUtils::backgroundResPath() + "/thumbnails/" + background));
    }
};

TEST_F(Seeding, EachDeviceClassSeedsFromItsOwnFolder)
{
    struct Case {
        TestDevice device;
        const char* firstBackground;
    };
    for (Case c : {Case{TestDevice::Phone, "phone.jpg"}, Case{TestDevice::DoubleDensityPhone, "retina.jpg"},
                   Case{TestDevice::Tablet, "tablet.jpg"}, Case{TestDevice::PhoneWithoutIdiom, "phone.jpg"}}) {
        useDevice(c.device);
        // Without its resource root the device counts as not initialized, so each case seeds anew.
        // The rows of the case before are not deleted here; the exact background list in the check
        // would reveal any that survived.
        FileManager::removeItem(CommonUtils::resourceRootPath());
        EXPECT_FALSE(InitializeOperation::isInitialized());
        runSeeding();
        expectCompleteSeeding(c.firstBackground);
    }
}

TEST_F(Seeding, RegistersOnlyBackgroundsWithPictureAndThumbnailAndEveryDecoration)
{
    // Adds to the folder SetUp wrote, so phone.jpg and the three usual decorations show up again
    // below. The b.jpg of the last list must not become a background. Note.png and note.png stay
    // two decorations, and capitals sort first.
    writeSeedFolder("iphone", {{"a.jpg", "c.jpg"}, {}, {"odd.txt", "Note.png"}, {"b.jpg"}});
    runSeeding();
    EXPECT_EQ(backgroundNames(), (std::vector<std::string>{"a.jpg", "c.jpg", "phone.jpg"}));
    EXPECT_EQ(decorationNames(), (std::vector<std::string>{"Note.png", "bubble.png", "note.png", "odd.txt", "star.png"}));
}

TEST_F(Seeding, AnExistingResourceRootIsLeftAlone)
{
    // Even an empty root counts as already there, so the tables stay empty too.
    FileManager::createDirectory(CommonUtils::resourceRootPath(), true);
    runSeeding();
    EXPECT_TRUE(backgroundNames().empty());
}

TEST_F(Seeding, MissingSeedFolderLeavesNoRootSoTheNextLaunchSeeds)
{
    FileManager::removeItem(bundleDir() + "/iphone");
    runSeeding();
    EXPECT_FALSE(InitializeOperation::isInitialized());
    EXPECT_TRUE(backgroundNames().empty());
    EXPECT_FALSE(FileManager::fileExists(InitializeOperation::stagingPath()));
}

TEST_F(Seeding, ClosedDatabaseSeedsNothingRatherThanHalf)
{
    DBManager::getInstance().closeDB();
    runSeeding();
    EXPECT_FALSE(InitializeOperation::isInitialized());
    ASSERT_TRUE(DBManager::getInstance().openDB());
    // The refused run must not have left anything that keeps this second one from seeding in full.
    runSeeding();
    expectCompleteSeeding("phone.jpg");
}

TEST_F(Seeding, GoingToTheBackgroundMidwayClosesTheDatabaseOnlyAfterTheSeeding)
{
    auto operation = std::make_shared<InitializeOperation>([](InitializeOperation::Step step) {
        // Asks for the close from inside the running seeding, with the decorations still to come.
        // They must be there at the end all the same, and the database must be closed once the run
        // is over.
        if (step == InitializeOperation::Step::FramesFilled)
            DBManager::getInstance().closeDB();
    });
    runSeeding(operation);
    EXPECT_FALSE(DBManager::getInstance().isOpened());
    ASSERT_TRUE(DBManager::getInstance().openDB());
    expectCompleteSeeding("phone.jpg");
}

// A process that dies at any step leaves either nothing or everything; the relaunch completes it.
class SeedingCrash : public Seeding, public ::testing::WithParamInterface<InitializeOperation::Step> {};

TEST_P(SeedingCrash, RelaunchAfterADeathAtThisStepSeedsExactlyOnce)
{
    // This style starts the child by running the test binary again instead of merely forking, so
    // the child does not inherit locks held by other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    InitializeOperation::Step crashAt = GetParam();
    // The child opens a connection of its own, so none is open here while it writes and dies.
    DBManager::getInstance().closeDB();
    EXPECT_EXIT(
        {
            DBManager::getInstance().openDB();
            InitializeOperation dying([crashAt](InitializeOperation::Step step) {
                // Ends the process without destructors or exit handlers, as a sudden death would.
                // Code 42 tells this apart from a run that never met the step and leaves with 0
                // below.
                if (step == crashAt)
                    _exit(42);
            });
            dying.main();
            _exit(0);
        },
        ::testing::ExitedWithCode(42), "");

    ASSERT_TRUE(DBManager::getInstance().openDB());
    // A death late enough leaves a finished seeding, which must be complete without another run;
    // an earlier one needs the second run.
    if (InitializeOperation::isInitialized()) {
        expectCompleteSeeding("phone.jpg");
    } else {
        // Rows a dead run committed without its folder are cleared before the tables fill again.
        runSeeding();
        expectCompleteSeeding("phone.jpg");
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStep, SeedingCrash,
                         ::testing::Values(InitializeOperation::Step::ClearedLeftovers, InitializeOperation::Step::Copied,
                                           InitializeOperation::Step::BackgroundsFilled,
                                           InitializeOperation::Step::FramesFilled,
                                           InitializeOperation::Step::DecorationsFilled,
                                           InitializeOperation::Step::Committed, InitializeOperation::Step::Renamed));

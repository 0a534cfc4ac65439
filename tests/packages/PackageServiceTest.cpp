/*
 * Checks that records saved through PackageService come back from the SQLite database in the order
 * they were saved, and that NULL columns or a closed database do no harm. The fixture opens the
 * shared database before each test, and raw SQL is used where the test must store or count NULLs
 * itself.
 */
#include "core/DBManager.h"
#include "packages/PackageService.h"
#include "tests/support/AppFixture.h"

#include <sqlite3.h>

using testsupport::AppFixture;

class Packages : public AppFixture {
protected:
    // The base fixture is set up before the database opens. A failed assertion here makes the test
    // framework skip the test body.
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_TRUE(DBManager::getInstance().openDB());
    }
    PackageService& service = PackageService::sharedPackageService();
};

TEST_F(Packages, SavedRecordsReadBackInOrderWithTheirIds)
{
    EXPECT_TRUE(service.allSavedPackages().empty());
    Package package;
    package.setFilename("summer.zip");
    package.setFilesize("1.2 MB");
    package.setDescription("Beach backgrounds");
    package.setStatus(Package::kInstalled);
    package.setType(Package::kBackgrounds);
    service.savePackage(package);
    // Saving the same object again adds a second row, as nothing requires unique names. The id
    // stays 0 in the caller's object; only records read back carry one.
    service.savePackage(package);
    EXPECT_EQ(package.packageID(), 0);

    auto saved = service.allSavedPackages();
    ASSERT_EQ(saved.size(), 2u);
    for (const auto& record : saved) {
        EXPECT_EQ(record.filename(), "summer.zip");
        EXPECT_EQ(record.filesize(), "1.2 MB");
        EXPECT_EQ(record.description(), "Beach backgrounds");
        EXPECT_EQ(record.status(), Package::kInstalled);
        EXPECT_EQ(record.type(), Package::kBackgrounds);
    }
    EXPECT_LT(saved[0].packageID(), saved[1].packageID());
}

TEST_F(Packages, NullTextColumnsReadAsEmptyTextsAndTheListGoesOn)
{
    Package bare;
    bare.setFilename("bare.zip");
    service.savePackage(bare);
    sqlite3* database = DBManager::getInstance().getDatabase();
    ASSERT_EQ(sqlite3_exec(database, "INSERT INTO packages (filename, filesize, description, status, type) VALUES (NULL, NULL, NULL, NULL, NULL)",
                           nullptr, nullptr, nullptr), SQLITE_OK);
    Package after;
    after.setFilename("after.zip");
    service.savePackage(after);

    // Starting at -1 tells a query that never ran its callback from a real count of zero.
    int nulls = -1;
    sqlite3_exec(database, "SELECT COUNT(*) FROM packages WHERE description IS NULL AND filesize IS NULL",
                 [](void* out, int, char** values, char**) { *static_cast<int*>(out) = std::atoi(values[0]); return 0; },
                 &nulls, nullptr);
    // The three are the two saved records, whose unset texts are stored as NULL and not as "", and
    // the inserted row.
    EXPECT_EQ(nulls, 3);

    auto saved = service.allSavedPackages();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].filename(), "bare.zip");
    EXPECT_EQ(saved[0].description(), "");
    EXPECT_EQ(saved[1].filename(), "");
    EXPECT_EQ(saved[1].status(), 0);
    EXPECT_EQ(saved[2].filename(), "after.zip");
}

TEST_F(Packages, ClosedDatabaseSavesNothingAndListsNothing)
{
    DBManager::getInstance().closeDB();
    Package package;
    package.setFilename("x.zip");
    service.savePackage(package);
    EXPECT_TRUE(service.allSavedPackages().empty());
    // Opening again shows that the earlier save was dropped, not held back for later.
    ASSERT_TRUE(DBManager::getInstance().openDB());
    EXPECT_TRUE(service.allSavedPackages().empty());
}

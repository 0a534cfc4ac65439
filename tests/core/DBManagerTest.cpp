/*
 * Follows the one shared database connection through opening, closing, reopening and failing to
 * open. The tests do not query the tables through DBManager: registerOneOfEach() writes one row
 * through each of the four catalogue services and catalogueCounts() reads them back, so the
 * services' behaviour on a closed database is covered too. Only the schema is read separately,
 * over a second, read-only connection.
 */
#include "catalogue/BackgroundsService.h"
#include "catalogue/DecorationService.h"
#include "catalogue/ScreenFrameService.h"
#include "core/DBManager.h"
#include "packages/PackageService.h"
#include "platform/base/FileManager.h"
#include "tests/support/AppFixture.h"

#include <sqlite3.h>

using testsupport::AppFixture;

namespace {

// What sqlite_master holds for our tables, read through a connection of the test's own.
std::vector<std::string> schemaOf(const std::string& path)
{
    sqlite3* database = nullptr;
    std::vector<std::string> statements;
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        // SQLite creates sqlite_sequence itself for AUTOINCREMENT columns, so it is left out.
        // Ordering by rowid lists the tables as they were created, which the expected list relies
        // on.
        sqlite3_prepare_v2(database,
                           "SELECT sql FROM sqlite_master WHERE type = 'table' AND name != 'sqlite_sequence' ORDER BY rowid",
                           -1, &statement, nullptr);
        // The column text belongs to SQLite and lasts only until the next step, so each statement
        // is copied into a string at once.
        while (sqlite3_step(statement) == SQLITE_ROW)
            statements.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    // Runs after a failed open as well, because SQLite usually hands out a handle even then and it
    // must be released.
    sqlite3_close(database);
    return statements;
}

void registerOneOfEach()
{
    Background background;
    background.setFilename("b.jpg");
    background.setThumbnail("b.jpg");
    BackgroundsService::sharedBackgroundsService().saveBackground(background);
    ScreenFrame frame;
    frame.setFilename("f.png");
    frame.setThumbnail("f.png");
    ScreenFrameService::sharedFramesService().saveFrame(frame);
    Decoration decoration;
    decoration.setFilename("note.png");
    decoration.setType(Decoration::kStickyNote);
    DecorationService::sharedDecorationService().saveDecoration(decoration);
    Package package;
    package.setFilename("summer.zip");
    PackageService::sharedPackageService().savePackage(package);
}

struct Counts {
    std::size_t backgrounds, frames, decorations, packages;
    // Compares all four counts at once, which lets a test state the whole catalogue in one
    // expectation.
    bool operator==(const Counts&) const = default;
};

Counts catalogueCounts()
{
    return {BackgroundsService::sharedBackgroundsService().allBackgrounds().size(),
            ScreenFrameService::sharedFramesService().allFrames().size(),
            DecorationService::sharedDecorationService().allDecorations().size(),
            PackageService::sharedPackageService().allSavedPackages().size()};
}

} // namespace

class Database : public AppFixture {};

TEST_F(Database, FirstOpenCreatesTheFileWithTheFourTablesExactly)
{
    ASSERT_TRUE(DBManager::getInstance().openDB());
    std::string path = docPath() + "/db/db.sqlite";
    EXPECT_TRUE(base::FileManager::fileExists(path));
    // The text is compared exactly, so a changed column order, type or even spacing in a CREATE
    // statement fails here.
    EXPECT_EQ(schemaOf(path), (std::vector<std::string>{
        "CREATE TABLE backgrounds (id INTEGER PRIMARY KEY AUTOINCREMENT, filename TEXT, thumbnail TEXT)",
        "CREATE TABLE screen_frames (id INTEGER PRIMARY KEY AUTOINCREMENT, filename TEXT, thumbnail TEXT)",
        "CREATE TABLE decorations (id INTEGER PRIMARY KEY AUTOINCREMENT, filename TEXT, type INTEGER)",
        "CREATE TABLE packages (id INTEGER PRIMARY KEY AUTOINCREMENT, filename TEXT, filesize TEXT, description TEXT, status INTEGER, type INTEGER)",
    }));
    EXPECT_EQ(catalogueCounts(), (Counts{0, 0, 0, 0}));
}

TEST_F(Database, RepeatedOpensShareOneConnectionAndRepeatedClosesAreHarmless)
{
    DBManager& manager = DBManager::getInstance();
    ASSERT_TRUE(manager.openDB());
    sqlite3* first = manager.getDatabase();
    EXPECT_TRUE(manager.openDB());
    EXPECT_EQ(manager.getDatabase(), first);
    manager.closeDB();
    manager.closeDB();
    EXPECT_FALSE(manager.isOpened());
    EXPECT_EQ(manager.getDatabase(), nullptr);
}

TEST_F(Database, ClosedDatabaseReadsEmptyAndWritesNothingAndReopeningKeepsRows)
{
    DBManager& manager = DBManager::getInstance();
    ASSERT_TRUE(manager.openDB());
    registerOneOfEach();
    EXPECT_EQ(catalogueCounts(), (Counts{1, 1, 1, 1}));

    manager.closeDB();
    EXPECT_EQ(catalogueCounts(), (Counts{0, 0, 0, 0}));
    // These writes must vanish. Had any been queued or stored, its count after reopening would be
    // 2 instead of 1.
    registerOneOfEach();

    ASSERT_TRUE(manager.openDB());
    EXPECT_EQ(catalogueCounts(), (Counts{1, 1, 1, 1}));
}

TEST_F(Database, CloseWaitsForBackgroundWorkThatUsesTheConnection)
{
    DBManager& manager = DBManager::getInstance();
    ASSERT_TRUE(manager.openDB());
    {
        DBManager::Use use(manager);
        // While a Use exists, closing is only noted: the connection stays open and writable, and
        // the end of the scope carries out the close.
        manager.closeDB();
        EXPECT_TRUE(manager.isOpened());
        registerOneOfEach();
    }
    EXPECT_FALSE(manager.isOpened());

    // Coming back to the foreground before the work ends cancels the pending close.
    ASSERT_TRUE(manager.openDB());
    {
        DBManager::Use use(manager);
        manager.closeDB();
        EXPECT_TRUE(manager.openDB());
    }
    EXPECT_TRUE(manager.isOpened());
    // The single row of each kind is the one written after closeDB() in the first part, so work
    // done during a pending close is kept.
    EXPECT_EQ(catalogueCounts(), (Counts{1, 1, 1, 1}));
}

TEST_F(Database, FileThatCannotBeOpenedLeavesTheManagerClosed)
{
    // A folder where the database file should be: the open fails.
    base::FileManager::createDirectory(docPath() + "/db/db.sqlite", true);
    EXPECT_FALSE(DBManager::getInstance().openDB());
    EXPECT_FALSE(DBManager::getInstance().isOpened());
    // After a failed open the services give empty lists, just as they do after an ordinary close.
    EXPECT_EQ(catalogueCounts(), (Counts{0, 0, 0, 0}));
}

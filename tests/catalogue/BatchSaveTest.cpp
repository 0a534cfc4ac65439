/*
 * Tests saving a whole package of pictures in one call against saving the same files one at a
 * time. Each comparison starts from an empty catalogue, builds a package in the temporary folder,
 * saves it, and then looks at the rows in the database, the files in the resource folders and
 * whatever stayed in the package. The same steps run for backgrounds, frames and decorations, with
 * switches on Kind choosing the service to call. Further tests make the database refuse a row or
 * close it beforehand, and save while the caller has a transaction open. The database and services
 * are shared, so a fresh start has to come before the package is written.
 */
#include "catalogue/BackgroundsService.h"
#include "catalogue/DecorationService.h"
#include "catalogue/ScreenFrameService.h"
#include "common/CommonUtils.h"
#include "core/DBManager.h"
#include "platform/base/FileManager.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <set>

using base::FileManager;
using testsupport::AppFixture;
using testsupport::TestDevice;

namespace fs = std::filesystem;

namespace {

enum class Kind { Backgrounds, Frames, Decorations };

// Besides labelling failures, the names of backgrounds and frames serve as folder names when a
// thumbnail is looked up among the resources, so they must match the folders on disk.
const char* nameOf(Kind kind)
{
    switch (kind) {
    case Kind::Backgrounds: return "backgrounds";
    case Kind::Frames: return "frames";
    case Kind::Decorations: return "decorations";
    }
    return "";
}

std::string extensionOf(Kind kind)
{
    return kind == Kind::Backgrounds ? ".jpg" : ".png";
}

// Sizes that differ, so every file and thumbnail of a package has bytes of its own.
std::string pictureBytes(Kind kind, int index)
{
    // An index from 0 to 9 gives widths from 640 down to 280, each 40 less than the one before.
    // Two pictures with different indexes can then be told apart by their bytes.
    int width = 640 - 40 * index;
    if (kind == Kind::Backgrounds)
        return testsupport::jpegBytes(width, 960);
    // Frames 960 and 320 high take the two thumbnail sizes.
    return testsupport::pngBytes(width, index % 2 ? 320 : 960, true);
}

// Called by SQLite at each commit, with the counter passed as the untyped argument.
int countCommit(void* commits)
{
    ++*static_cast<int*>(commits);
    // Anything but zero would make SQLite turn the commit into a rollback.
    return 0;
}

// Everything below a folder: relative path -> contents.
using Files = std::map<std::string, std::string>;

// Reads a folder tree into a map, so that two states of the disk can be compared with ==. Folders
// themselves are left out, which means an empty folder makes no difference.
Files filesUnder(const std::string& root)
{
    Files files;
    std::error_code error;
    // With the error code, a root that does not exist gives an empty map instead of an exception.
    // A file that cannot be read is entered as "?", so it still counts as present.
    for (const auto& entry : fs::recursive_directory_iterator(root, error)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] =
                FileManager::contentsAtPath(entry.path().string()).value_or("?");
    }
    return files;
}

// All that a save can change, taken after it is done. Two of these are compared field by field, so
// a failure shows whether rows, resources or leftovers differ.
struct Outcome {
    std::vector<std::string> rows; // "name" or "name:type", in list order
    Files resources;
    Files leftInPackage;
};

} // namespace

// Gives each test an empty catalogue and the helpers to fill a package, save it either way and
// read back the result.
class BatchSave : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        useDevice(TestDevice::DoubleDensityPhone);
        startAfresh();
    }

    // An empty catalogue and resource folders, as after the first run with no starter content.
    void startAfresh()
    {
        // The order matters: the database is closed before the folder is deleted and opened only
        // once the folders exist again. Tests that loop over the kinds call this for each one, so
        // nothing from the previous kind remains.
        DBManager::getInstance().closeDB();
        FileManager::removeItem(docPath());
        for (const auto& folder : {CommonUtils::backgroundResPath(), CommonUtils::frameResPath()})
            FileManager::createDirectory(folder + "/thumbnails", true);
        FileManager::createDirectory(CommonUtils::decorationResPath(), true);
        ASSERT_TRUE(DBManager::getInstance().openDB());
    }

    static std::string resourceFolder(Kind kind)
    {
        switch (kind) {
        case Kind::Backgrounds: return CommonUtils::backgroundResPath();
        case Kind::Frames: return CommonUtils::frameResPath();
        case Kind::Decorations: return CommonUtils::decorationResPath();
        }
        return {};
    }

    static std::string packageFolder() { return CommonUtils::getTmpPath() + "/package"; }

    // Writes a plain package with one picture for each stem and returns the paths in the same
    // order.
    static std::vector<std::string> writePictures(Kind kind, std::initializer_list<const char*> stems)
    {
        FileManager::createDirectory(packageFolder(), true);
        std::vector<std::string> paths;
        for (const char* stem : stems) {
            paths.push_back(packageFolder() + "/" + stem + extensionOf(kind));
            // The path is already in the list, so the index starts at 1: the first picture is 600
            // wide, the second 560. For frames that also alternates the height, 320 and then 960.
            testsupport::writeFile(paths.back(), pictureBytes(kind, int(paths.size())));
        }
        return paths;
    }

    // An unpacked package with the awkward cases among the plain pictures: a name that comes twice
    // (from two folders), a file that is no picture, a name the resource folder already holds, a
    // path with no file, and a stale thumbnail to be replaced.
    static std::vector<std::string> writePackage(Kind kind)
    {
        // Returns eleven paths, in the order they are to be saved. The resource folders must exist
        // and be empty by then, since the taken picture and the stale thumbnail are put there
        // first.
        const std::string ext = extensionOf(kind);
        const std::string package = packageFolder();
        FileManager::createDirectory(package + "/other", true);
        // Made with index 9, while the package's own "taken" has index 4. The bytes differ, so it
        // shows whether the existing picture was kept or replaced.
        testsupport::writeFile(resourceFolder(kind) + "/taken" + ext, pictureBytes(kind, 9));
        // Decorations have no thumbnails folder, so there is nothing to make stale.
        if (kind != Kind::Decorations)
            testsupport::writeFile(thumbnailOf(kind, "p1" + ext), "stale");
        std::vector<std::string> paths;
        // Writing a file and listing its path go together here. The missing picture further down
        // is listed without this, which is what leaves it without a file.
        auto add = [&](const std::string& relative, const std::string& bytes) {
            testsupport::writeFile(package + "/" + relative, bytes);
            paths.push_back(package + "/" + relative);
        };
        for (int i = 0; i < 3; ++i)
            add("p" + std::to_string(i) + ext, pictureBytes(kind, i));
        add("twice" + ext, pictureBytes(kind, 3));
        add("notes" + ext, "not a picture");
        add("taken" + ext, pictureBytes(kind, 4));
        // The same file name as above from another folder and with other bytes, so the contents
        // tell which of the two ended up in the resource folder.
        add("other/twice" + ext, pictureBytes(kind, 5));
        paths.push_back(package + "/missing" + ext);
        for (int i = 6; i < 9; ++i) {
            // One decoration gets a name that makes it a sticky note, so the types in the rows are
            // not all alike.
            std::string ending = kind == Kind::Decorations && i == 7 ? "_note.png" : ext;
            add("q" + std::to_string(i) + ending, pictureBytes(kind, i));
        }
        return paths;
    }

    // The yardstick for the batch. Results are ignored because some of the paths are meant to
    // fail, and what counts is the state afterwards.
    void saveOneByOne(Kind kind, const std::vector<std::string>& paths)
    {
        for (const auto& path : paths) {
            switch (kind) {
            case Kind::Backgrounds: backgrounds.saveBackgroundFile(path); break;
            case Kind::Frames: frames.saveFrameFile(path); break;
            case Kind::Decorations: decorations.saveDecorationFile(path); break;
            }
        }
    }

    void saveAtOnce(Kind kind, const std::vector<std::string>& paths)
    {
        switch (kind) {
        case Kind::Backgrounds: backgrounds.saveBackgroundFiles(paths); break;
        case Kind::Frames: frames.saveFrameFiles(paths); break;
        case Kind::Decorations: decorations.saveDecorationFiles(paths); break;
        }
    }

    // Each checked to come in registration order.
    std::vector<std::string> rows(Kind kind)
    {
        // Names and ids are collected side by side in list order. Backgrounds and frames must also
        // name their thumbnail after the picture, even where no thumbnail could be made.
        std::vector<std::string> names;
        std::vector<int> ids;
        switch (kind) {
        case Kind::Backgrounds:
            for (const auto& record : backgrounds.allBackgrounds()) {
                EXPECT_EQ(record.thumbnail(), record.filename());
                names.push_back(record.filename());
                ids.push_back(record.backgroundID());
            }
            break;
        case Kind::Frames:
            for (const auto& record : frames.allFrames()) {
                EXPECT_EQ(record.thumbnail(), record.filename());
                names.push_back(record.filename());
                ids.push_back(record.frameID());
            }
            break;
        case Kind::Decorations:
            for (const auto& record : decorations.allDecorations()) {
                // The type is added because it is derived from the file name, and a batch has to
                // derive it just as a single save does.
                names.push_back(record.filename() + ":" + std::to_string(record.type()));
                ids.push_back(record.decorationID());
            }
            break;
        }
        // Ids that never fall along the list mean that it follows the order in which the rows were
        // added.
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
        return names;
    }

    Outcome outcome(Kind kind)
    {
        return {rows(kind), filesUnder(CommonUtils::resourceRootPath()), filesUnder(packageFolder())};
    }

    // The pictures directly in the resource folder, to hold against the rows.
    static std::set<std::string> picturesIn(Kind kind)
    {
        // A set, since the order in which a folder lists its files says nothing about the order of
        // the rows.
        std::set<std::string> names;
        for (const auto& name : FileManager::contentsOfDirectory(resourceFolder(kind))) {
            if (name != "thumbnails")
                names.insert(name);
        }
        return names;
    }

    static std::string thumbnailOf(Kind kind, const std::string& name)
    {
        return resourceFolder(kind) + "/thumbnails/" + name;
    }

    BackgroundsService& backgrounds = BackgroundsService::sharedBackgroundsService();
    ScreenFrameService& frames = ScreenFrameService::sharedFramesService();
    DecorationService& decorations = DecorationService::sharedDecorationService();
};

TEST_F(BatchSave, EndsExactlyAsSavingOneFileAfterAnotherWithOneCommit)
{
    for (Kind kind : {Kind::Backgrounds, Kind::Frames, Kind::Decorations}) {
        SCOPED_TRACE(nameOf(kind));
        startAfresh();
        saveOneByOne(kind, writePackage(kind));
        // Taken now, because the next fresh start wipes what it describes.
        Outcome oneByOne = outcome(kind);

        startAfresh();
        // The package is written again with the same names and bytes, as the first round moved
        // files out of it.
        auto paths = writePackage(kind);
        int commits = 0;
        testsupport::LogCapture log;
        // The hook belongs to the connection, which the fresh start has just replaced, so it is
        // set here and not once for the test. It is taken off after the save because it points at
        // a local variable.
        sqlite3_commit_hook(DBManager::getInstance().getDatabase(), countCommit, &commits);
        saveAtOnce(kind, paths);
        sqlite3_commit_hook(DBManager::getInstance().getDatabase(), nullptr, nullptr);
        Outcome atOnce = outcome(kind);

        // One commit for all eleven paths, including those that fail.
        EXPECT_EQ(commits, 1);
        // The pictures and folders handed over for syncing are the real ones.
        for (const auto& line : log.lines())
            EXPECT_EQ(line.find("durable"), std::string::npos) << line;
        EXPECT_EQ(atOnce.rows, oneByOne.rows);
        // Thumbnails compared byte for byte: no side file left, none missing, the same sizes.
        EXPECT_EQ(atOnce.resources, oneByOne.resources);
        EXPECT_EQ(atOnce.leftInPackage, oneByOne.leftInPackage);
        // The case is what it claims to be: the second "twice" and the taken name stay behind
        // (decorations replace instead), and the file that is no picture has a row but no thumbnail.
        if (kind == Kind::Decorations) {
            // Every file was moved, the second "twice" and the taken name included, and the
            // missing one was never there.
            EXPECT_EQ(atOnce.leftInPackage.size(), 0u);
        } else {
            // Eleven paths less the taken name, the second "twice" and the missing file.
            EXPECT_EQ(atOnce.rows.size(), 8u);
            EXPECT_EQ(atOnce.leftInPackage.count("other/twice" + extensionOf(kind)), 1u);
            EXPECT_EQ(atOnce.leftInPackage.count("taken" + extensionOf(kind)), 1u);
            EXPECT_EQ(atOnce.resources.count(std::string(nameOf(kind)) + "/thumbnails/notes" + extensionOf(kind)), 0u);
            EXPECT_NE(atOnce.resources[std::string(nameOf(kind)) + "/thumbnails/p1" + extensionOf(kind)], "stale");
        }
    }
}

// Whether one row is refused or none can be written, the picture and its thumbnail have to agree
// with the table: all three exist or none does.
TEST_F(BatchSave, APictureWhoseRowCannotBeWrittenGoesBackWithoutItsThumbnail)
{
    struct Case {
        Kind kind;
        const char* table;
        bool closedDatabase; // else the row of "b" alone is refused
    };
    const Case cases[] = {
        {Kind::Backgrounds, "backgrounds", false},
        {Kind::Frames, "screen_frames", true},
        {Kind::Decorations, "decorations", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(nameOf(c.kind));
        startAfresh();
        const std::string ext = extensionOf(c.kind);
        // "b" stands in the middle, so there is a row before the refused one and another after it.
        auto paths = writePictures(c.kind, {"a", "b", "c"});
        // A refused row fails the transaction part-way, after rows before it went in.
        std::string trigger = std::string("CREATE TRIGGER refuse BEFORE INSERT ON ") + c.table + " WHEN NEW.filename = 'b"
            + ext + "' BEGIN SELECT RAISE(ABORT, 'refused'); END";
        // ABORT undoes the refused insert alone and keeps the transaction with its earlier rows.
        // That is why "a" can still be registered, and "c" after it.
        ASSERT_TRUE(DBManager::getInstance().execDDL(trigger));
        // Closed only after the trigger is in, since creating it needs the open database. No row
        // can be written then, so all three pictures must go back.
        if (c.closedDatabase)
            DBManager::getInstance().closeDB();

        saveAtOnce(c.kind, paths);

        // Needed in the closed case, as the rows are read from here on.
        DBManager::getInstance().openDB();
        const std::set<std::string> registered = c.closedDatabase ? std::set<std::string>{}
                                                                  : std::set<std::string>{"a" + ext, "c" + ext};
        EXPECT_EQ(picturesIn(c.kind), registered);
        std::vector<std::string> listed;
        // Cuts off the ":type" of a decoration. Other rows have no colon, and then substr takes
        // the whole name.
        for (const auto& row : rows(c.kind))
            listed.push_back(row.substr(0, row.find(':')));
        EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), registered);
        for (const auto& path : paths) {
            std::string name = fs::path(path).filename().string();
            bool isRegistered = registered.count(name) > 0;
            // The two must differ: a registered picture has left the package, and a refused one is
            // back in it.
            EXPECT_NE(FileManager::fileExists(path), isRegistered) << name;
            if (c.kind != Kind::Decorations) {
                EXPECT_EQ(FileManager::fileExists(thumbnailOf(c.kind, name)), isRegistered) << name;
            }
        }
    }
}

TEST_F(BatchSave, RowsGoIntoATransactionTheCallerHasOpenAndLeaveItOpen)
{
    DBManager& database = DBManager::getInstance();
    // Opened by hand, as a caller would who wants rows of its own and the batch to be committed
    // together.
    ASSERT_TRUE(database.execDDL("BEGIN"));
    Background mine;
    mine.setFilename("mine.jpg");
    mine.setThumbnail("mine.jpg");
    // A row of the caller's own, written before the batch, which must survive it and come first in
    // the list.
    backgrounds.saveBackground(mine);

    backgrounds.saveBackgroundFiles(writePictures(Kind::Backgrounds, {"a", "b"}));

    // SQLite switches autocommit off while a transaction is open, so a non-zero value here would
    // mean that the batch had committed or rolled back.
    EXPECT_FALSE(sqlite3_get_autocommit(database.getDatabase())) << "the caller's transaction was ended";
    ASSERT_TRUE(database.execDDL("COMMIT"));
    EXPECT_EQ(rows(Kind::Backgrounds), (std::vector<std::string>{"mine.jpg", "a.jpg", "b.jpg"}));
}

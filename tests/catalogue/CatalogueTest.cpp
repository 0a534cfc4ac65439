/*
 * Tests how backgrounds, frames and decorations get into their tables and how they are listed
 * again. Pictures arrive in two ways: a table is filled from files already lying in the resource
 * folder, or a single file is moved in from the temporary folder and given a row. The tests look
 * at the list of records and at the disk together, because a save changes both. They also fix
 * where the kinds differ: a taken name is refused for backgrounds and frames but replaces the
 * picture of a decoration. The services work on the shared database, which the fixture opens once
 * the folders exist.
 */
#include "catalogue/BackgroundsService.h"
#include "catalogue/DecorationService.h"
#include "catalogue/ScreenFrameService.h"
#include "common/CommonUtils.h"
#include "core/DBManager.h"
#include "platform/base/Bundle.h"
#include "platform/base/FileManager.h"
#include "tests/support/AppFixture.h"
#include "tests/support/RecordNames.h"
#include "tests/support/TestPictures.h"

using base::FileManager;
using testsupport::AppFixture;
using testsupport::TestDevice;

namespace {

// Names of background or frame records, each checked to name its thumbnail after its picture.
template <typename Record> std::vector<std::string> picturesOf(const std::vector<Record>& records)
{
    // Checked here so that each test that lists backgrounds or frames also covers the thumbnail
    // name.
    for (const auto& record : records)
        EXPECT_EQ(record.thumbnail(), record.filename());
    return testsupport::namesOf(records);
}

using Names = std::vector<std::string>;

} // namespace

// Starts each test with empty resource folders and an open database. Decorations get a folder
// without thumbnails.
class Catalogues : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        for (const auto& folder : {CommonUtils::backgroundResPath(), CommonUtils::frameResPath()})
            FileManager::createDirectory(folder + "/thumbnails", true);
        FileManager::createDirectory(CommonUtils::decorationResPath(), true);
        ASSERT_TRUE(DBManager::getInstance().openDB());
    }

    // A picture waiting in the temporary folder, as an unpacked package leaves it.
    std::string unpacked(const std::string& name, const std::string& bytes) const
    {
        // The file keeps its name when it is saved, so the name given here is also the one to look
        // for in the records and the resource folder.
        std::string path = CommonUtils::getTmpPath() + "/" + name;
        testsupport::writeFile(path, bytes);
        return path;
    }

    BackgroundsService& backgrounds = BackgroundsService::sharedBackgroundsService();
    ScreenFrameService& frames = ScreenFrameService::sharedFramesService();
    DecorationService& decorations = DecorationService::sharedDecorationService();
};

TEST_F(Catalogues, FillRegistersThumbnailsThatHaveTheirPicture)
{
    // Backgrounds and frames follow the same rule, so one body serves both, each with its own
    // folder and table.
    for (bool frame : {false, true}) {
        std::string folder = frame ? CommonUtils::frameResPath() : CommonUtils::backgroundResPath();
        // Of these three thumbnails, "a" and "c" get a picture and "b" only a folder of that name.
        // "only-full" is the reverse, a picture without a thumbnail. Only the two complete pairs
        // may be registered.
        for (const char* name : {"a.png", "b.png", "c.png"})
            writePicture(folder + "/thumbnails/" + name);
        writePicture(folder + "/a.png");
        writePicture(folder + "/c.png");
        writePicture(folder + "/only-full.png");
        FileManager::createDirectory(folder + "/b.png", false); // a folder is no picture
        if (frame) {
            frames.initFramesTable();
            EXPECT_EQ(picturesOf(frames.allFrames()), (Names{"a.png", "c.png"}));
        } else {
            backgrounds.initBackgroundsTable();
            EXPECT_EQ(picturesOf(backgrounds.allBackgrounds()), (Names{"a.png", "c.png"}));
        }
    }
}

TEST_F(Catalogues, InstalledPicturesListAfterTheSeededOnesWithThumbnails)
{
    useDevice(TestDevice::DoubleDensityPhone);
    writePicture(CommonUtils::backgroundResPath() + "/seed.jpg");
    writePicture(CommonUtils::backgroundResPath() + "/thumbnails/seed.jpg");
    // Registers the seeded picture, so its row exists before those of the installed ones.
    backgrounds.initBackgroundsTable();

    // "q" is saved before "p" on purpose: sorted by name the list would be the other way round, so
    // it shows the order of saving.
    EXPECT_TRUE(backgrounds.saveBackgroundFile(unpacked("q.jpg", testsupport::jpegBytes(640, 960))));
    EXPECT_TRUE(backgrounds.saveBackgroundFile(unpacked("p.jpg", testsupport::jpegBytes(640, 960))));
    EXPECT_TRUE(frames.saveFrameFile(unpacked("w.png", testsupport::pngBytes(640, 960, true))));

    EXPECT_EQ(picturesOf(backgrounds.allBackgrounds()), (Names{"seed.jpg", "q.jpg", "p.jpg"}));
    EXPECT_EQ(picturesOf(frames.allFrames()), Names{"w.png"});
    for (const char* name : {"q.jpg", "p.jpg"}) {
        EXPECT_TRUE(FileManager::fileExists(CommonUtils::backgroundResPath() + "/" + name));
        EXPECT_TRUE(FileManager::fileExists(CommonUtils::backgroundResPath() + "/thumbnails/" + name));
        // The file is moved, not copied, so nothing may stay in the temporary folder.
        EXPECT_FALSE(FileManager::fileExists(CommonUtils::getTmpPath() + "/" + name));
    }
    EXPECT_TRUE(FileManager::fileExists(CommonUtils::frameResPath() + "/thumbnails/w.png"));
    // The order in the list agrees with the ids, which rise with each picture added.
    auto ids = backgrounds.allBackgrounds();
    EXPECT_LT(ids[0].backgroundID(), ids[1].backgroundID());
    EXPECT_LT(ids[1].backgroundID(), ids[2].backgroundID());
}

TEST_F(Catalogues, TakenNameIsNeitherMovedNorRegisteredForBackgroundsAndFrames)
{
    std::string original = testsupport::jpegBytes(20, 30);
    // The name is taken on disk only, with no row for it. It is the file that must stop the save,
    // not an entry in the table.
    testsupport::writeFile(CommonUtils::backgroundResPath() + "/taken.jpg", original);
    testsupport::writeFile(CommonUtils::frameResPath() + "/taken.jpg", original);
    backgrounds.saveBackgroundFile(unpacked("first.jpg", original));

    // Its size differs from the original's, so the contents tell whether the picture in place was
    // overwritten.
    std::string incoming = unpacked("taken.jpg", testsupport::jpegBytes(40, 60));
    EXPECT_FALSE(backgrounds.saveBackgroundFile(incoming));
    // The same file can be tried again, as the refused save before it left it where it was.
    EXPECT_FALSE(frames.saveFrameFile(incoming));

    EXPECT_EQ(picturesOf(backgrounds.allBackgrounds()), Names{"first.jpg"});
    EXPECT_TRUE(frames.allFrames().empty());
    EXPECT_TRUE(FileManager::fileExists(incoming));
    EXPECT_EQ(FileManager::contentsAtPath(CommonUtils::backgroundResPath() + "/taken.jpg"), original);
}

TEST_F(Catalogues, PictureWithoutThumbnailIsStillRegistered)
{
    // The bytes cannot be decoded, so no thumbnail can be made. The save still succeeds, and the
    // record names a thumbnail that is not on disk.
    EXPECT_TRUE(backgrounds.saveBackgroundFile(unpacked("broken.jpg", "not a picture")));
    EXPECT_EQ(picturesOf(backgrounds.allBackgrounds()), Names{"broken.jpg"});
    EXPECT_FALSE(FileManager::fileExists(CommonUtils::backgroundResPath() + "/thumbnails/broken.jpg"));
}

TEST_F(Catalogues, DecorationKindFollowsTheName)
{
    struct Case {
        const char* name;
        int type;
    };
    // The end of the name decides, with case and extension counting. "bubblenote.png" ends in
    // note.png and is a sticky note, while "notebubble.png" ends in bubble.png and is a speech
    // bubble. "Note.png" and "note.jpg" match neither ending and fall back to sticker.
    const Case cases[] = {
        {"note.png", Decoration::kStickyNote},   {"yellow_note.png", Decoration::kStickyNote},
        {"bubble.png", Decoration::kSpeechBubble}, {"star.png", Decoration::kSticker},
        {"Note.png", Decoration::kSticker},      {"bubblenote.png", Decoration::kStickyNote},
        {"note.jpg", Decoration::kSticker},      {"notebubble.png", Decoration::kSpeechBubble},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decoration::typeForFilename(c.name), c.type) << c.name;
}

TEST_F(Catalogues, DecorationsCarryTheirKindAndTheNoteDefaults)
{
    // The default text is looked up in the bundle, so the strings file is written and the bundle
    // pointed at it before the table is filled.
    testsupport::writeFile(bundleDir() + "/Localizable.strings", "\"decoration.text.default_content\" = \"Hello\";");
    base::Bundle::mainBundle().setResourcePath(bundleDir());
    for (const char* name : {"star.png", "bubble.png", "yellow_note.png"})
        writePicture(CommonUtils::decorationResPath() + "/" + name);
    decorations.initDecorationsTable();

    auto listed = decorations.allDecorations();
    ASSERT_EQ(listed.size(), 3u);
    // Filling the table goes by name and not by the order of writing above: bubble, star,
    // yellow_note.
    const int expectedTypes[] = {Decoration::kSpeechBubble, Decoration::kSticker, Decoration::kStickyNote};
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].type(), expectedTypes[i]) << listed[i].filename();
        // The text, colour and font are the same for all three, so stickers and bubbles carry the
        // note defaults too.
        EXPECT_EQ(listed[i].text(), "Hello");
        EXPECT_EQ(listed[i].textColor(), ui::Color::black());
        EXPECT_EQ(listed[i].textFont(), ui::Font("MarkerFelt-Thin", 16));
        // An id other than zero shows that the record was read back from its row.
        EXPECT_NE(listed[i].decorationID(), 0);
    }
}

TEST_F(Catalogues, DecorationWithATakenNameReplacesThePictureWithoutANewRow)
{
    decorations.saveDecorationFile(unpacked("star.png", testsupport::pngBytes(10, 10, true)));
    // Another size than the first picture, so its bytes show which of the two is in the folder.
    std::string replacement = testsupport::pngBytes(30, 30, true);
    EXPECT_TRUE(decorations.saveDecorationFile(unpacked("star.png", replacement)));

    auto listed = decorations.allDecorations();
    // The second save succeeds but finds the name already registered, so there is still a single
    // row.
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].filename(), "star.png");
    EXPECT_EQ(FileManager::contentsAtPath(CommonUtils::decorationResPath() + "/star.png"), replacement);
    EXPECT_FALSE(FileManager::fileExists(CommonUtils::getTmpPath() + "/star.png"));
}

TEST_F(Catalogues, FailedDecorationMoveRegistersNothingAndKeepsThePictureInPlace)
{
    std::string original = testsupport::pngBytes(10, 10, true);
    decorations.saveDecorationFile(unpacked("star.png", original));
    EXPECT_FALSE(decorations.saveDecorationFile(CommonUtils::getTmpPath() + "/missing.png"));
    // The first save moved star.png out of the temporary folder, so this path has no file either.
    // Its name is taken, though, and the picture in place must not be removed before the new one
    // is known to be there.
    EXPECT_FALSE(decorations.saveDecorationFile(CommonUtils::getTmpPath() + "/star.png"));
    EXPECT_EQ(decorations.allDecorations().size(), 1u);
    EXPECT_EQ(FileManager::contentsAtPath(CommonUtils::decorationResPath() + "/star.png"), original);
}

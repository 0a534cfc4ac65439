// Every fault and bad input the application meets from the network, the content server, a package
// or the disk, one row each: the input, the outcome the user sees, and afterwards the check that
// nothing was lost. The rows run on the download screen against the loopback content server, over
// a device that already holds an installed package, saved preferences and a saved wallpaper.

#include "tests/packages/DownloadFixture.h"

#include "catalogue/BackgroundsService.h"
#include "catalogue/DecorationService.h"
#include "catalogue/InstallationJournal.h"
#include "catalogue/ScreenFrameService.h"
#include "common/CommonUtils.h"
#include "core/AppPreference.h"
#include "packages/PackageService.h"
#include "platform/base/FileManager.h"
#include "platform/media/Image.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/ui/controls/ProgressView.h"
#include "tests/support/RecordNames.h"
#include "tests/support/TestPictures.h"

#include <QBuffer>
#include <QImage>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>

using base::FileManager;
using contentserver::Fault;
using packagestest::picture;
using testsupport::ZipBuilder;
using Names = std::vector<std::string>;

namespace {

namespace fs = std::filesystem;

constexpr const char* kListPath = "pindrel/resources/get_res_lists.php";
constexpr const char* kPackage = "pack.zip";

Names sorted(Names names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// Files of a resource folder, its thumbnails folder left out.
Names picturesIn(const std::string& folder)
{
    Names names;
    for (const auto& name : FileManager::contentsOfDirectory(folder)) {
        if (name != "thumbnails")
            names.push_back(name);
    }
    return sorted(names);
}

std::string listEntry(const std::string& filename, const std::string& extra = "\"type\": 1")
{
    return "{\"filename\": \"" + filename + "\", \"size\": \"12 KB\", \"description\": \"Pictures\", " + extra + "}";
}

// The disk refuses to grow any file beyond the limit while this lives, as a full one would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit small = saved_;
        // Just the soft limit drops. The hard limit keeps its value, which lets the destructor
        // raise the soft one again without special rights.
        small.rlim_cur = bytes;
        // The signal's default action ends the process. Ignored, it leaves the write to fail with
        // the error "file too large", which the application can then handle. This has to be in
        // place before the limit is.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    ~FileSizeLimit()
    {
        // The limit goes first: were the old handler back while the limit still held, a write in
        // between could end the test run.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit and the handler a second time, perhaps while another limit is
    // in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// A PNG written without compression: large on disk, yet tiny once deflated in an archive.
std::string uncompressedPng(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(40, 90, 200, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // For PNG, quality 100 means no compression. At 512 by 512 with four bytes a pixel the file
    // takes a little over 1 MiB, while its single colour deflates to a small fraction of that.
    image.save(&buffer, "PNG", 100);
    return bytes.toStdString();
}

std::uint32_t crc32Of(const std::string& bytes)
{
    // The CRC-32 that PNG chunks carry, computed bit by bit from the low end. The register starts
    // with all bits set and is inverted at the end, so empty input gives 0.
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied just when the bit shifted out is 1.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value)
{
    // Highest byte first, as PNG stores its numbers: 100000, which is 0x000186a0, becomes 00 01 86
    // a0. The four bytes must already exist, since they are overwritten in place.
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = char((value >> (24 - 8 * i)) & 0xff);
}

std::uint32_t littleEndianAt(const std::string& bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    // Starts at the last byte, the most significant one, and shifts it up as the lower ones
    // follow: 14 00 with a count of 2 gives 20. A count above 4 would push bytes out of the
    // result.
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return value;
}

void putLittleEndian(std::string& bytes, std::size_t at, std::uint32_t value, int count)
{
    // The counterpart of littleEndianAt: 20 with a count of 2 is written as 14 00. Bits above the
    // count are dropped.
    for (int i = 0; i < count; ++i)
        bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xff);
}

// A PNG whose header declares the height; its data holds two rows.
std::string pngDeclaring(int width, std::uint32_t height)
{
    QImage rows(width, 2, QImage::Format_ARGB32);
    rows.fill(QColor(10, 200, 30));
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    rows.save(&buffer, "PNG");
    std::string png = encoded.toStdString();
    // Signature, then the header chunk: length, "IHDR", width, height, ..., its CRC at 29.
    constexpr std::size_t kHeightAt = 20;
    // The checksum covers the chunk's type and its 13 data bytes but not the length in front of
    // them, so it runs over 29 - 12 = 17 bytes.
    constexpr std::size_t kHeaderChunkAt = 12;
    constexpr std::size_t kHeaderCrcAt = 29;
    putBigEndian(png, kHeightAt, height);
    // Computed after the height is patched. With the old checksum a decoder could reject the
    // header as damaged and never come to the declared size.
    putBigEndian(png, kHeaderCrcAt, crc32Of(png.substr(kHeaderChunkAt, kHeaderCrcAt - kHeaderChunkAt)));
    return png;
}

// The overlapping-entry bomb: one deflated run of zeros, and many directory entries (their names
// of one length) that all point at it, each unpacking to the whole run.
std::string overlappingBomb(int entries, std::size_t unpackedBytes)
{
    // One real entry supplies the compressed run and a directory record to copy. With 20 entries
    // of 16 MiB, the archive claims 320 MiB while holding the run once.
    std::string archive = ZipBuilder().add("b00.png", std::string(unpackedBytes, '\0')).bytes();
    // The end record has this size as long as the archive carries no comment; its field at offset
    // 16 says where the directory starts.
    constexpr std::size_t kEndRecordSize = 22;
    const std::size_t end = archive.size() - kEndRecordSize;
    const std::size_t directoryAt = littleEndianAt(archive, end + 16, 4);
    // With a single entry, the whole directory is this one record, and the entry's name follows
    // its 46 fixed bytes.
    const std::string record = archive.substr(directoryAt, end - directoryAt);
    const std::string endRecord = archive.substr(end);
    constexpr std::size_t kNameAt = 46;
    // Cuts off the directory and the end record but keeps the entry's data, at which the copied
    // records go on pointing.
    archive.resize(directoryAt);
    for (int index = 0; index < entries; ++index) {
        std::string copy = record;
        // Two digits keep the name at its original length: replacing b00 by b07 leaves .png behind
        // it. This holds up to 100 entries; b100 would overwrite the dot.
        std::string name = "b" + std::string(index < 10 ? "0" : "") + std::to_string(index);
        copy.replace(kNameAt, name.size(), name);
        archive += copy;
    }
    std::string patchedEnd = endRecord;
    // The end record states the number of entries twice, for this disk and in total, and then the
    // directory's size. The directory still starts at the same place, so the offset at 16 stays as
    // it is.
    putLittleEndian(patchedEnd, 8, std::uint32_t(entries), 2);
    putLittleEndian(patchedEnd, 10, std::uint32_t(entries), 2);
    putLittleEndian(patchedEnd, 12, std::uint32_t(record.size() * std::size_t(entries)), 4);
    return archive + patchedEnd;
}

// Every file below the folder whose name says it is half-written.
Names halfWrittenFilesBelow(const std::string& folder)
{
    Names found;
    std::error_code error;
    // Errors go into the variable instead of being thrown. A folder that cannot be opened gives an
    // empty list, and an error on the way ends the walk with what was found so far.
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        std::string name = it->path().filename().string();
        // Searching backwards from position 0 matches just the start of the name; the other marks
        // may stand anywhere in it. The dot after pref.plist keeps the preference file itself out
        // while its side files are caught.
        bool sideFile = name.find(".download") != std::string::npos || name.find(".part") != std::string::npos
            || name.rfind(".saving-", 0) == 0 || name.find("pref.plist.") != std::string::npos;
        if (sideFile)
            found.push_back(it->path().string());
    }
    return found;
}

class FaultTableTest;

struct FaultRow {
    // Also becomes the end of the test's name, so it has to be unique among the rows and made of
    // letters, digits and underscores.
    const char* name;
    // Arranges the fault and runs the application into it.
    std::function<void(FaultTableTest&)> input;
    // What the user is left with.
    std::function<void(FaultTableTest&)> outcome;
};

// GoogleTest finds this function by its name and signature and uses it to print the parameter;
// otherwise it would dump the row's bytes.
void PrintTo(const FaultRow& row, std::ostream* out)
{
    *out << row.name;
}

// The rows are free lambdas, not members, so the fixture's helpers they call are made public here,
// and the class's own members are public for the same reason. One object serves a row from its
// input to the check that nothing was lost.
class FaultTableTest : public packagestest::DownloadFixture, public ::testing::WithParamInterface<FaultRow> {
public:
    using DownloadFixture::accessoryAt;
    using DownloadFixture::advance;
    using DownloadFixture::docPath;
    using DownloadFixture::finishedDownloads;
    using DownloadFixture::log;
    using DownloadFixture::offer;
    using DownloadFixture::openList;
    using DownloadFixture::packagePath;
    using DownloadFixture::requestsFor;
    using DownloadFixture::runUntil;
    using DownloadFixture::screen;
    using DownloadFixture::server;
    using DownloadFixture::settle;
    using DownloadFixture::tapAccessoriesAtOnce;
    using DownloadFixture::tapAccessory;
    using DownloadFixture::temporaryFolderNames;
    using DownloadFixture::writeArchiveBytes;
    using DownloadFixture::writeListBody;

    // Builds the state that must survive: an installed package, a stored preference and a
    // wallpaper. The bytes of the last two are kept for comparison in expectNothingLost().
    void SetUp() override
    {
        DownloadFixture::SetUp();
        offer({"earlier.zip"}, {"earlier.jpg"});
        openList();
        tapAccessory(0);
        settle();
        ASSERT_EQ(statusOf("earlier.zip"), Package::kInstalled);

        AppPreference& preferences = AppPreference::sharedAppPreference();
        preferences.putValue("1.1.0", "CURRENT_VERSION");
        preferences.putValue("kept", "EarlierChoice");
        preferences.save();
        expectedPreferences = FileManager::contentsAtPath(preferences.prefFilePath()).value_or("");
        // An unreadable file would give an empty string here, and the later comparison would rest
        // on nothing.
        ASSERT_FALSE(expectedPreferences.empty());

        auto saved = media::PhotoAlbum::writeImageToSavedPhotosAlbum(wallpaper());
        ASSERT_TRUE(saved.saved) << saved.error;
        earlierWallpaper = saved.path;
        earlierWallpaperBytes = FileManager::contentsAtPath(saved.path).value_or("");
        // Taken last, so that newLogLines() leaves out whatever the preparation itself logged.
        logLinesBefore = log().lines().size();
    }

    void TearDown() override
    {
        // Answers the server still holds back are let go before the fixture is taken apart, also
        // when a row ended early.
        server().releaseStalls();
        DownloadFixture::TearDown();
    }

    static media::Image wallpaper()
    {
        return *media::Image::fromData(testsupport::pngBytes(64, 96, false));
    }

    // ---- Inputs.

    // The archive offered as a background package and downloaded.
    void downloadArchive(const std::string& bytes)
    {
        offer({kPackage}, {});
        // Written after the offer, so that these bytes are what the server hands out under the
        // listed name.
        writeArchiveBytes(kPackage, bytes);
        downloadPackage();
    }

    // A good package of two pictures, answered with the fault.
    void downloadWithFault(Fault fault)
    {
        offer({kPackage}, {"one.jpg", "two.jpg"});
        // In place before the package is tapped; the list itself is still answered normally.
        server().setFault(packagePath(kPackage), fault);
        downloadPackage();
    }

    void downloadPackage()
    {
        openList();
        // Found by name, because the package's place depends on what else the list holds.
        tapAccessory(rowOf(kPackage));
        settle();
    }

    // An archive of the pictures with the extra entries after them.
    static std::string archiveOf(const Names& pictures, const std::function<void(ZipBuilder&)>& extra = {})
    {
        ZipBuilder archive;
        for (const auto& name : pictures)
            archive.add(name, picture(name));
        // The extras follow the pictures, which matters where two entries share a name and the
        // first one has to win.
        if (extra)
            extra(archive);
        return archive.bytes();
    }

    // Written, then damaged in place.
    std::string damagedArchive(const ZipBuilder& archive, const std::function<bool(const std::string&)>& damage)
    {
        // The damage is done to a file in the scratch folder, apart from the application's data,
        // and the bytes are read back for the server. A failed write or damage is reported as a
        // test failure here and does not stop the row.
        std::string path = scratch.path() + "/damaged.zip";
        EXPECT_TRUE(archive.writeTo(path));
        EXPECT_TRUE(damage(path));
        return FileManager::contentsAtPath(path).value_or("");
    }

    // ---- Outcomes.

    int rowOf(const std::string& filename) const
    {
        const auto& packages = *screen().packages();
        for (std::size_t row = 0; row < packages.size(); ++row) {
            // The first match counts. Where a package is listed twice, the row that checks its
            // second place looks there directly.
            if (packages[row]->filename() == filename)
                return static_cast<int>(row);
        }
        ADD_FAILURE() << filename << " is not listed";
        return -1;
    }

    int statusOf(const std::string& filename) const
    {
        int row = rowOf(filename);
        // A name that is not listed has already been reported by rowOf(); its -1 must not be used
        // as an index, where it would turn into a huge number.
        return row < 0 ? 0 : screen().packages()->at(static_cast<std::size_t>(row))->status();
    }

    Names newLogLines() const { return Names(log().lines().begin() + long(logLinesBefore), log().lines().end()); }

    static Names backgroundRows()
    {
        return sorted(testsupport::namesOf(BackgroundsService::sharedBackgroundsService().allBackgrounds()));
    }

    static Names savedPackageNames()
    {
        return testsupport::namesOf(PackageService::sharedPackageService().allSavedPackages());
    }

    // Installed with exactly these backgrounds added; the temporary files gone.
    void expectInstalled(const Names& added)
    {
        EXPECT_EQ(statusOf(kPackage), Package::kInstalled);
        Names expected = added;
        expected.push_back("earlier.jpg");
        EXPECT_EQ(backgroundRows(), sorted(expected));
        EXPECT_EQ(savedPackageNames(), (Names{"earlier.zip", kPackage}));
        // One download from SetUp and one from the row.
        EXPECT_EQ(finishedDownloads(), 2);
        EXPECT_EQ(temporaryFolderNames(), Names{});
    }

    // Back to its download button with the line logged, nothing of it installed or recorded.
    void expectRefused(const std::string& logLine, const Names& leftInTemporaryFolder = {})
    {
        EXPECT_EQ(statusOf(kPackage), Package::kAvailable);
        // Exactly one line: a second message about the same failure, or a different one, fails the
        // row.
        EXPECT_EQ(newLogLines(), Names{logLine});
        EXPECT_EQ(backgroundRows(), Names{"earlier.jpg"});
        EXPECT_EQ(savedPackageNames(), Names{"earlier.zip"});
        // Just the download from SetUp; the refused one must not be counted as finished.
        EXPECT_EQ(finishedDownloads(), 1);
        // The client lets go of a cancelled transfer's side file on its own thread.
        runUntil([&] { return temporaryFolderNames() == leftInTemporaryFolder; }, 2);
        EXPECT_EQ(temporaryFolderNames(), leftInTemporaryFolder);
    }

    // The list shown before the bad one came stays as it was.
    void expectEarlierListKept()
    {
        // Stops here on any other size, because the next lines read the first package. Several of
        // the bad lists name a second package, which would show up as a second row.
        ASSERT_EQ(screen().packages()->size(), 1u);
        EXPECT_EQ(screen().packages()->at(0)->filename(), "earlier.zip");
        EXPECT_EQ(screen().packages()->at(0)->status(), Package::kInstalled);
    }

    Names listedNames() const
    {
        Names names;
        for (const auto& package : *screen().packages())
            names.push_back(package->filename());
        return names;
    }

    // Replaces the preference file, as a damaged disk or another program would, and loads it.
    std::optional<base::PropertyDictionary> loadPreferencesFrom(const std::string& bytes)
    {
        testsupport::writeFile(AppPreference::sharedAppPreference().prefFilePath(), bytes);
        // From now on the new bytes are the ones that must survive, so expectNothingLost() checks
        // that loading a file, even an unreadable one, does not rewrite it.
        expectedPreferences = bytes;
        // A fresh object reads the disk, so nothing the shared preferences already hold in memory
        // can answer instead.
        return AppPreference().load();
    }

    // ---- Nothing lost.

    void expectNothingLost()
    {
        // Three folders, each paired with the names its service has in the catalogue. Reading the
        // services comes before listing the folders, so a repair done on reading is already
        // finished.
        for (const auto& [folder, rows] :
             {std::pair{CommonUtils::backgroundResPath(),
                        testsupport::namesOf(BackgroundsService::sharedBackgroundsService().allBackgrounds())},
              std::pair{CommonUtils::frameResPath(),
                        testsupport::namesOf(ScreenFrameService::sharedFramesService().allFrames())},
              std::pair{CommonUtils::decorationResPath(),
                        testsupport::namesOf(DecorationService::sharedDecorationService().allDecorations())}}) {
            EXPECT_EQ(picturesIn(folder), sorted(rows)) << "every row has its picture and every picture its row";
        }
        EXPECT_TRUE(FileManager::fileExists(CommonUtils::backgroundResPath() + "/thumbnails/earlier.jpg"));
        // Stands first because it was installed first; packages a row installed may follow it.
        EXPECT_EQ(savedPackageNames().at(0), "earlier.zip");
        EXPECT_EQ(halfWrittenFilesBelow(dataDir()), Names{});
        // A missing file reads as no value, which does not equal the expected bytes, so deletion
        // is caught as well as change.
        EXPECT_EQ(FileManager::contentsAtPath(AppPreference::sharedAppPreference().prefFilePath()), expectedPreferences);
        EXPECT_EQ(FileManager::contentsAtPath(earlierWallpaper), earlierWallpaperBytes);
    }

    std::string expectedPreferences;
    std::string earlierWallpaper;
    std::string earlierWallpaperBytes;
    std::size_t logLinesBefore = 0;
    testsupport::TemporaryFolder scratch;
};

TEST_P(FaultTableTest, EndsInItsOutcomeAndLosesNothing)
{
    // A failed ASSERT inside a row's lambda leaves just that lambda, so the outcome and the final
    // check still run and report.
    GetParam().input(*this);
    GetParam().outcome(*this);
    expectNothingLost();
}

// ---- The rows.

using T = FaultTableTest;

std::vector<FaultRow> transferRows()
{
    return {
        {"DroppedInMidBody", [](T& t) { t.downloadWithFault(Fault::DropMidBody); },
         [](T& t) { t.expectRefused("Download failure"); }},
        {"StalledPastTheTimeOut",
         [](T& t) {
             t.downloadWithFault(Fault::Stall);
             // One second short of the time-out the transfer must still be running; two more
             // seconds take the clock one second past it.
             t.advance(DownloadViewController::kPackageTimeOutSeconds - 1);
             EXPECT_EQ(t.statusOf(kPackage), Package::kDownloading) << "not before the time-out";
             t.advance(2);
         },
         [](T& t) { t.expectRefused("Download failure"); }},
        {"WrongContentLength", [](T& t) { t.downloadWithFault(Fault::WrongLength); },
         [](T& t) { t.expectRefused("Download failure"); }},
        // The error page is smaller than any package: it stays where it landed, with its empty folder.
        {"ErrorPage500AsAPackage", [](T& t) { t.downloadWithFault(Fault::ErrorPage500); },
         [](T& t) { t.expectRefused("File is corrupted!", {"pack", kPackage}); }},
        {"HtmlPageWith200AsAPackage",
         [](T& t) { t.downloadArchive("<html><body>Sign in to the network" + std::string(12000, ' ') + "</body></html>"); },
         [](T& t) { t.expectRefused("File is corrupted!"); }},
        {"SamePackageDownloadedTwiceAtOnce",
         [](T& t) {
             // Listed twice, both rows tapped before either transfer ends.
             t.offer({kPackage}, {"one.jpg"});
             // Replaces the list the offer wrote: earlier.zip in row 0 and the same package in
             // rows 1 and 2.
             t.writeListBody("[" + listEntry("earlier.zip") + ", " + listEntry(kPackage) + ", " + listEntry(kPackage) + "]");
             // The stall keeps the transfer open, so that all three taps fall within it. Without
             // it a quick answer could finish between two taps.
             t.server().setFault(t.packagePath(kPackage), Fault::Stall);
             t.openList();
             // The first listing, the second listing of the same file, and the first again;
             // together they may cause one request.
             t.tapAccessoriesAtOnce({1, 2, 1});
             // Released once the transfer has reached the server's stall.
             t.runUntil([&] {
                 // The row shows a progress bar just while it downloads; any other accessory makes
                 // the cast null and the wait goes on. Progress above zero means that data has
                 // arrived.
                 auto* bar = dynamic_cast<ui::ProgressView*>(t.accessoryAt(1));
                 return bar && bar->progress() > 0;
             });
             t.server().releaseStalls();
             t.runUntil([&] { return t.statusOf(kPackage) != Package::kDownloading; });
             t.settle();
         },
         [](T& t) {
             EXPECT_EQ(t.requestsFor(std::string("/") + kPackage).size(), 1u);
             // The second listing was never downloaded separately, yet it has to show the package
             // as installed too.
             EXPECT_EQ(t.screen().packages()->at(2)->status(), Package::kInstalled);
             t.expectInstalled({"one.jpg"});
         }},
    };
}

std::vector<FaultRow> archiveRows()
{
    // One bad entry condemns the whole package: the good.jpg next to it must not be installed
    // either.
    auto corrupted = [](T& t) { t.expectRefused("File is corrupted!"); };
    // Here the odd entry is passed over and the rest of the package installs.
    auto onlyGoodInstalled = [](T& t) { t.expectInstalled({"good.jpg"}); };
    // Changes the size recorded for bad.jpg and leaves its data alone. The rows claim 100 bytes
    // too many and then the largest 32-bit value.
    auto declaring = [](std::uint32_t size) {
        // The size is captured by value because the returned function runs long after this call
        // has ended.
        return [size](T& t) {
            ZipBuilder archive;
            archive.add("good.jpg", picture("good.jpg")).add("bad.jpg", picture("bad.jpg"));
            t.downloadArchive(t.damagedArchive(
                archive, [&](const std::string& path) { return ZipBuilder::setDeclaredSize(path, "bad.jpg", size); }));
        };
    };
    return {
        {"TruncatedArchive",
         [](T& t) {
             std::string whole = T::archiveOf({"good.jpg", "other.jpg"});
             // Keeps the first two thirds. A zip archive has its directory at the end, so the cut
             // takes that away along with the last data.
             t.downloadArchive(whole.substr(0, whole.size() * 2 / 3));
         },
         corrupted},
        {"BadCrc",
         [](T& t) {
             ZipBuilder archive;
             // The damaged entry is stored, not deflated: there is no decompressor to stumble over
             // the changed data, so the checksum has to reveal it.
             archive.add("good.jpg", picture("good.jpg")).add("bad.jpg", picture("bad.jpg"), ZipBuilder::Method::Stored);
             t.downloadArchive(t.damagedArchive(
                 archive, [](const std::string& path) { return ZipBuilder::corruptEntryData(path, "bad.jpg"); }));
         },
         corrupted},
        {"DeclaredLengthLies", declaring(static_cast<std::uint32_t>(picture("bad.jpg").size() + 100)), corrupted},
        {"EntryDeclaringFourGigabytes", declaring(0xffffffffu), corrupted},
        {"EncryptedEntry",
         [](T& t) {
             t.downloadArchive(T::archiveOf({"good.jpg"}, [](ZipBuilder& archive) {
                 archive.addEntry({"bad.jpg", picture("bad.jpg"), ZipBuilder::Method::Deflated, false, "secret"});
             }));
         },
         corrupted},
        {"SymbolicLinkEntry",
         [](T& t) {
             t.downloadArchive(T::archiveOf({"good.jpg"}, [](ZipBuilder& archive) {
                 // The content of a link entry is the path it points to. It must not appear among
                 // the backgrounds, neither as a link nor as a file with that text.
                 archive.addEntry({"link.jpg", "/etc/passwd", ZipBuilder::Method::Stored, true, ""});
             }));
         },
         onlyGoodInstalled},
        {"TwoEntriesOfOneName",
         [](T& t) {
             // The second good.jpg holds a different picture, so the bytes found after installing
             // tell which of the two was kept.
             t.downloadArchive(T::archiveOf({"good.jpg"}, [](ZipBuilder& archive) { archive.add("good.jpg", picture("x")); }));
         },
         [](T& t) {
             t.expectInstalled({"good.jpg"});
             EXPECT_EQ(FileManager::contentsAtPath(CommonUtils::backgroundResPath() + "/good.jpg"), picture("good.jpg"));
         }},
        {"EntriesNamedOutsideTheFolder",
         [](T& t) {
             t.downloadArchive(T::archiveOf({"good.jpg"}, [](ZipBuilder& archive) {
                 // A step up to the parent folder, an absolute path, and the step up written with
                 // backslashes. Each is left out while good.jpg installs.
                 for (const char* name : {"../x.png", "/tmp/x.png", "a\\..\\x.png"})
                     archive.add(name, picture(name));
             }));
         },
         [](T& t) {
             t.expectInstalled({"good.jpg"});
             for (const auto& outside : {t.docPath() + "/x.png", CommonUtils::getTmpPath() + "/x.png",
                                         std::string("/tmp/x.png")})
                 EXPECT_FALSE(FileManager::fileExists(outside)) << outside;
         }},
        {"OverlappingEntryZipBomb", [](T& t) { t.downloadArchive(overlappingBomb(20, 16u << 20)); }, corrupted},
        {"TenThousandEntries",
         [](T& t) {
             t.downloadArchive(T::archiveOf({"good.jpg"}, [](ZipBuilder& archive) {
                 // Counts from 1 to 9999, which makes 10000 entries together with good.jpg.
                 for (int i = 1; i < 10000; ++i)
                     archive.add(std::to_string(i) + ".jpg", "x", ZipBuilder::Method::Stored);
             }));
         },
         [](T& t) {
             EXPECT_EQ(t.statusOf(kPackage), Package::kInstalled);
             // The 10000 entries of the archive and earlier.jpg. The content "x" is no picture,
             // but the entries get their rows all the same.
             EXPECT_EQ(T::backgroundRows().size(), 10001u);
             EXPECT_EQ(t.temporaryFolderNames(), Names{});
         }},
        {"PictureDeclaringTenGigapixels",
         [](T& t) {
             t.downloadArchive(
                 T::archiveOf({"good.jpg"}, [](ZipBuilder& archive) { archive.add("huge.png", pngDeclaring(100000, 100000)); }));
         },
         [](T& t) {
             // The picture is installed like any other, but it gets no thumbnail: decoding 100000
             // by 100000 pixels, ten thousand million of them, must not be attempted successfully
             // or otherwise leave a file.
             t.expectInstalled({"good.jpg", "huge.png"});
             EXPECT_FALSE(FileManager::fileExists(CommonUtils::backgroundResPath() + "/thumbnails/huge.png"));
         }},
        {"NoPictureUnderPngName",
         [](T& t) {
             t.downloadArchive(
                 T::archiveOf({"good.jpg"}, [](ZipBuilder& archive) { archive.add("text.png", "plain text, no picture"); }));
         },
         [](T& t) {
             // The name alone decides that the entry is taken as a background; its content then
             // yields no thumbnail.
             t.expectInstalled({"good.jpg", "text.png"});
             EXPECT_FALSE(FileManager::fileExists(CommonUtils::backgroundResPath() + "/thumbnails/text.png"));
         }},
    };
}

std::vector<FaultRow> listRows()
{
    auto earlierKept = [](T& t) { t.expectEarlierListKept(); };
    // Captures the text by value, since the row runs after listRows() has returned.
    auto listBody = [](std::string body) { return [body](T& t) { t.writeListBody(body); t.openList(); }; };
    std::string nested = std::string(2000, '[') + std::string(2000, ']');
    return {
        {"ErrorPage500AsTheList",
         [](T& t) {
             // A proper list that would add new.zip. The fault answers in its place, so a single
             // row afterwards shows that the earlier list was kept.
             t.writeListBody("[" + listEntry("earlier.zip") + ", " + listEntry("new.zip") + "]");
             t.server().setFault(kListPath, Fault::ErrorPage500);
             t.openList();
         },
         earlierKept},
        {"HtmlPageWith200AsTheList", listBody("<html><body>Sign in to the network</body></html>"), earlierKept},
        {"JsonNested2000Deep", listBody(nested), earlierKept},
        // QJsonDocument refuses the whole document for a number out of range.
        {"NumberOutOfRange", listBody("[" + listEntry("earlier.zip") + ", " + listEntry("new.zip", "\"type\": 1e400") + "]"),
         earlierKept},
        {"LoneSurrogate", listBody("[" + listEntry("earlier.zip") + ", " + listEntry("new\\ud800.zip") + "]"),
         [](T& t) { EXPECT_EQ(t.listedNames(), (Names{"earlier.zip", "new\xEF\xBF\xBD.zip"})); }},
        {"HundredThousandPackages",
         [](T& t) {
             std::string body = "[" + listEntry("earlier.zip");
             // Runs to 99999, which with earlier.zip in front makes 100000 packages.
             for (int i = 1; i < 100000; ++i)
                 body += ", " + listEntry("p" + std::to_string(i) + ".zip");
             t.writeListBody(body + "]");
             t.openList();
         },
         [](T& t) {
             ASSERT_EQ(t.screen().packages()->size(), 100000u);
             EXPECT_EQ(t.statusOf("earlier.zip"), Package::kInstalled);
             // The last entry of the list, so the whole of it was read and not just a beginning.
             EXPECT_EQ(t.statusOf("p99999.zip"), Package::kAvailable);
         }},
        {"FileNamesThatCannotNameAFile",
         listBody("[" + listEntry("earlier.zip") + ", " + listEntry("../../x.zip") + ", " + listEntry("") + ", "
                  + listEntry(std::string(296, 'n') + ".zip") + ", " + listEntry("good.zip") + "]"),
         [](T& t) {
             // Dropped one by one: the path that climbs out, the empty name, and the name of 296 +
             // 4 = 300 characters, more than the 255 bytes common file systems allow. The good
             // entries on both sides of them stay.
             EXPECT_EQ(t.listedNames(), (Names{"earlier.zip", "good.zip"}));
             EXPECT_EQ(t.temporaryFolderNames(), Names{});
         }},
    };
}

std::vector<FaultRow> propertyListRows()
{
    // A file that cannot be read starts the store empty; the file itself is left as it is.
    auto readsAsNothing = [](std::string bytes) {
        // The outcome is empty because expectNothingLost() does the rest: it compares the file
        // with the bytes written here. The name is filled in by the helper below.
        return FaultRow{"", [bytes](T& t) { EXPECT_EQ(t.loadPreferencesFrom(bytes), std::nullopt); }, [](T&) {}};
    };
    auto named = [](const char* name, FaultRow row) {
        row.name = name;
        return row;
    };
    std::string whole = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>CURRENT_VERSION</key>"
                        "<string>1.1.0</string></dict></plist>\n";
    return {
        named("EmptyPropertyList", readsAsNothing("")),
        named("TruncatedPropertyList", readsAsNothing(whole.substr(0, whole.size() / 2))),
        named("BinaryGarbagePropertyList", readsAsNothing(std::string("bplist00\xff\x13\x00\x7f garbage", 20))),
        {"PropertyListWithEntities",
         [](T& t) {
             std::string secret = t.scratch.path() + "/secret.txt";
             // The file really exists, so an entity that was fetched would bring its text into the
             // value instead of failing unnoticed.
             testsupport::writeFile(secret, "the secret");
             // Each level repeats the one before ten times: 10 letters, then 100, then 1000 for
             // the entity used in the value.
             std::string laughs = "<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                  "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">";
             auto loaded = t.loadPreferencesFrom(
                 "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [<!ENTITY secret SYSTEM \"file://" + secret + "\">" + laughs
                 + "]>\n<plist version=\"1.0\"><dict><key>Secret</key><string>&secret;</string><key>Laughs</key>"
                   "<string>&c;</string></dict></plist>\n");
             // Neither fetched nor expanded: a document that declares entities is refused whole.
             EXPECT_EQ(loaded, std::nullopt);
         },
         [](T&) {}},
    };
}

std::vector<FaultRow> diskRows()
{
    return {
        {"DiskRefusesWritesWhilePackageInstalls",
         [](T& t) {
             // The archive arrives whole, but its large picture cannot be written out.
             std::string archive = T::archiveOf({"good.jpg"}, [](ZipBuilder& zip) { zip.add("large.png", uncompressedPng(512, 512)); });
             // The archive has to fit under the limit, or the download itself would fail and the
             // row would test something else. Unpacked, the picture takes about 1 MiB against the
             // 256 KiB allowed.
             ASSERT_LT(archive.size(), 256u << 10);
             // Ends with this function, so the outcome is checked on a disk that accepts writes
             // again.
             FileSizeLimit limit(256u << 10);
             t.downloadArchive(archive);
         },
         [](T& t) { t.expectRefused("File is corrupted!"); }},
        {"DiskRefusesWritesWhilePreferencesAreSaved",
         [](T&) {
             AppPreference& preferences = AppPreference::sharedAppPreference();
             preferences.putValue("new", "LaterChoice");
             // Set after the value is changed in memory, so that the limit meets nothing but the
             // save. 64 bytes are too few for the preference file.
             FileSizeLimit limit(64);
             preferences.save();
         },
         [](T&) {
             // A new object reads the file, which must still be the one from SetUp: the old value
             // present and the new one absent.
             AppPreference reloaded;
             EXPECT_EQ(reloaded.getValue("EarlierChoice"), base::PropertyValue("kept"));
             EXPECT_EQ(reloaded.getValue("LaterChoice"), std::nullopt);
         }},
        {"DiskRefusesWritesWhileWallpaperIsSaved",
         [](T&) {
             FileSizeLimit limit(100);
             auto result = media::PhotoAlbum::writeImageToSavedPhotosAlbum(T::wallpaper());
             EXPECT_FALSE(result.saved);
             EXPECT_EQ(result.error,
                       "The Pictures folder " + media::PhotoAlbum::albumDirectory() + " cannot be written: file too large.");
         },
         [](T& t) {
             // The folder holds the earlier wallpaper and nothing else, so the failed save left no
             // partial picture and no side file.
             EXPECT_EQ(FileManager::contentsOfDirectory(media::PhotoAlbum::albumDirectory()),
                       Names{fs::path(t.earlierWallpaper).filename().string()});
         }},
    };
}

std::vector<FaultRow> crashRows()
{
    return {
        // What a process killed between the moves and the commit leaves (the kill test finds it
        // too, by chance): the package's pictures in place, noted in the journal, without rows.
        {"InstallationCutShortBeforeItsRowsWereCommitted",
         [](T& t) {
             std::string folder = CommonUtils::backgroundResPath();
             // Noted first and moved afterwards, the order an installation keeps. The note is what
             // lets the next start recognise the two files below as leftovers.
             ASSERT_TRUE(InstallationJournal("backgrounds").begin(folder, {"one.jpg"}));
             testsupport::writeFile(folder + "/one.jpg", picture("one.jpg"));
             testsupport::writeFile(folder + "/thumbnails/one.jpg", picture("one.jpg", 16, 16));
             // The next start reads the catalogue first; then the package is taken again.
             EXPECT_EQ(T::backgroundRows(), Names{"earlier.jpg"});
             // Reading the catalogue has already removed the picture and its thumbnail, since no
             // row was ever committed for them.
             EXPECT_FALSE(FileManager::fileExists(folder + "/one.jpg"));
             EXPECT_FALSE(FileManager::fileExists(folder + "/thumbnails/one.jpg"));
             // The same file name comes again, so a leftover from the cut-short attempt would
             // stand in the way of this installation.
             t.offer({kPackage}, {"one.jpg"});
             t.downloadPackage();
         },
         [](T& t) {
             t.expectInstalled({"one.jpg"});
             EXPECT_TRUE(FileManager::fileExists(CommonUtils::backgroundResPath() + "/thumbnails/one.jpg"));
         }},
    };
}

std::vector<FaultRow> allRows()
{
    std::vector<FaultRow> rows;
    // Groups are appended in this order; a new group has to be added here to run at all.
    for (auto group : {transferRows(), archiveRows(), listRows(), propertyListRows(), diskRows(), crashRows()})
        rows.insert(rows.end(), group.begin(), group.end());
    return rows;
}

// GoogleTest asks for the rows when it registers the tests, before any fixture exists. The
// functions that build them may therefore prepare data, but work on the application belongs inside
// the lambdas.
INSTANTIATE_TEST_SUITE_P(Faults, FaultTableTest, ::testing::ValuesIn(allRows()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

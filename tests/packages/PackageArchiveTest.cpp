/*
 * Serves hand-built zip archives to the download screen and checks which pictures reach the
 * background catalogue and the disk. Entries that are merely unwanted are skipped and the rest
 * installs, while a damaged archive installs nothing. The damage cases go through damaged(), which
 * puts a sound picture ahead of the bad entry, so that a partial install would show. The last
 * tests call the unpacker directly, on archives and folders they lay out themselves.
 */
#include "tests/packages/DownloadFixture.h"

#include "catalogue/BackgroundsService.h"
#include "common/CommonUtils.h"
#include "packages/PackageArchiveUnpacker.h"
#include "packages/PackageService.h"
#include "platform/base/FileManager.h"
#include "platform/ui/Button.h"
#include "tests/support/RecordNames.h"
#include "tests/support/TestPictures.h"

#include <functional>

using base::FileManager;
using Names = std::vector<std::string>;
using packagestest::picture;
using testsupport::ZipBuilder;

namespace {

// An absolute path outside Documents. The test removes it before the download, or a file left by
// an earlier run would look like an escape.
constexpr const char* kEscapedAbsolute = "/tmp/pindrel-package-escape.png";

class PackageArchiveTest : public packagestest::DownloadFixture {
protected:
    // Offers the archive as a background package and downloads it.
    void download(const std::string& archiveBytes)
    {
        // Lists the package with an archive of no pictures; the next call puts the given bytes in
        // its place, so the two must keep this order.
        offer({"pack.zip"}, {});
        writeArchiveBytes("pack.zip", archiveBytes);
        openList();
        tapAccessory(0);
        settle();
    }

    static Names backgroundNames() { return testsupport::namesOf(BackgroundsService::sharedBackgroundsService().allBackgrounds()); }
    int status() const { return screen().packages()->at(0)->status(); }
};

// Two of the nine entries survive. A name belongs to the first entry that bears it, so the sound
// empty.jpg and link.jpg further down are refused because of the empty entry and the link before
// them.
TEST_F(PackageArchiveTest, FoldersEntriesInFoldersEmptyEntriesLinksAndRepeatedNamesAreLeftOut)
{
    const std::string first = picture("top.jpg");
    ZipBuilder archive;
    archive.add("top.jpg", first)
        .addFolder("inner")
        .add("inner/deep.jpg", picture("deep.jpg"))
        .add("empty.jpg", "")
        .addEntry({"link.jpg", "top.jpg", ZipBuilder::Method::Stored, /*symbolicLink*/ true, /*password*/ ""})
        .add("top.jpg", picture("other.jpg"))
        // A name met before stays left out, even when nothing was written of its first entry.
        .add("empty.jpg", picture("empty.jpg"))
        .add("link.jpg", picture("link.jpg"))
        .add("second.jpg", picture("second.jpg"), ZipBuilder::Method::Stored);
    download(archive.bytes());

    EXPECT_EQ(status(), Package::kInstalled);
    EXPECT_EQ(backgroundNames(), (Names{"second.jpg", "top.jpg"}));
    // The name seeds the pixels, so the second top.jpg, made from other.jpg, would fail this
    // comparison.
    EXPECT_EQ(FileManager::contentsAtPath(CommonUtils::backgroundResPath() + "/top.jpg"), first) << "the first of a name";
    EXPECT_EQ(FileManager::contentsOfDirectory(CommonUtils::backgroundResPath()),
              (Names{"second.jpg", "thumbnails", "top.jpg"}));
    EXPECT_EQ(PackageService::sharedPackageService().allSavedPackages().size(), 1u);
    EXPECT_EQ(temporaryFolderNames(), Names{});
    EXPECT_EQ(finishedDownloads(), 1);
}

// Unlike damage, a bad name costs just its own entry: the package still counts as installed and no
// corruption is logged.
TEST_F(PackageArchiveTest, EntriesNamedOutsideTheFolderAreLeftOutAndTheRestIsInstalled)
{
    FileManager::removeItem(kEscapedAbsolute);
    ZipBuilder archive;
    archive.add("good.jpg", picture("good.jpg"));
    for (const char* name : {"../x.png", "../../x.png", kEscapedAbsolute, "a\\..\\x.png", "a/../../x.png"})
        archive.add(name, picture(name));
    download(archive.bytes());

    EXPECT_EQ(status(), Package::kInstalled);
    EXPECT_FALSE(log().contains("File is corrupted!"));
    EXPECT_EQ(backgroundNames(), Names{"good.jpg"});
    EXPECT_EQ(FileManager::contentsOfDirectory(CommonUtils::backgroundResPath()), (Names{"good.jpg", "thumbnails"}));
    EXPECT_EQ(finishedDownloads(), 1);
    EXPECT_EQ(temporaryFolderNames(), Names{});
    // Where the names lead from the unpack folder temp/pack: ../x.png and a/../../x.png into temp,
    // ../../x.png into Documents. The backslash name could end up in the folder itself, which the
    // directory listing above covers.
    for (const auto& outside : {docPath() + "/x.png", docPath() + "/temp/x.png", std::string(kEscapedAbsolute)})
        EXPECT_FALSE(FileManager::fileExists(outside)) << outside;
}

// One way to spoil an archive. The function runs inside the test, not when the case table is
// built, so that it can write to that test's scratch folder.
struct DamageCase {
    const char* name;
    std::function<std::string(const std::string& path)> archive; // built in path, answers the bytes served
};

// Writes good.jpg and then the bad entry to path, lets damage edit the finished file in place, and
// answers its bytes. Without a damage function the entry must be bad from the start, as the
// encrypted one is.
std::string damaged(const std::string& path, const std::function<void(ZipBuilder&)>& addBadEntry,
                    const std::function<bool(const std::string&)>& damage = {})
{
    ZipBuilder archive;
    archive.add("good.jpg", picture("good.jpg"));
    addBadEntry(archive);
    EXPECT_TRUE(archive.writeTo(path));
    if (damage) {
        EXPECT_TRUE(damage(path));
    }
    return FileManager::contentsAtPath(path).value_or("");
}

// The declared size of an entry, from the size of its data.
std::function<std::string(const std::string&)> declaring(std::function<std::uint32_t(std::uint32_t)> sizeFor)
{
    // sizeFor is copied into the closure, which is called after declaring() has returned. The
    // inner lambdas may take bad and declared by reference because damaged() runs them before it
    // returns.
    return [sizeFor](const std::string& path) {
        std::string bad = picture("bad.jpg");
        std::uint32_t declared = sizeFor(static_cast<std::uint32_t>(bad.size()));
        return damaged(
            path, [&](ZipBuilder& archive) { archive.add("bad.jpg", bad); },
            [&](const std::string& written) { return ZipBuilder::setDeclaredSize(written, "bad.jpg", declared); });
    };
}

class PackageDamageTest : public PackageArchiveTest, public ::testing::WithParamInterface<DamageCase> {};

// The row goes back to its download button, and an intact good.jpg is dropped along with the bad
// entry.
TEST_P(PackageDamageTest, DamagedArchiveInstallsNothingAndLeavesNothingBehind)
{
    testsupport::TemporaryFolder scratch;
    download(GetParam().archive(scratch.path() + "/pack.zip"));

    EXPECT_EQ(status(), Package::kAvailable);
    EXPECT_NE(dynamic_cast<ui::Button*>(accessoryAt(0)), nullptr);
    EXPECT_TRUE(log().contains("File is corrupted!"));
    EXPECT_EQ(backgroundNames(), Names{}) << "nothing handed to the catalogue";
    EXPECT_EQ(FileManager::contentsOfDirectory(CommonUtils::backgroundResPath()), Names{"thumbnails"});
    EXPECT_TRUE(PackageService::sharedPackageService().allSavedPackages().empty());
    EXPECT_EQ(finishedDownloads(), 0);
    EXPECT_EQ(temporaryFolderNames(), Names{}) << "the archive and its unpack folder go";
}

// (64u << 20) + 1 is 67108865, one byte over the entry limit; 0xffffffff is the highest size 32
// bits can declare.
INSTANTIATE_TEST_SUITE_P(
    Damage, PackageDamageTest,
    ::testing::Values(
        // Stored, so that only the check shows the damage (deflated data mostly fails to inflate).
        DamageCase{"DataFailingItsCheck",
                   [](const std::string& path) {
                       return damaged(
                           path,
                           [](ZipBuilder& archive) { archive.add("bad.jpg", picture("bad.jpg"), ZipBuilder::Method::Stored); },
                           [](const std::string& written) { return ZipBuilder::corruptEntryData(written, "bad.jpg"); });
                   }},
        DamageCase{"DeclaredShorterThanItsData", declaring([](std::uint32_t size) { return size - 100; })},
        DamageCase{"DeclaredLongerThanItsData", declaring([](std::uint32_t size) { return size + 100; })},
        DamageCase{"DeclaredAboveTheLargestPicture", declaring([](std::uint32_t) { return (64u << 20) + 1; })},
        DamageCase{"DeclaredFourGigabytes", declaring([](std::uint32_t) { return 0xffffffffu; })},
        DamageCase{"Encrypted",
                   [](const std::string& path) {
                       return damaged(path, [](ZipBuilder& archive) {
                           archive.addEntry({"bad.jpg", picture("bad.jpg"),
                                             ZipBuilder::Method::Deflated, false, "secret"});
                       });
                   }},
        DamageCase{"AnHtmlPage",
                   [](const std::string&) {
                       // The page is 12026 bytes long, over the 10240 a package needs, so it is
                       // refused for not being a zip and not for its size.
                       return "<html><body>" + std::string(12000, 'x') + "</body></html>";
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The unpacker on its own, where what it wrote before giving up shows.

class PackageUnpackerTest : public ::testing::Test {
protected:
    std::string archivePath() const { return scratch_.path() + "/pack.zip"; }
    // Just a path: one test makes a directory there, the other a plain file.
    std::string folder() const { return scratch_.path() + "/pack"; }

    testsupport::TemporaryFolder scratch_;
};

// The outcome alone would not prove the check on the total, since one byte of data contradicts
// each large declared size as well. The empty folder does: good.jpg comes first and would have
// been written by an unpacker that adds up sizes as it goes.
TEST_F(PackageUnpackerTest, EntriesDeclaringMoreThanAGigabyteTogetherAreRefusedBeforeAnythingIsWritten)
{
    // Sixteen entries at the largest picture size make a gigabyte; good.jpg goes over it. Their
    // data is one byte each: only the declared sizes are large.
    ZipBuilder archive;
    archive.add("good.jpg", picture("good.jpg"));
    Names large;
    for (int i = 0; i < 16; ++i)
        archive.add(large.emplace_back("large" + std::to_string(i) + ".jpg"), "x", ZipBuilder::Method::Stored);
    ASSERT_TRUE(archive.writeTo(archivePath()));
    for (const auto& name : large)
        ASSERT_TRUE(ZipBuilder::setDeclaredSize(archivePath(), name, PackageArchiveUnpacker::kMaxEntryBytes));
    ASSERT_TRUE(FileManager::createDirectory(folder(), false));

    EXPECT_EQ(PackageArchiveUnpacker::unpack(archivePath(), folder()), PackageArchiveUnpacker::Outcome::Corrupted);
    EXPECT_EQ(FileManager::contentsOfDirectory(folder()), Names{}) << "good.jpg is not written either";
}

// The archive is sound, so a failed write is reported with the same outcome as a damaged file.
TEST_F(PackageUnpackerTest, PictureThatCannotBeWrittenMakesTheArchiveCorrupted)
{
    ASSERT_TRUE(ZipBuilder().add("good.jpg", picture("good.jpg")).writeTo(archivePath()));
    // Every write fails where the folder should be, as on a full disk.
    testsupport::writeFile(folder(), "a file in the folder's place");

    EXPECT_EQ(PackageArchiveUnpacker::unpack(archivePath(), folder()), PackageArchiveUnpacker::Outcome::Corrupted);
}

} // namespace

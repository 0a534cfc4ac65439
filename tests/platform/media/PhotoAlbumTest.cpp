/*
 * Checks saving pictures as PNG files into an album folder below the Pictures folder: the file
 * names, the reported errors and what is left after a failure. The fixture fixes what a name is
 * built from, namely the application name, the time zone and a clock the tests advance themselves,
 * so whole file names can be compared. The tests save into a temporary folder and look at the
 * directory itself besides the returned result. Limits and permissions changed around a save are
 * restored before the outcome is judged.
 */
#include "platform/media/PhotoAlbum.h"

#include "platform/base/Clock.h"
#include "platform/base/StandardPaths.h"
#include "platform/base/VirtualClock.h"
#include "platform/media/ImagePixels.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using media::Image;
using media::PhotoAlbum;
namespace fs = std::filesystem;

// 2026-12-18 16:45:07 UTC: 18:45:07 in the time zone the tests set (two hours east of UTC).
constexpr double kSavingTime = 1797612307;
// POSIX zone strings give the hours to add to local time to reach UTC, so places east of Greenwich
// take a minus sign.
const std::string kZoneTwoHoursEast = "XYZ-2";

// With an error code the iterator doesn't throw on a folder it cannot open but starts at its end,
// so a missing folder gives the same empty set as an empty one.
std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

std::string contentsOf(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class PhotoAlbumTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedName_ = base::StandardPaths::applicationName();
        base::StandardPaths::setApplicationName("Album Test");
        // Missing parents too: the album makes them.
        usePictures(fs::path(folder_.path()) / "home" / "Pictures");
        const char* zone = std::getenv("TZ");
        // The text is copied because setenv may invalidate the pointer getenv returned. An unset
        // variable is kept apart from an empty one, so TearDown can unset it again.
        savedZone_ = zone ? std::optional<std::string>(zone) : std::nullopt;
        setenv("TZ", kZoneTwoHoursEast.c_str(), 1);
        // Makes the C library take up the new TZ value now; TearDown repeats the call for the same
        // reason after restoring the variable.
        tzset();
        base::Clock::setCurrent(clock_);
    }

    void TearDown() override
    {
        base::Clock::setCurrent(nullptr);
        if (savedZone_)
            setenv("TZ", savedZone_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        base::StandardPaths::setPicturesDirectory({});
        base::StandardPaths::setApplicationName(savedName_);
    }

    void usePictures(const fs::path& pictures)
    {
        pictures_ = pictures;
        base::StandardPaths::setPicturesDirectory(pictures.string());
    }
    // The album is named after the application, so this must match the name given in SetUp.
    fs::path album() const { return pictures_ / "Album Test"; }

    static Image picture() { return *Image::fromData(testsupport::pngBytes(40, 30, true)); }

    testsupport::TemporaryFolder folder_;
    fs::path pictures_;
    std::shared_ptr<base::VirtualClock> clock_ = std::make_shared<base::VirtualClock>(kSavingTime);
    std::string savedName_;
    std::optional<std::string> savedZone_;
};

TEST_F(PhotoAlbumTest, SavesAPngNamedByTheLocalTimeInAFolderItMakes)
{
    const Image image = picture();
    const auto result = PhotoAlbum::writeImageToSavedPhotosAlbum(image);
    ASSERT_TRUE(result.saved) << result.error;
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(PhotoAlbum::albumDirectory(), album().string());
    EXPECT_EQ(result.path, (album() / "Album Test 2026-12-18 at 18.45.07.png").string());
    const auto saved = Image::fromFile(result.path);
    ASSERT_TRUE(saved);
    // PNG loses nothing, so the pixels are compared exactly, without a tolerance.
    EXPECT_EQ(saved->pixels().image, image.pixels().image);
    EXPECT_EQ(namesIn(album()), std::set<std::string>{"Album Test 2026-12-18 at 18.45.07.png"}) << "no temporary file is left";
}

TEST_F(PhotoAlbumTest, SavesInTheSameSecondNumberTheNamesAndNeverReplaceAFile)
{
    fs::create_directories(album());
    // Occupies the second name of that second. The three saves must then take the plain name, skip
    // 2, and go on with 3 and 4; one second later the count starts afresh with a plain 18.45.08.
    testsupport::writeFile((album() / "Album Test 2026-12-18 at 18.45.07 2.png").string(), "someone else's");
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        const auto result = PhotoAlbum::writeImageToSavedPhotosAlbum(picture());
        ASSERT_TRUE(result.saved) << result.error;
        names.push_back(fs::path(result.path).filename().string());
    }
    clock_->advance(1);
    const auto later = PhotoAlbum::writeImageToSavedPhotosAlbum(picture());
    ASSERT_TRUE(later.saved) << later.error;
    names.push_back(fs::path(later.path).filename().string());

    EXPECT_EQ(names, (std::vector<std::string>{"Album Test 2026-12-18 at 18.45.07.png", "Album Test 2026-12-18 at 18.45.07 3.png",
                                               "Album Test 2026-12-18 at 18.45.07 4.png", "Album Test 2026-12-18 at 18.45.08.png"}));
    EXPECT_EQ(contentsOf(album() / "Album Test 2026-12-18 at 18.45.07 2.png"), "someone else's");
    // Four saved pictures and the file planted beforehand.
    EXPECT_EQ(namesIn(album()).size(), 5u);
}

TEST_F(PhotoAlbumTest, AFolderThatCannotBeMadeIsNamedInTheError)
{
    // A path through a regular file fails for every user, root included.
    testsupport::writeFile(folder_.path() + "/plain file", "x");
    usePictures(fs::path(folder_.path()) / "plain file" / "Pictures");
    const auto result = PhotoAlbum::writeImageToSavedPhotosAlbum(picture());
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.path, "");
    EXPECT_EQ(result.error, "The Pictures folder " + album().string() + " cannot be written: not a directory.");
}

TEST_F(PhotoAlbumTest, AFolderWithoutWritePermissionLeavesNothingBehind)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into a read-only folder anyway";
    fs::create_directories(album());
    // Without the write bit no entry can be added, while read and execute still let the folder be
    // opened and listed.
    fs::permissions(album(), fs::perms::owner_read | fs::perms::owner_exec);
    const auto result = PhotoAlbum::writeImageToSavedPhotosAlbum(picture());
    // Given back before any expectation is checked, so that the folder can be cleared whatever the
    // outcome.
    fs::permissions(album(), fs::perms::owner_all);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.error, "The Pictures folder " + album().string() + " cannot be written: permission denied.");
    EXPECT_TRUE(namesIn(album()).empty());
}

TEST_F(PhotoAlbumTest, AWriteThatFailsHalfwayLeavesNothingBehind)
{
    // A file size limit cuts the write short, as a full disk would.
    fs::create_directories(album());
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, to 100 bytes, less than the picture needs. The hard limit
    // stays, so an ordinary user may raise the soft one again.
    small.rlim_cur = 100;
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error code that the album can report.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto result = PhotoAlbum::writeImageToSavedPhotosAlbum(picture());
    // The limit holds for every file this process writes, a redirected test log included, so it is
    // lifted before an expectation can print anything.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.error, "The Pictures folder " + album().string() + " cannot be written: file too large.");
    EXPECT_TRUE(namesIn(album()).empty());
}

TEST_F(PhotoAlbumTest, OnlyTheWholePictureEverAppearsInTheAlbum)
{
    // What the folder shows while the save runs: a process killed midway leaves no more than this.
    fs::create_directories(album());
    // Tries whether this file system can hold a file without a name. The probe never gets one, so
    // closing it leaves the folder empty.
    const int probe = ::open(album().c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0)
        GTEST_SKIP() << "this file system has no unnamed files";
    ::close(probe);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Set before the save so that no name is missed. A name can appear by being created or linked,
    // or by a rename into the folder, and the two flags cover both ways.
    ASSERT_GE(inotify_add_watch(watch, album().c_str(), IN_CREATE | IN_MOVED_TO), 0);
    const auto result = PhotoAlbum::writeImageToSavedPhotosAlbum(picture());
    ASSERT_TRUE(result.saved) << result.error;

    std::vector<std::string> appeared;
    alignas(inotify_event) char buffer[4096];
    // The save has returned, so its events are already queued. The descriptor doesn't block: once
    // the queue is drained, read returns -1 and the loop ends.
    for (ssize_t length; (length = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            appeared.push_back(event->name);
            // Events vary in length: a fixed header, then len bytes holding the name and its
            // padding. The next event starts right after those.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    EXPECT_EQ(appeared, std::vector<std::string>{"Album Test 2026-12-18 at 18.45.07.png"});
}

TEST_F(PhotoAlbumTest, AnEmptyPictureIsNotSaved)
{
    const auto result = PhotoAlbum::writeImageToSavedPhotosAlbum(Image());
    EXPECT_FALSE(result.saved);
    EXPECT_FALSE(result.error.empty());
    // Not even the folder is made when there is nothing to save.
    EXPECT_FALSE(fs::exists(album()));
}

} // namespace

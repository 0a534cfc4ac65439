#include "platform/media/PhotoAlbum.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/StandardPaths.h"
#include "platform/base/SystemClock.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

namespace media {

namespace {

// Saves within one second beyond this many are refused rather than searched for ever.
constexpr int kMostNamesInOneSecond = 10000;
constexpr int kMostTemporaryNames = 100;

std::string lowercaseFirst(std::string text)
{
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string cannotWrite(const std::string& folder, const std::string& reason)
{
    return "The Pictures folder " + folder + " cannot be written: " + lowercaseFirst(reason) + ".";
}

std::string cannotWrite(const std::string& folder, int error)
{
    return cannotWrite(folder, std::generic_category().message(error));
}

// The system clock counts from the start of the process; the date comes from the wall clock
// then. A replaced clock (tests, scripted runs) counts seconds since 1970, so its names are fixed.
std::time_t secondsSince1970()
{
    const auto& clock = base::Clock::current();
    if (dynamic_cast<const base::SystemClock*>(&clock))
        return std::time(nullptr);
    return static_cast<std::time_t>(clock.now());
}

// "<application> 2026-12-18 at 18.45.07", in local time.
std::string baseName()
{
    const std::time_t now = secondsSince1970();
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d at %H.%M.%S", &local);
    return base::StandardPaths::applicationName() + " " + stamp;
}

std::string candidateName(const std::string& base, int number)
{
    return number == 1 ? base + ".png" : base + " " + std::to_string(number) + ".png";
}

// 0, or the error that stopped the write.
int writeAll(int descriptor, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR)
            continue;
        if (step < 0)
            return errno;
        if (step == 0)
            return EIO;
        written += static_cast<std::size_t>(step);
    }
    return 0;
}

// Whole on disk before it gets its name, so that a crash never leaves a cut-off picture. 0, or
// the error of writing or flushing.
int writeAndFlush(int descriptor, const std::string& bytes)
{
    if (const int error = writeAll(descriptor, bytes))
        return error;
    return ::fsync(descriptor) == 0 ? 0 : errno;
}

// 0, or the first error of the write and the close; the descriptor is closed either way.
int writeDurablyAndClose(int descriptor, const std::string& bytes)
{
    int error = writeAndFlush(descriptor, bytes);
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    return error;
}

PhotoAlbum::SaveResult failure(std::string error)
{
    return {false, {}, std::move(error)};
}

// Tries the names of the second in turn, with nameAt(path) answering 0 once the file has that
// name, EEXIST when the name is taken (nothing replaced), else the error.
template <typename NameAt>
PhotoAlbum::SaveResult firstFreeName(const std::string& folder, NameAt nameAt)
{
    const std::string base = baseName();
    int error = EEXIST;
    for (int number = 1; number <= kMostNamesInOneSecond && error == EEXIST; ++number) {
        const std::string path = base::Path::join(folder, candidateName(base, number));
        error = nameAt(path);
        if (error == 0)
            return {true, path, {}};
    }
    return failure(cannotWrite(folder, error));
}

// The file system has no unnamed files (or the kernel does not know them).
bool unnamedFilesUnsupported(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// An unnamed file in the folder, written and flushed, then linked under its name. Nothing named
// exists until the picture is whole, so a process that dies on the way leaves nothing in the
// album. Null when the file system has no unnamed files.
std::optional<PhotoAlbum::SaveResult> saveAsUnnamedFile(const std::string& folder, const std::string& bytes)
{
    const int descriptor = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor < 0 && unnamedFilesUnsupported(errno))
        return std::nullopt;
    if (descriptor < 0)
        return failure(cannotWrite(folder, errno));
    if (const int error = writeAndFlush(descriptor, bytes)) {
        ::close(descriptor);
        return failure(cannotWrite(folder, error));
    }
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
    bool withoutProc = false;
    auto result = firstFreeName(folder, [&](const std::string& path) {
        // A link is refused when the name is taken; it never replaces.
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        const int error = errno;
        withoutProc = error == ENOENT && ::access("/proc/self/fd", F_OK) != 0;
        return withoutProc ? ENOENT : error;
    });
    ::close(descriptor);
    if (withoutProc)
        return std::nullopt;
    return result;
}

// A file of our own beside the final one, so that the rename into place stays on one file system.
struct TemporaryFile {
    std::string path;
    int error = 0;
};

TemporaryFile temporaryFileWith(const std::string& folder, const std::string& bytes)
{
    static std::atomic<unsigned> sequence{0};
    for (int attempt = 0; attempt < kMostTemporaryNames; ++attempt) {
        const std::string path = base::Path::join(
            folder, ".saving-" + std::to_string(::getpid()) + "-" + std::to_string(sequence++) + ".tmp");
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno == EEXIST)
            continue;
        if (descriptor < 0)
            return {{}, errno};
        if (const int error = writeDurablyAndClose(descriptor, bytes)) {
            ::unlink(path.c_str());
            return {{}, error};
        }
        return {path, 0};
    }
    return {{}, EEXIST};
}

// 0 when moved; EEXIST when the name is taken (nothing replaced), else the error.
int moveWithoutReplacing(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without that rename: a hard link is refused just the same when the name is taken.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    ::unlink(from.c_str());
    return 0;
}

// Where unnamed files are not to be had: a hidden temporary file renamed into place, removed on
// failure (a process that dies between the two leaves it behind).
PhotoAlbum::SaveResult saveThroughTemporaryFile(const std::string& folder, const std::string& bytes)
{
    const auto temporary = temporaryFileWith(folder, bytes);
    if (temporary.error)
        return failure(cannotWrite(folder, temporary.error));
    auto result = firstFreeName(folder, [&](const std::string& path) { return moveWithoutReplacing(temporary.path, path); });
    if (!result.saved)
        ::unlink(temporary.path.c_str());
    return result;
}

} // namespace

std::string PhotoAlbum::albumDirectory()
{
    return base::Path::join(base::StandardPaths::picturesDirectory(), base::StandardPaths::applicationName());
}

PhotoAlbum::SaveResult PhotoAlbum::writeImageToSavedPhotosAlbum(const Image& image)
{
    const std::string folder = albumDirectory();
    if (image.pixelWidth() == 0 || image.pixelHeight() == 0)
        return failure("The picture cannot be saved: it is empty.");
    const auto png = image.pngData();
    if (!png)
        return failure("The picture cannot be saved: there is not enough memory to prepare it.");
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made)
        return failure(cannotWrite(folder, made.message()));
    if (auto saved = saveAsUnnamedFile(folder, *png))
        return *saved;
    return saveThroughTemporaryFile(folder, *png);
}

} // namespace media

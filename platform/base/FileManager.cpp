/*
 * Wraps std::filesystem and Linux rename calls and reports failures through return values and an
 * optional message. Moving and replacing try a rename first, which is a single step, and fall back
 * to copying and then removing the source when the two paths are on different file systems. The
 * source goes last, so a failed copy leaves it in place.
 */
#include "platform/base/FileManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace base {

namespace {

bool fail(std::string* error, const std::string& message)
{
    if (error)
        *error = message;
    return false;
}

bool fail(std::string* error, const std::string& what, const std::error_code& code)
{
    return fail(error, what + ": " + code.message());
}

// symlink_status does not follow the last link, so a dangling link counts as present and can still
// be copied, moved or removed.
bool existsOrIsLink(const fs::path& path)
{
    std::error_code code;
    return fs::symlink_status(path, code).type() != fs::file_type::not_found && !code;
}

bool copyTree(const fs::path& from, const fs::path& to, std::string* error)
{
    std::error_code code;
    // Links are examined without following them, so they are copied as links and a link back to a
    // parent folder cannot cause endless recursion.
    auto status = fs::symlink_status(from, code);
    if (code)
        return fail(error, "cannot read " + from.string(), code);
    if (fs::is_symlink(status)) {
        fs::copy_symlink(from, to, code);
        return code ? fail(error, "cannot copy link " + from.string(), code) : true;
    }
    if (fs::is_directory(status)) {
        if (!fs::create_directory(to, code) || code)
            return fail(error, "cannot create " + to.string(), code);
        for (const auto& entry : fs::directory_iterator(from, code)) {
            if (!copyTree(entry.path(), to / entry.path().filename(), error))
                return false;
        }
        // A folder that cannot be opened gives an empty range: the loop is skipped and code holds
        // the reason.
        return code ? fail(error, "cannot list " + from.string(), code) : true;
    }
    fs::copy_file(from, to, fs::copy_options::none, code);
    return code ? fail(error, "cannot copy " + from.string(), code) : true;
}

} // namespace

bool FileManager::fileExists(const std::string& path, bool* isDirectory)
{
    std::error_code code;
    auto status = fs::status(path, code);
    bool exists = !code && fs::exists(status);
    if (isDirectory)
        *isDirectory = exists && fs::is_directory(status);
    return exists;
}

bool FileManager::createDirectory(const std::string& path, bool withIntermediates, std::string* error)
{
    std::error_code code;
    if (withIntermediates) {
        // The return value is false for a folder that was already there, so it is ignored; code
        // and the check below decide.
        fs::create_directories(path, code);
        if (code)
            return fail(error, "cannot create " + path, code);
        return fs::is_directory(path, code) || fail(error, path + " is not a folder");
    }
    // create_directory returns false without an error code when the folder exists, so file_exists
    // is put in its place.
    if (!fs::create_directory(path, code))
        return fail(error, "cannot create " + path, code ? code : std::make_error_code(std::errc::file_exists));
    return true;
}

bool FileManager::copyItem(const std::string& from, const std::string& to, std::string* error)
{
    if (!existsOrIsLink(from))
        return fail(error, from + " does not exist");
    if (existsOrIsLink(to))
        return fail(error, to + " already exists");
    if (!copyTree(from, to, error)) {
        // The partial copy is removed without passing error, which keeps the reason the copy
        // failed.
        removeItem(to);
        return false;
    }
    return true;
}

bool FileManager::moveItem(const std::string& from, const std::string& to, std::string* error)
{
    if (!existsOrIsLink(from))
        return fail(error, from + " does not exist");
    // renameat2 with RENAME_NOREPLACE checks and renames in one step, so a file that appears at the
    // destination meanwhile is never overwritten.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    int renameError = errno;
    if (renameError == EEXIST || renameError == ENOTEMPTY)
        return fail(error, to + " already exists");
    if (renameError != EXDEV && renameError != EINVAL && renameError != ENOSYS)
        return fail(error, "cannot move " + from + ": " + std::strerror(renameError));
    // Another file system (or one without the flag): copy, then remove the source.
    if (!copyItem(from, to, error))
        return false;
    // When this fails the move returns false although the destination is complete, with the source
    // still partly or wholly there.
    return removeItem(from, error);
}

bool FileManager::replaceItem(const std::string& from, const std::string& to, std::string* error)
{
    if (!existsOrIsLink(from))
        return fail(error, from + " does not exist");
    if (::rename(from.c_str(), to.c_str()) == 0)
        return true;
    if (errno != EXDEV)
        return fail(error, "cannot replace " + to + ": " + std::strerror(errno));
    // Another file system: copy next to the destination first, so the final step is a rename.
    std::string staging = to + ".replacing";
    // copyItem refuses an existing destination, so a staging copy left by an interrupted run has
    // to go first. For "a.db" it is "a.db.replacing", in the same folder.
    removeItem(staging);
    if (!copyItem(from, staging, error))
        return false;
    if (::rename(staging.c_str(), to.c_str()) != 0) {
        // removeItem may change errno, so the reason for the failed rename is saved first.
        int renameError = errno;
        removeItem(staging);
        return fail(error, "cannot replace " + to + ": " + std::strerror(renameError));
    }
    return removeItem(from, error);
}

bool FileManager::removeItem(const std::string& path, std::string* error)
{
    std::error_code code;
    // remove_all reports no error for a missing path, so that case is caught here.
    if (!existsOrIsLink(path))
        return fail(error, path + " does not exist");
    fs::remove_all(path, code);
    return code ? fail(error, "cannot remove " + path, code) : true;
}

std::vector<std::string> FileManager::contentsOfDirectory(const std::string& path, std::string* error)
{
    std::vector<std::string> names;
    std::error_code code;
    for (const auto& entry : fs::directory_iterator(path, code))
        names.push_back(entry.path().filename().string());
    if (code) {
        fail(error, "cannot list " + path, code);
        return {};
    }
    // Bytes compare as unsigned values, so "B" (0x42) comes before "a" (0x61).
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::uint64_t> FileManager::fileSize(const std::string& path)
{
    std::error_code code;
    auto size = fs::file_size(path, code);
    if (code)
        return std::nullopt;
    return size;
}

std::optional<std::string> FileManager::contentsAtPath(const std::string& path)
{
    std::error_code code;
    // Refusing anything but a regular file keeps the open from blocking on a pipe.
    if (!fs::is_regular_file(path, code))
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream bytes;
    // An empty file sets failbit on bytes, not on file, so the result is an empty string instead
    // of null.
    bytes << file.rdbuf();
    if (file.bad())
        return std::nullopt;
    return std::move(bytes).str();
}

std::optional<std::string> FileManager::contentsAtPath(const std::string& path, std::size_t maxBytes)
{
    std::error_code code;
    if (!fs::is_regular_file(path, code))
        return std::nullopt;
    const auto reportedSize = fs::file_size(path, code);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    try {
        // Sized by what the file reports; one that grew since, or reports no size (as /proc
        // files do), is read on in steps up to the limit.
        std::string bytes(code ? 0 : static_cast<std::size_t>(std::min<std::uintmax_t>(reportedSize, maxBytes)), '\0');
        std::size_t have = 0;
        constexpr std::size_t kStep = 64 * 1024;
        // With maxBytes 100000 and a reported size of 0, the buffer grows to 65536 and then to
        // 100000 bytes, if the file has that many. A maxBytes of 0 skips the loop and gives an
        // empty string.
        while (file && have < maxBytes) {
            if (have == bytes.size()) {
                // Peeking first avoids growing the buffer when the file ended exactly at the
                // reported size.
                if (file.peek() == std::ifstream::traits_type::eof())
                    break;
                bytes.resize(have + std::min(kStep, maxBytes - have));
            }
            file.read(bytes.data() + have, static_cast<std::streamsize>(bytes.size() - have));
            // A short read sets the stream's fail state, which ends the loop; gcount still counts
            // the bytes that arrived.
            have += static_cast<std::size_t>(file.gcount());
        }
        if (file.bad())
            return std::nullopt;
        bytes.resize(have);
        return bytes;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

} // namespace base

#include "platform/base/AtomicFile.h"

#include "platform/base/Path.h"

#include <QSaveFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace base {

namespace {

constexpr int kSideFileAttempts = 16;

std::string hiddenSideFilePath(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    std::string name(1, '.');
    name.append(Path::lastComponent(path)).append(1, '.').append(std::to_string(counter++)).append(".part");
    return Path::join(Path::deletingLastComponent(path), name);
}

bool writeWhole(std::FILE* file, const std::string& bytes)
{
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

bool failWithErrno(std::string* error)
{
    if (error)
        *error = std::strerror(errno);
    return false;
}

} // namespace

bool AtomicFile::write(const std::string& path, const std::string& bytes, std::string* error)
{
    QSaveFile file(QString::fromStdString(path));
    // Unbuffered: QSaveFile's commit() overlooks a write that fails while its buffer is flushed
    // (a full disk) and puts the cut-off file in place of the whole one.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size())
        && file.commit();
    if (!written) {
        if (error)
            *error = file.errorString().toStdString();
        file.cancelWriting();
    }
    return written;
}

} // namespace base

namespace base {

bool AtomicFile::writeUnflushed(const std::string& path, const std::string& bytes, std::string* error)
{
    for (int attempt = 0; attempt < kSideFileAttempts; ++attempt) {
        std::string side = hiddenSideFilePath(path);
        // "x": made here or not at all, so two writers never share a side file.
        std::FILE* file = std::fopen(side.c_str(), "wbx");
        if (!file) {
            if (errno == EEXIST)
                continue;
            return failWithErrno(error);
        }
        if (writeWhole(file, bytes) && std::rename(side.c_str(), path.c_str()) == 0)
            return true;
        int reason = errno;
        std::remove(side.c_str());
        errno = reason;
        return failWithErrno(error);
    }
    errno = EEXIST;
    return failWithErrno(error);
}

} // namespace base

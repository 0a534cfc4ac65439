#include "platform/base/LockFile.h"

#include <QLockFile>
#include <QString>

namespace base {

struct LockFile::Lock {
    explicit Lock(const std::string& path) : file(QString::fromStdString(path)) {}
    QLockFile file;
};

LockFile::LockFile(const std::string& path) : lock_(std::make_unique<Lock>(path))
{
    // Stale only when its holder is gone: a long piece of work must not lose its lock to age.
    lock_->file.setStaleLockTime(0);
}

LockFile::~LockFile() = default;

bool LockFile::tryLock()
{
    return lock_->file.isLocked() || lock_->file.tryLock(0);
}

void LockFile::unlock()
{
    lock_->file.unlock();
}

} // namespace base

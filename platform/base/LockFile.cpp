#include "platform/base/LockFile.h"

#include <QLockFile>
#include <QString>

namespace base {

LockFile::LockFile(const std::string& path) : lock_(std::make_unique<QLockFile>(QString::fromStdString(path)))
{
    // Stale only when its holder is gone: a long piece of work must not lose its lock to age.
    lock_->setStaleLockTime(0);
}

LockFile::~LockFile() = default;

bool LockFile::tryLock()
{
    return lock_->isLocked() || lock_->tryLock(0);
}

void LockFile::unlock()
{
    lock_->unlock();
}

} // namespace base

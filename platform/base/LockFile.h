#pragma once

#include <memory>
#include <string>

namespace base {

// A lock a process holds on a path while it works, seen by every other process: it goes with the
// process however that ends, so a lock whose holder has died is taken over.
class LockFile {
public:
    explicit LockFile(const std::string& path);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Without waiting; false while a live process (this one included, through another LockFile)
    // holds it.
    bool tryLock();
    void unlock();

private:
    struct Lock;
    std::unique_ptr<Lock> lock_;
};

} // namespace base

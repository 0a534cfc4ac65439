/*
 * Tries a lock file between real processes: a forked child takes the lock, reports over one pipe,
 * and then exits at once or waits on a second pipe. The test calls tookTheLock() before trying the
 * lock itself, because that read blocks until the child has its answer, and finish() before it
 * expects the lock to be free.
 */
#include "platform/base/LockFile.h"
#include "tests/support/AppFixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

using base::LockFile;

namespace {

// A child process that takes the lock, says so, and then either dies holding it or holds it until
// told to go.
class LockingChild {
public:
    LockingChild(const std::string& path, bool diesHoldingIt)
    {
        // When a pipe or the fork fails, pid_ is not positive, so tookTheLock() gives false and
        // finish() does nothing.
        if (pipe(ready_) != 0 || pipe(go_) != 0)
            return;
        pid_ = fork();
        if (pid_ != 0)
            return;
        LockFile lock(path);
        const char taken = lock.tryLock() ? 'y' : 'n';
        if (write(ready_[1], &taken, 1) != 1 || diesHoldingIt)
            _exit(0); // no destructor: the lock file stays behind, as after a crash
        char ignored = 0;
        [[maybe_unused]] auto read = ::read(go_[0], &ignored, 1);
        lock.unlock();
        _exit(0);
    }
    ~LockingChild()
    {
        finish();
        for (int fd : {ready_[0], ready_[1], go_[0], go_[1]})
            if (fd >= 0)
                close(fd);
    }

    bool tookTheLock() const
    {
        char taken = 0;
        // Takes the single byte the child sends, so call it once: a second read would block, as
        // this process holds the write end open too.
        return pid_ > 0 && read(ready_[0], &taken, 1) == 1 && taken == 'y';
    }
    void finish()
    {
        if (pid_ <= 0)
            return;
        // This process still has the read end open, so the write raises no SIGPIPE even when the
        // child has already exited.
        [[maybe_unused]] auto written = write(go_[1], "x", 1);
        waitpid(pid_, nullptr, 0);
        // Makes the destructor's call harmless after an explicit finish().
        pid_ = -1;
    }

private:
    int ready_[2] = {-1, -1};
    int go_[2] = {-1, -1};
    pid_t pid_ = -1;
};

} // namespace

TEST(LockFile, HeldByOneLiveHolderAndTakenOverFromADeadOne)
{
    testsupport::TemporaryFolder folder;
    const std::string path = folder.path() + "/work.lock";
    {
        LockingChild holder(path, false);
        ASSERT_TRUE(holder.tookTheLock());
        LockFile lock(path);
        EXPECT_FALSE(lock.tryLock()) << "held by a live process";
        holder.finish();
        EXPECT_TRUE(lock.tryLock()) << "let go";
        EXPECT_FALSE(LockFile(path).tryLock()) << "held by this process, through another LockFile";
    }
    LockingChild dead(path, true);
    ASSERT_TRUE(dead.tookTheLock());
    dead.finish();
    LockFile lock(path);
    EXPECT_TRUE(lock.tryLock()) << "its holder died";
}

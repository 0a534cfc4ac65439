#include "platform/net/NetworkThread.h"

#include "platform/base/RunLoop.h"
#include "platform/base/OffscreenApplication.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <cstdlib>

namespace net {

namespace {

// Long enough for the manager to abort its replies; a thread stuck past it is left behind
// rather than hanging the exit.
constexpr int kStopWaitMilliseconds = 5000;

// Guards `current` against cancellations from other threads while the main thread replaces it.
std::mutex& currentMutex()
{
    static auto* mutex = new std::mutex; // never destroyed: the exit handler still locks it
    return *mutex;
}

NetworkThread* current = nullptr;

} // namespace

NetworkThread::NetworkThread() : inbox_(new QObject)
{
    setObjectName(QStringLiteral("network"));
    inbox_->moveToThread(this);
}

NetworkThread& NetworkThread::shared()
{
    std::lock_guard lock(currentMutex());
    if (current && !current->isRunning() && current->stopped_) {
        delete current;
        current = nullptr;
    }
    if (!current) {
        base::RunLoop::main(); // made on this thread, before the network thread posts to it
        // Qt's network classes need an application object; a process without one gets the same
        // one the rest of the platform would make, so that fonts and pictures work in it later.
        base::OffscreenApplication::ensure();
        current = new NetworkThread;
        current->start();
        // Whichever comes first: the application object going (its own threads are still
        // there then) or the process ending with the object never destroyed.
        qAddPostRoutine(stopShared);
        static bool registeredAtExit = [] { return std::atexit(stopShared) == 0; }();
        (void)registeredAtExit;
    }
    return *current;
}

bool NetworkThread::performIfRunning(Work work)
{
    std::lock_guard lock(currentMutex());
    return current && current->perform(std::move(work));
}

// Main thread (the application object's post routine or the exit), like shared(), which alone
// deletes a thread: the one taken here stays valid while it stops.
void NetworkThread::stopShared()
{
    NetworkThread* thread = nullptr;
    {
        std::lock_guard lock(currentMutex());
        thread = current;
    }
    if (thread)
        thread->stop();
}

bool NetworkThread::perform(Work work)
{
    std::lock_guard lock(mutex_);
    if (stopped_ || !inbox_)
        return false;
    QMetaObject::invokeMethod(
        inbox_, [this, work = std::move(work)] { work(*manager_); }, Qt::QueuedConnection);
    return true;
}

void NetworkThread::stop()
{
    {
        std::lock_guard lock(mutex_);
        if (stopped_)
            return;
    }
    quit();
    wait(QDeadlineTimer(kStopWaitMilliseconds));
}

void NetworkThread::run()
{
    {
        QNetworkAccessManager manager;
        // Followed, but never from https down to http.
        manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        manager_ = &manager;
        exec();
        // Replies still running end as failures now, so that their side files go; findChildren
        // hands back a copy, and abort() reports at once.
        for (auto* reply : manager.findChildren<QNetworkReply*>())
            reply->abort();
        manager_ = nullptr;
    }
    std::lock_guard lock(mutex_);
    stopped_ = true;
    delete inbox_; // the work still queued for it goes with it
    inbox_ = nullptr;
}

} // namespace net

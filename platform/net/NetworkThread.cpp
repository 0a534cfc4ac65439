#include "platform/net/NetworkThread.h"

#include "platform/base/RunLoop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <cstdlib>

namespace net {

namespace {

// Long enough for the manager to abort its replies; a thread stuck past it is left behind
// rather than hanging the exit.
constexpr int kStopWaitMilliseconds = 5000;

NetworkThread* current = nullptr;

} // namespace

NetworkThread::NetworkThread() : inbox_(new QObject)
{
    setObjectName(QStringLiteral("network"));
    inbox_->moveToThread(this);
}

// Qt's network classes need an application object. Hosts make one first; a process without one
// (a test) gets the same offscreen GUI application the rest of the platform would make, so that
// fonts and pictures still work in it afterwards.
void NetworkThread::ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "network";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

NetworkThread& NetworkThread::shared()
{
    if (current && !current->isRunning() && current->stopped_) {
        delete current;
        current = nullptr;
    }
    if (!current) {
        base::RunLoop::main(); // made on this thread, before the network thread posts to it
        ensureApplication();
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

void NetworkThread::stopShared()
{
    if (current)
        current->stop();
}

void NetworkThread::perform(Work work)
{
    std::lock_guard lock(mutex_);
    if (stopped_ || !inbox_)
        return;
    QMetaObject::invokeMethod(
        inbox_, [this, work = std::move(work)] { work(*manager_); }, Qt::QueuedConnection);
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

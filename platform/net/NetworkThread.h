#pragma once

// Internal to platform/net (Qt inside): application code never includes it.

#include <QThread>

#include <functional>
#include <mutex>

class QNetworkAccessManager;

namespace net {

// The one thread every transfer runs on, with its own event loop and network access manager, so
// that the main thread never needs a Qt event loop. Started by the first transfer; stopped when
// Qt's application object goes or at process exit, whichever comes first.
class NetworkThread : public QThread {
public:
    using Work = std::function<void(QNetworkAccessManager&)>;

    // Main thread only: the running thread, started first (with Qt's application object, when the
    // process has none yet) if none runs.
    static NetworkThread& shared();
    // Any thread. Runs the work on the running thread after what is queued there, and never
    // starts one: false, with nothing done, when none runs.
    static bool performIfRunning(Work work);

    // Runs the work on this thread after what is queued there. Safe from any thread; false, with
    // nothing done, once the thread has stopped.
    bool perform(Work work);

private:
    NetworkThread();
    void run() override;
    void stop();
    static void stopShared();

    std::mutex mutex_;
    QObject* inbox_ = nullptr; // lives on the network thread; receives the queued work
    bool stopped_ = false;
    QNetworkAccessManager* manager_ = nullptr; // network thread only
};

} // namespace net

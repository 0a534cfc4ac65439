#pragma once

// Internal to platform/net (Qt inside): application code never includes it.

#include <QThread>

#include <functional>
#include <mutex>

class QNetworkAccessManager;

namespace net {

// The one thread every transfer runs on, with its own event loop and network access manager, so
// that the main thread never needs a Qt event loop. Started on first use; stopped when Qt's
// application object goes or at process exit, whichever comes first.
class NetworkThread : public QThread {
public:
    using Work = std::function<void(QNetworkAccessManager&)>;

    // Main thread. The first call makes Qt's application object when the process has none yet.
    static NetworkThread& shared();

    // Runs the work on the network thread after what is queued there. Safe from any thread;
    // dropped once the thread has stopped.
    void perform(Work work);

private:
    NetworkThread();
    void run() override;
    void stop();
    static void stopShared();
    static void ensureApplication();

    std::mutex mutex_;
    QObject* inbox_ = nullptr; // lives on the network thread; receives the queued work
    bool stopped_ = false;
    QNetworkAccessManager* manager_ = nullptr; // network thread only
};

} // namespace net

#pragma once

#include <memory>
#include <mutex>

namespace services {

// The one service of a kind that the host installs (a mail composer, a link opener, a push
// service): installed and asked for from any thread.
template <typename Service>
class InstalledService {
public:
    // Null removes it.
    void install(std::shared_ptr<Service> service)
    {
        std::lock_guard lock(mutex_);
        service_ = std::move(service);
    }

    std::shared_ptr<Service> current() const
    {
        std::lock_guard lock(mutex_);
        return service_;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<Service> service_;
};

} // namespace services

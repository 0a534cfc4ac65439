#include "platform/media/PhotoLibraryBackend.h"

#include <mutex>

namespace media {

namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<PhotoLibraryBackend> backend;
};

Installed& installedBackend()
{
    static Installed state;
    return state;
}

} // namespace

void PhotoLibraryBackend::install(std::shared_ptr<PhotoLibraryBackend> backend)
{
    auto& state = installedBackend();
    std::lock_guard lock(state.mutex);
    state.backend = std::move(backend);
}

std::shared_ptr<PhotoLibraryBackend> PhotoLibraryBackend::installed()
{
    auto& state = installedBackend();
    std::lock_guard lock(state.mutex);
    return state.backend;
}

} // namespace media

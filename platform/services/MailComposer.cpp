#include "platform/services/MailComposer.h"

#include <mutex>

namespace services {

namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<MailComposer> composer;
};

Installed& installed()
{
    static Installed shared;
    return shared;
}

} // namespace

void MailComposer::install(std::shared_ptr<MailComposer> composer)
{
    std::lock_guard lock(installed().mutex);
    installed().composer = std::move(composer);
}

std::shared_ptr<MailComposer> MailComposer::current()
{
    std::lock_guard lock(installed().mutex);
    return installed().composer;
}

bool MailComposer::isAvailable()
{
    return current() != nullptr;
}

bool MailComposer::canSendMail()
{
    auto composer = current();
    return composer && composer->canSend();
}

} // namespace services

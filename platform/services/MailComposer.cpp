#include "platform/services/MailComposer.h"

namespace services {

namespace {
std::function<bool()>& installedCheck()
{
    static std::function<bool()> check;
    return check;
}
} // namespace

bool MailComposer::isAvailable()
{
    return bool(installedCheck());
}

bool MailComposer::canSendMail()
{
    return isAvailable() && installedCheck()();
}

void MailComposer::install(std::function<bool()> canSendMail)
{
    installedCheck() = std::move(canSendMail);
}

} // namespace services

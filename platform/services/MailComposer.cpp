/*
 * Holds the one installed mail composer for the process and answers whether mail can be sent
 * through it.
 */
#include "platform/services/MailComposer.h"

#include "platform/services/InstalledService.h"

namespace services {

namespace {

InstalledService<MailComposer>& installed()
{
    static InstalledService<MailComposer> shared;
    return shared;
}

} // namespace

void MailComposer::install(std::shared_ptr<MailComposer> composer)
{
    installed().install(std::move(composer));
}

std::shared_ptr<MailComposer> MailComposer::current()
{
    return installed().current();
}

bool MailComposer::isAvailable()
{
    return current() != nullptr;
}

bool MailComposer::canSendMail()
{
    // One copy serves both the test and the call, so a removal in between cannot leave a null
    // pointer.
    auto composer = current();
    return composer && composer->canSend();
}

} // namespace services

#pragma once
// Ready: other code may build on this header; it changes only compatibly from here on.

#include "platform/services/MailComposeResult.h"
#include "platform/services/MailMessage.h"

#include <functional>
#include <memory>
#include <string>

namespace services {

// Where composed mail goes: the host installs one (the desktop's mail program, the headless
// host's record). With none installed there is no composer and no mail can be sent.
// Applications use MailComposeViewController; this is the host's side.
class MailComposer {
public:
    // Told once, on any thread; the controller brings it to the main thread. error is empty
    // unless the result is Failed.
    using Completion = std::function<void(MailComposeResult result, std::string error)>;

    virtual ~MailComposer() = default;
    // Whether a message could be handed on now (on the desktop: a mailto: handler exists).
    virtual bool canSend() const = 0;
    virtual void send(const MailMessage& message, Completion done) = 0;

    // Null removes it.
    static void install(std::shared_ptr<MailComposer> composer);
    static std::shared_ptr<MailComposer> current();

    // Whether a composer is installed at all.
    static bool isAvailable();
    // Whether one is installed and can send now.
    static bool canSendMail();
};

} // namespace services

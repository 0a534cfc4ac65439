#pragma once

// Host-internal: application code never includes this.

#include "platform/services/MailComposer.h"

#include <functional>
#include <string>

namespace host {

// The desktop's mail composer is the user's mail program: a message goes to it as a mailto: link
// (services::MailtoLink) through the desktop's URL handlers. Mail can be sent when the desktop
// names a handler for mailto: links (xdg-mime query default x-scheme-handler/mailto), since
// opening a link "succeeds" as soon as xdg-open starts, mail program or not.
class DesktopMailComposer : public services::MailComposer {
public:
    using LinkOpening = std::function<bool(const std::string& url)>;

    // xdgMime: the program asked for the handler; openLink: how a link is opened (the desktop's
    // URL handlers when empty).
    explicit DesktopMailComposer(std::string xdgMime = "xdg-mime", LinkOpening openLink = {});

    bool canSend() const override;
    // Sent once the mail program has the message (the user sends it from there).
    void send(const services::MailMessage& message, Completion done) override;

    // The desktop entry of the mailto: handler; empty when there is none (or no xdg-mime).
    std::string mailtoHandler() const;

private:
    std::string xdgMime_;
    LinkOpening openLink_;
};

} // namespace host

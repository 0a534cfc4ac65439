#pragma once
// Ready: other code may build on this header; it changes only compatibly from here on.

#include "platform/services/MailComposeResult.h"

#include <string>

namespace services {

class MailComposeViewController;

// Told, on the main thread, how the composer ended. The composer stays presented until the one
// who presented it dismisses it (usually here).
class MailComposeViewControllerDelegate {
public:
    virtual ~MailComposeViewControllerDelegate() = default;
    // error: empty unless result is Failed.
    virtual void didFinishWithResult(MailComposeViewController& controller, MailComposeResult result,
                                     const std::string& error) = 0;
};

} // namespace services

#pragma once

#include <functional>

namespace services {

// The mail composer. A host that offers one installs the check for whether mail can be sent;
// with no composer installed, none is available.
class MailComposer {
public:
    static bool isAvailable();
    static bool canSendMail();

    static void install(std::function<bool()> canSendMail);
};

} // namespace services

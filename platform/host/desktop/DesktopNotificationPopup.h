#pragma once

// Host-internal: application code never includes this.

#include <string>

namespace host {

// Shows a notification on the desktop (the freedesktop notification service) through notify-send,
// or gdbus when notify-send is missing. Quiet when neither exists or no notification server
// runs: a notification that cannot be shown is only not shown.
class DesktopNotificationPopup {
public:
    // notifySend and gdbus: the programs used (found on PATH).
    explicit DesktopNotificationPopup(std::string notifySend = "notify-send", std::string gdbus = "gdbus")
        : notifySend_(std::move(notifySend)), gdbus_(std::move(gdbus))
    {
    }

    // False when there was nothing to show it with. text is plain text ("<" and "&" show as they are).
    bool show(const std::string& title, const std::string& text) const;

    // A string as a GVariant text literal: in single quotes, with \, ' and control characters escaped.
    static std::string variantString(const std::string& text);

private:
    std::string notifySend_;
    std::string gdbus_;
};

} // namespace host

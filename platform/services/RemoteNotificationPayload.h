#pragma once
// Ready: other code may build on this header; it changes only compatibly from here on.

#include "platform/base/PropertyValue.h"

#include <optional>
#include <string>

namespace services {

// The payload of a remote notification as the push service delivers it: a dictionary, whose "aps"
// dictionary carries what the system shows ("alert", "badge", "sound").
class RemoteNotificationPayload {
public:
    // {"aps": {"alert": text}}
    static base::PropertyValue withAlert(const std::string& text);
    // A JSON object as a payload (integral numbers as integers, null as empty text); null, with
    // the reason, for anything but an object.
    static std::optional<base::PropertyValue> fromJson(const std::string& json, std::string* error);
    // The text under "aps" / "alert"; null when the payload has none.
    static std::optional<std::string> alertText(const base::PropertyValue& payload);
};

} // namespace services

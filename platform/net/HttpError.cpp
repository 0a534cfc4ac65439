/*
 * Formats an error for logs: a headline with the numeric kind, and a braced list of details,
 * nothing escaped.
 */
#include "platform/net/HttpError.h"

namespace net {

std::string HttpError::description() const
{
    return "Error Domain=net Code=" + std::to_string(static_cast<int>(kind)) + " \"" + localizedDescription + "\"";
}

std::string HttpError::userInfoDescription() const
{
    std::string text = "{";
    for (const auto& [key, value] : userInfo) {
        // Size 1 means only the brace.
        if (text.size() > 1)
            text += "; ";
        text += key + " = " + value;
    }
    return text + "}";
}

} // namespace net

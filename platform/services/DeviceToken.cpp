#include "platform/services/DeviceToken.h"

namespace services {

namespace {
constexpr std::size_t kBytesPerGroup = 4;
}

std::string DeviceToken::description() const
{
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string text = "<";
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i > 0 && i % kBytesPerGroup == 0)
            text += ' ';
        auto byte = static_cast<unsigned char>(bytes_[i]);
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 0x0f];
    }
    return text + ">";
}

} // namespace services

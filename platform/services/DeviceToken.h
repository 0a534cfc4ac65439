#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

// The push service's name for this device: opaque bytes the sender addresses notifications with.
class DeviceToken {
public:
    explicit DeviceToken(std::string bytes) : bytes_(std::move(bytes)) {}

    // The token the digits spell, two a byte, in either case; null when the text is anything else
    // (an odd count, a character that is no hexadecimal digit).
    static std::optional<DeviceToken> fromHex(std::string_view digits);

    const std::string& bytes() const { return bytes_; }
    // The bytes as lowercase hexadecimal digits, two a byte, nothing between them.
    std::string hex() const;
    // The bytes as lowercase hexadecimal in groups of four bytes, separated by spaces, within angle
    // brackets: "<0a1b2c3d 4e5f6071 ...>" (a shorter last group when the length is not a multiple of 4).
    std::string description() const;

    bool operator==(const DeviceToken&) const = default;

private:
    std::string bytes_;
};

} // namespace services

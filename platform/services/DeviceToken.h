#pragma once

#include <string>

namespace services {

// The push service's name for this device: opaque bytes the sender addresses notifications with.
class DeviceToken {
public:
    explicit DeviceToken(std::string bytes) : bytes_(std::move(bytes)) {}

    const std::string& bytes() const { return bytes_; }
    // The bytes as lowercase hexadecimal in groups of four bytes, separated by spaces, within angle
    // brackets: "<0a1b2c3d 4e5f6071 ...>" (a shorter last group when the length is not a multiple of 4).
    std::string description() const;

    bool operator==(const DeviceToken&) const = default;

private:
    std::string bytes_;
};

} // namespace services

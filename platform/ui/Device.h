#pragma once

#include <optional>

namespace ui {

enum class UserInterfaceIdiom { Phone = 0, Pad = 1 };

// The device the application runs on. Some devices do not tell their idiom at all.
class Device {
public:
    Device() = default;
    explicit Device(std::optional<UserInterfaceIdiom> idiom) : idiom_(idiom) {}

    static const Device& currentDevice();
    static void setCurrentDevice(const Device& device);

    std::optional<UserInterfaceIdiom> userInterfaceIdiom() const { return idiom_; }

private:
    std::optional<UserInterfaceIdiom> idiom_ = UserInterfaceIdiom::Phone;
};

} // namespace ui

#pragma once

#include <optional>
#include <string>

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
    // "Phone" or "Tablet", by the idiom.
    std::string model() const;
    // The operating system the host runs on, as it names itself.
    std::string systemName() const;
    std::string systemVersion() const;

private:
    std::optional<UserInterfaceIdiom> idiom_ = UserInterfaceIdiom::Phone;
};

} // namespace ui

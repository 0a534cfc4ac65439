#include "platform/ui/Device.h"

namespace ui {

namespace {
Device& current()
{
    static Device device;
    return device;
}
} // namespace

const Device& Device::currentDevice()
{
    return current();
}

void Device::setCurrentDevice(const Device& device)
{
    current() = device;
}

} // namespace ui

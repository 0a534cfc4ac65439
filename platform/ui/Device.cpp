/*
 * Keeps one Device for the whole process; setCurrentDevice assigns into it, so references from
 * currentDevice see the change.
 */
#include "platform/ui/Device.h"

#include <QString>
#include <QSysInfo>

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

std::string Device::model() const
{
    // An unset idiom is unequal to Pad, so it gives "Phone" too.
    return idiom_ == UserInterfaceIdiom::Pad ? "Tablet" : "Phone";
}

std::string Device::systemName() const
{
    return QSysInfo::productType().toStdString();
}

std::string Device::systemVersion() const
{
    return QSysInfo::productVersion().toStdString();
}

} // namespace ui

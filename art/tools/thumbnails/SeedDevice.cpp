/*
 * Switches the process to the device a seed folder is named after, setting the main screen and the
 * current device together so that code asking either gets matching answers; an unknown name
 * returns false and changes neither.
 */
#include "SeedDevice.h"

#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"

bool SeedDevice::use(const std::string& folderName)
{
    if (folderName == "iphone") {
        ui::Screen::setMainScreen(ui::Screen::phone());
        ui::Device::setCurrentDevice(ui::Device(ui::UserInterfaceIdiom::Phone));
        return true;
    }
    if (folderName == "iphone_retina") {
        ui::Screen::setMainScreen(ui::Screen::doubleDensityPhone());
        ui::Device::setCurrentDevice(ui::Device(ui::UserInterfaceIdiom::Phone));
        return true;
    }
    if (folderName == "ipad") {
        ui::Screen::setMainScreen(ui::Screen::tablet());
        ui::Device::setCurrentDevice(ui::Device(ui::UserInterfaceIdiom::Pad));
        return true;
    }
    return false;
}

#pragma once

#include <string>

// Runs the application's code as if on the device a seed folder of the bundle is made for, so
// that the screen rules inside it (double density, tablet) answer for that device.
class SeedDevice {
public:
    SeedDevice() = delete;

    // "iphone", "iphone_retina" or "ipad"; false for any other name.
    static bool use(const std::string& folderName);
};

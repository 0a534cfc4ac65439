#pragma once

#include "platform/ui/ApplicationDelegate.h"

#include <string>
#include <vector>

namespace hosttest {

// An application that takes the files handed to it from outside while `opens` says so, and writes
// down what it was asked ("can PATH") and told ("open PATH").
struct FileOpeningDelegate : ui::ApplicationDelegate {
    bool didFinishLaunching(ui::Application&) override { return true; }
    bool canOpenFile(ui::Application&, const std::string& path) override
    {
        heard.push_back("can " + path);
        return opens;
    }
    bool openFile(ui::Application&, const std::string& path) override
    {
        heard.push_back("open " + path);
        return opens;
    }

    bool opens = false;
    std::vector<std::string> heard;
};

} // namespace hosttest

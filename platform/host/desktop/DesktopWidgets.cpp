#include "platform/host/desktop/DesktopWidgets.h"

#include "platform/base/Log.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace host {

namespace {

std::string executableFolder()
{
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.parent_path().string();
}

std::vector<std::string> moduleCandidates()
{
    std::vector<std::string> candidates;
    if (const std::string folder = executableFolder(); !folder.empty()) {
        candidates.push_back(folder + "/" + DESKTOP_WIDGETS_MODULE_NAME);
        // Installed: the private library folder, relative to the executables' folder.
        candidates.push_back(folder + "/" DESKTOP_WIDGETS_MODULE_INSTALL_FOLDER "/" DESKTOP_WIDGETS_MODULE_NAME);
    }
    // Test and bench programs live in other folders of the build.
    candidates.emplace_back(DESKTOP_WIDGETS_MODULE_BUILD_PATH);
    return candidates;
}

const DesktopWidgets* load()
{
    std::string errors;
    for (const std::string& path : moduleCandidates()) {
        // RTLD_NOW makes a module with unresolved functions fail here, where the next candidate
        // can be tried, and not at a later call.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            errors += std::string("\n  ") + dlerror();
            continue;
        }
        // Kept loaded for the rest of the process: its objects live as long as the application.
        using Entry = const DesktopWidgets* (*)();
        if (auto entry = reinterpret_cast<Entry>(dlsym(handle, "pindrelDesktopWidgets")))
            return entry();
        errors += "\n  " + path + ": no entry point";
    }
    base::Log::line("no file dialog: the widgets module did not load" + errors);
    return nullptr;
}

} // namespace

const DesktopWidgets* DesktopWidgets::module()
{
    // The static runs load() once, even with several threads calling; a null result is kept too,
    // so a failed load is not tried again.
    static const DesktopWidgets* const loaded = load();
    return loaded;
}

} // namespace host

#pragma once

#include <string>

namespace base {

// Where the user's folders are. The host may point each at another place (tests, scripted runs).
class StandardPaths {
public:
    // Names the application's folder inside the user's data directory.
    static void setApplicationName(const std::string& name);
    static std::string applicationName();

    // The application's Documents folder: "<XDG data home>/<application name>/Documents" unless set.
    static std::string documentsDirectory();
    static void setDocumentsDirectory(const std::string& path);

    // The user's Pictures folder (its localised name, as the desktop reports it) unless set.
    static std::string picturesDirectory();
    static void setPicturesDirectory(const std::string& path);

    // The application's configuration folder: "<XDG config home>/<application name>" unless set
    // (~/.config/<application name> by default). Not created here.
    static std::string configurationDirectory();
    static void setConfigurationDirectory(const std::string& path);
};

} // namespace base

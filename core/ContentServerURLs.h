#pragma once

#include <string>

// Every request the application makes to the content server, built from the settings.
class ContentServerURLs {
public:
    // The resource path; it carries its own leading slash, so lists and packages are asked for
    // with two slashes after the host.
    static constexpr const char* kResourcePath = "/pindrel/resources";

    static std::string packageListURL();
    // screenClassFolder is "iphone_retina" or "iphone"; the file name is percent-encoded.
    static std::string packageFileURL(const std::string& screenClassFolder, const std::string& filename);
    static std::string adsArchiveURL();
    static std::string helpPageURL();
    // token: the cleaned device token (hexadecimal digits only).
    static std::string pushRegistrationURL(const std::string& token);
};

#pragma once

#include <string>

// The deployment's settings: the bundle's "settings.plist", overridden key by key by a
// "settings.plist" in the user's configuration folder, and the content server by the host's
// command line. Read once, on first use.
class AppSettings {
public:
    static const AppSettings& shared();
    // Forgets what was read, so that the next shared() reads again (tests, a changed command line).
    // References taken earlier stay valid and keep the values they had.
    static void reload();

    // Scheme and host, no trailing slash.
    const std::string& contentServerBaseURL() const { return contentServerBaseURL_; }
    // The application's decimal identifier in the application store.
    int storeIdentifier() const { return storeIdentifier_; }
    const std::string& supportAddress() const { return supportAddress_; }
    const std::string& copyrightLine() const { return copyrightLine_; }
    // The store's host for its application links ("itms-apps://<host>/...") and the host of its
    // web pages ("http://<host>/...").
    const std::string& storeHost() const { return storeHost_; }
    const std::string& storeWebHost() const { return storeWebHost_; }

private:
    AppSettings();

    std::string contentServerBaseURL_;
    int storeIdentifier_ = 0;
    std::string supportAddress_;
    std::string copyrightLine_;
    std::string storeHost_;
    std::string storeWebHost_;
};

#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

// A folder of its own for one test, removed afterwards.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Collects the console log lines while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& line) const;

private:
    std::vector<std::string> lines_;
};

enum class TestDevice { Phone, DoubleDensityPhone, Tablet, PhoneWithoutIdiom };

// One seed folder's content: picture names with and without thumbnails.
struct SeedContent {
    std::vector<std::string> backgrounds;          // picture and thumbnail
    std::vector<std::string> frames;               // picture and thumbnail
    std::vector<std::string> decorations;
    std::vector<std::string> backgroundThumbnailsOnly;
};

// Points the application at an empty data folder and a bundle of the test's own, on a phone, with
// the database closed and the shared preference store emptied.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& dataDir() const { return data_.path(); }
    const std::string& bundleDir() const { return bundle_.path(); }
    std::string docPath() const { return dataDir() + "/.myDoc"; }

    static void useDevice(TestDevice device);
    // Reloads the shared preference store from the current files, as a new process would.
    static void reloadSharedPreferences();
    // Writes a seed folder "<bundle>/<name>" with small real pictures.
    void writeSeedFolder(const std::string& name, const SeedContent& content) const;
    // A small real picture file (JPEG or PNG by the name's extension).
    static void writePicture(const std::string& path, int width = 16, int height = 24);
    // The bundle's seed folder for the device.
    static std::string seedFolderFor(TestDevice device);
    // "<stem><two-digit index><extension>", so that names sort in their order.
    static std::string numberedName(const char* stem, int index, const char* extension);
    // The build's interface pictures in the test's bundle, so that screens find the pictures they name.
    void linkInterfacePictures() const;

private:
    TemporaryFolder data_;
    TemporaryFolder bundle_;
};

} // namespace testsupport

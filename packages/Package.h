#pragma once

#include <string>

// One downloadable package of backgrounds, screen frames or decorations.
class Package {
public:
    // Status codes.
    static constexpr int kInstalled = 1;
    static constexpr int kAvailable = 2;
    static constexpr int kDownloading = 3;
    // Type codes.
    static constexpr int kBackgrounds = 1;
    static constexpr int kScreenFrames = 2;
    static constexpr int kDecorations = 3;

    int packageID() const { return packageID_; }
    void setPackageID(int id) { packageID_ = id; }
    // The archive's file name on the content server: the package's identity.
    const std::string& filename() const { return filename_; }
    void setFilename(std::string filename) { filename_ = std::move(filename); }
    // Display text, exactly as the server gives it; never parsed.
    const std::string& filesize() const { return filesize_; }
    void setFilesize(std::string filesize) { filesize_ = std::move(filesize); }
    const std::string& description() const { return description_; }
    void setDescription(std::string description) { description_ = std::move(description); }
    int status() const { return status_; }
    void setStatus(int status) { status_ = status; }
    int type() const { return type_; }
    void setType(int type) { type_ = type; }

private:
    int packageID_ = 0;
    std::string filename_;
    std::string filesize_;
    std::string description_;
    int status_ = 0;
    int type_ = 0;
};

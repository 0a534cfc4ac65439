#pragma once

#include <string>

// One screen frame of the catalogue. The thumbnail's file name always equals the picture's.
class ScreenFrame {
public:
    int frameID() const { return frameID_; }
    void setFrameID(int id) { frameID_ = id; }
    const std::string& filename() const { return filename_; }
    void setFilename(std::string filename) { filename_ = std::move(filename); }
    const std::string& thumbnail() const { return thumbnail_; }
    void setThumbnail(std::string thumbnail) { thumbnail_ = std::move(thumbnail); }

private:
    int frameID_ = 0;
    std::string filename_;
    std::string thumbnail_;
};

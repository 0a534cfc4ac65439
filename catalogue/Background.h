#pragma once

#include <string>

// One background of the catalogue. The thumbnail's file name always equals the picture's.
class Background {
public:
    int backgroundID() const { return backgroundID_; }
    void setBackgroundID(int id) { backgroundID_ = id; }
    const std::string& filename() const { return filename_; }
    void setFilename(std::string filename) { filename_ = std::move(filename); }
    const std::string& thumbnail() const { return thumbnail_; }
    void setThumbnail(std::string thumbnail) { thumbnail_ = std::move(thumbnail); }

private:
    int backgroundID_ = 0;
    std::string filename_;
    std::string thumbnail_;
};
